/*
 * Checks ExitWindowsEx against a scripted responder: an accepted and a refused restart, a missing
 * privilege, and a prompt nobody scripted. Tests that should reach the responder enable the
 * shutdown privilege first, since that check comes before the prompt.
 */
#include <gtest/gtest-spi.h>
#include <standin/privileges.h>
#include <standin/responder_testing.h>
#include <winnt.h>

namespace {

using standin::PromptKind;
using standin::ScriptedResponder;

constexpr DWORD kPlannedMaintenance = SHTDN_REASON_FLAG_PLANNED | SHTDN_REASON_MINOR_MAINTENANCE;

// AdjustTokenPrivileges also succeeds when the token lacks the privilege, so passing here does not
// prove it is enabled.
void EnableShutdownPrivilege() {
    HANDLE token = nullptr;
    ASSERT_TRUE(OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token));
    TOKEN_PRIVILEGES privileges{1, {{{}, SE_PRIVILEGE_ENABLED}}};
    ASSERT_TRUE(LookupPrivilegeValueA(nullptr, SE_SHUTDOWN_NAME, &privileges.Privileges[0].Luid));
    ASSERT_TRUE(AdjustTokenPrivileges(token, FALSE, &privileges, 0, nullptr, nullptr));
    CloseHandle(token);
}

TEST(ExitWindows, ARebootIsShownToTheResponderAndNeverHappens) {
    ScriptedResponder responder;
    EnableShutdownPrivilege();
    // Answers are used in order: IDOK makes the first call succeed, IDCANCEL makes the second fail
    // with ERROR_CANCELLED.
    responder.RebootAnswer(IDOK).RebootAnswer(IDCANCEL);
    EXPECT_TRUE(ExitWindowsEx(EWX_REBOOT | EWX_FORCE, kPlannedMaintenance));
    EXPECT_FALSE(ExitWindowsEx(EWX_REBOOT, 0)) << "refused";
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CANCELLED));
    const std::vector<standin::Prompt> prompts = ScriptedResponder::PromptsOf(PromptKind::Reboot);
    ASSERT_EQ(prompts.size(), 2u);
    EXPECT_EQ(prompts[0].style, static_cast<UINT>(EWX_REBOOT | EWX_FORCE));
    EXPECT_EQ(prompts[0].data, kPlannedMaintenance);
    // EWX_REBOOT (2) | EWX_FORCE (4) gives 0x6; the planned flag 0x80000000 | minor reason 1 gives
    // 0x80000001.
    EXPECT_EQ(standin::Describe(prompts[0]), "reboot (flags 0x6, reason 0x80000001) [ok/cancel]");
}

TEST(ExitWindows, WithoutTheShutdownPrivilegeNothingIsAsked) {
    ScriptedResponder responder;
    EXPECT_FALSE(ExitWindowsEx(EWX_REBOOT | EWX_FORCE, kPlannedMaintenance));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PRIVILEGE_NOT_HELD));
    // Once the privilege is not held, enabling it changes nothing.
    standin::SetShutdownPrivilegeHeld(false);
    EnableShutdownPrivilege();
    EXPECT_FALSE(ExitWindowsEx(EWX_REBOOT, kPlannedMaintenance)) << "the user may not restart the system";
    EXPECT_TRUE(standin::Prompts().empty());
}

TEST(ExitWindows, AnUnscriptedRebootFailsTheTest) {
    EnableShutdownPrivilege();
    // The macro wants exactly one failure, so the inner EXPECT_FALSE must itself pass.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedResponder responder;
            EXPECT_FALSE(ExitWindowsEx(EWX_REBOOT | EWX_FORCE, 0));
        },
        "unexpected prompt: reboot");
}

} // namespace
