// The Windows body of the process token's test interface: the privilege is withdrawn in the process
// token itself, not only in the program's view of it.
#include <windows.h>

#include <standin/privileges.h>

#include <gtest/gtest.h>

namespace {

TEST(Privileges, AWithdrawnPrivilegeStaysDisabledWhenHeldAgain) {
    HANDLE token = nullptr;
    ASSERT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES, &token));
    TOKEN_PRIVILEGES privileges{1, {{{}, SE_PRIVILEGE_ENABLED}}};
    ASSERT_TRUE(LookupPrivilegeValueA(nullptr, SE_SHUTDOWN_NAME, &privileges.Privileges[0].Luid));
    ASSERT_TRUE(AdjustTokenPrivileges(token, FALSE, &privileges, 0, nullptr, nullptr));
    CloseHandle(token);
    ASSERT_TRUE(standin::ShutdownPrivilegeEnabled());

    standin::SetShutdownPrivilegeHeld(false);
    EXPECT_FALSE(standin::ShutdownPrivilegeEnabled());
    standin::SetShutdownPrivilegeHeld(true);
    EXPECT_FALSE(standin::ShutdownPrivilegeEnabled());
}

} // namespace
