// The process token: its privileges are enabled and disabled through a handle with the right access.
#include <conformance.h>

namespace {

// Enables or disables SeShutdownPrivilege as the module does; false when the call fails.
bool SetShutdownPrivilege(HANDLE token, DWORD attributes) {
    // One entry with a zero LUID, which the lookup below fills in. The && makes sure the
    // adjustment does not run with an LUID that was not found.
    TOKEN_PRIVILEGES privileges{1, {{{}, attributes}}};
    return LookupPrivilegeValueA(nullptr, SE_SHUTDOWN_NAME, &privileges.Privileges[0].Luid) &&
           AdjustTokenPrivileges(token, FALSE, &privileges, 0, nullptr, nullptr);
}

TEST(Privileges, TheShutdownPrivilegeIsEnabledThroughTheProcessToken) {
    HANDLE token = nullptr;
    ASSERT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token));
    ASSERT_TRUE(SetShutdownPrivilege(token, SE_PRIVILEGE_ENABLED));
    // AdjustTokenPrivileges also returns TRUE when it could not assign a privilege, so the last
    // error has to be checked as well.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
    ASSERT_TRUE(SetShutdownPrivilege(token, 0));
    EXPECT_TRUE(CloseHandle(token));
}

TEST(Privileges, TokensNeedTheRightAccessAndAnOpenHandle) {
    HANDLE token = nullptr;
    EXPECT_FALSE(OpenProcessToken(reinterpret_cast<HANDLE>(0x1234), TOKEN_ADJUST_PRIVILEGES, &token));
    ASSERT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token));
    // The handle is open but lacks TOKEN_ADJUST_PRIVILEGES, which must be told apart from the
    // closed handle further down: access denied here, invalid handle there.
    EXPECT_FALSE(SetShutdownPrivilege(token, SE_PRIVILEGE_ENABLED));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    CloseHandle(token);
    ASSERT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES, &token));
    CloseHandle(token);
    EXPECT_FALSE(SetShutdownPrivilege(token, SE_PRIVILEGE_ENABLED)) << "a closed token";
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    // The lookup needs no token, so an unknown name fails with an error of its own.
    LUID luid{};
    EXPECT_FALSE(LookupPrivilegeValueA(nullptr, "SeNoSuchPrivilege", &luid));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_SUCH_PRIVILEGE));
}

} // namespace
