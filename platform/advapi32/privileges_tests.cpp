/*
 * Checks how enabling SeShutdownPrivilege through a process token changes the state that
 * ShutdownPrivilegeEnabled reports. Each test opens the token with chosen rights, adjusts it
 * through SetShutdownPrivilege and reads that state back, covering success, a privilege the user
 * lacks and refused adjustments.
 */
#include <standin/privileges.h>
#include <winnt.h>

#include <gtest/gtest.h>

namespace {

// Enables or disables SeShutdownPrivilege as the module does; false when the call fails.
bool SetShutdownPrivilege(HANDLE token, DWORD attributes) {
    TOKEN_PRIVILEGES privileges{1, {{{}, attributes}}};
    // The lookup must come first because it fills the LUID that the adjustment names; when it
    // fails, && skips the adjustment, so no request goes out with an empty LUID.
    return LookupPrivilegeValueA(nullptr, SE_SHUTDOWN_NAME, &privileges.Privileges[0].Luid) &&
           AdjustTokenPrivileges(token, FALSE, &privileges, 0, nullptr, nullptr);
}

TEST(Privileges, TheShutdownPrivilegeIsEnabledThroughTheProcessToken) {
    HANDLE token = nullptr;
    ASSERT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token));
    EXPECT_FALSE(standin::ShutdownPrivilegeEnabled());
    ASSERT_TRUE(SetShutdownPrivilege(token, SE_PRIVILEGE_ENABLED));
    EXPECT_TRUE(standin::ShutdownPrivilegeEnabled());
    ASSERT_TRUE(SetShutdownPrivilege(token, 0));
    EXPECT_FALSE(standin::ShutdownPrivilegeEnabled());
    CloseHandle(token);
}

TEST(Privileges, APrivilegeTheUserDoesNotHoldIsNotAssigned) {
    standin::SetShutdownPrivilegeHeld(false);
    HANDLE token = nullptr;
    ASSERT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token));
    EXPECT_TRUE(SetShutdownPrivilege(token, SE_PRIVILEGE_ENABLED)) << "the call itself succeeds";
    // AdjustTokenPrivileges answers TRUE even when it could not assign the privilege, so the last
    // error has to be read here, before another call can replace it.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ALL_ASSIGNED));
    EXPECT_FALSE(standin::ShutdownPrivilegeEnabled());
    CloseHandle(token);
}

// A refused adjustment (a token without the access, a closed one) leaves the privilege disabled; the
// shutdown privilege is the only one the stand-in knows.
TEST(Privileges, ARefusedAdjustmentLeavesThePrivilegeDisabled) {
    HANDLE token = nullptr;
    ASSERT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token));
    SetShutdownPrivilege(token, SE_PRIVILEGE_ENABLED);
    CloseHandle(token);
    ASSERT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES, &token));
    CloseHandle(token);
    // The token still holds the number of the handle closed above. Neither adjustment's result is
    // checked, only the state after both.
    SetShutdownPrivilege(token, SE_PRIVILEGE_ENABLED);
    EXPECT_FALSE(standin::ShutdownPrivilegeEnabled());
    LUID luid{};
    EXPECT_FALSE(LookupPrivilegeValueA(nullptr, "SeDebugPrivilege", &luid));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_SUCH_PRIVILEGE));
}

} // namespace
