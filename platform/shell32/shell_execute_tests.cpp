/*
 * Drives ShellExecuteA against a ScriptedResponder and checks what the caller gets back and what
 * the responder was asked. Answers are queued before the calls that use them, and the recorded
 * prompts are read while the responder is still alive. Refused calls are checked by their code and
 * by the absence of a prompt, and a prompt with no queued answer has to fail the test.
 */
#include <shellapi.h>
#include <standin/responder_testing.h>

#include <gtest/gtest-spi.h>

namespace {

using standin::PromptKind;
using standin::ScriptedResponder;

ULONG_PTR Code(HINSTANCE result) {
    return reinterpret_cast<ULONG_PTR>(result);
}

TEST(ShellExecute, WebAddressesGoToTheResponderAndNothingStarts) {
    ScriptedResponder responder;
    // The answers are used in order: IDOK lets the first call succeed, IDCANCEL turns the second
    // into SE_ERR_NOASSOC.
    responder.ShellAnswer(IDOK).ShellAnswer(IDCANCEL);
    HWND owner = reinterpret_cast<HWND>(0x40);
    EXPECT_GT(
        Code(ShellExecuteA(owner, "open", "https://example.com/motion", nullptr, nullptr, SW_SHOWNORMAL)),
        32u);
    // A null verb passes, since only a non-null one is compared with "open", and the scheme
    // matches in either case, so this call also reaches the responder.
    EXPECT_EQ(Code(ShellExecuteA(nullptr, nullptr, "HTTP://example.com/x", "-p", "Z:\\tmp", SW_HIDE)),
              static_cast<ULONG_PTR>(SE_ERR_NOASSOC))
        << "the browser could not be started";
    const std::vector<standin::Prompt> prompts = ScriptedResponder::PromptsOf(PromptKind::ShellExecute);
    ASSERT_EQ(prompts.size(), 2u);
    EXPECT_EQ(prompts[0].owner, owner);
    EXPECT_EQ(prompts[0].text, "open");
    EXPECT_EQ(prompts[0].path, "https://example.com/motion");
    EXPECT_EQ(prompts[0].style, static_cast<UINT>(SW_SHOWNORMAL));
    EXPECT_EQ(prompts[1].parameters, "-p");
    EXPECT_EQ(prompts[1].directory, "Z:\\tmp");
    EXPECT_EQ(standin::Describe(prompts[0]),
              "shell \"open\" \"https://example.com/motion\" (show 1) [ok/cancel]");
}

TEST(ShellExecute, AnythingButAWebAddressIsRefusedWithoutAPrompt) {
    ScriptedResponder responder;
    const char* refused[] = {"Z:\\bin\\program.exe",
                             "file:///etc/passwd",
                             "mailto:someone@example.com",
                             "https://",
                             "http:/example.com",
                             "javascript:alert(1)",
                             ""};
    for (const char* file : refused) {
        // Reset in each round, so that the error of the previous file cannot satisfy the check.
        SetLastError(0);
        EXPECT_EQ(Code(ShellExecuteA(nullptr, "open", file, nullptr, nullptr, SW_SHOWNORMAL)),
                  static_cast<ULONG_PTR>(SE_ERR_ACCESSDENIED))
            << file;
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED)) << file;
    }
    EXPECT_EQ(Code(ShellExecuteA(nullptr, "open", nullptr, nullptr, nullptr, SW_SHOWNORMAL)),
              static_cast<ULONG_PTR>(SE_ERR_ACCESSDENIED));
    // The address passes the first check, so the refusal comes from the verb and has the other
    // code.
    EXPECT_EQ(Code(ShellExecuteA(nullptr, "print", "https://example.com", nullptr, nullptr, SW_SHOWNORMAL)),
              static_cast<ULONG_PTR>(SE_ERR_NOASSOC))
        << "only the open verb";
    EXPECT_TRUE(standin::Prompts().empty());
}

TEST(ShellExecute, AnUnscriptedAddressFailsTheTest) {
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedResponder responder;
            ShellExecuteA(nullptr, "open", "https://example.com", nullptr, nullptr, SW_SHOWNORMAL);
        },
        "unexpected prompt: shell \"open\" \"https://example.com\"");
}

} // namespace
