/*
 * Exercises the responder mostly through MessageBoxA and standin::Ask: recording, scripted
 * answers, answer sources and the parsing of words. The responder's state is shared by the whole
 * process, so tests either hold a ScriptedResponder or call ResetResponder at both ends. The
 * latter is for tests that expect unexpected prompts, which a ScriptedResponder turns into
 * failures. Sources read from string streams, so no terminal is needed.
 */
#include <standin/responder_testing.h>
#include <standin/user32.h>

#include <gtest/gtest-spi.h>

#include <afxres.h>

#include <sstream>

namespace {

using standin::Prompt;
using standin::PromptKind;

TEST(Responder, MessageBoxesAreRecordedAndAnsweredInOrder) {
    standin::ScriptedResponder responder;
    // Both answers are queued before the first box opens, so the two results show that they are
    // used up in order.
    responder.MessageBoxAnswer(IDNO).MessageBoxAnswer(IDOK);
    // An arbitrary value, there to be found again in the recorded prompt.
    HWND owner = reinterpret_cast<HWND>(0x1234);
    EXPECT_EQ(MessageBoxA(owner, "Remove the device?", "Axivane Configuration Question",
                          MB_YESNO | MB_ICONQUESTION),
              IDNO);
    EXPECT_EQ(MessageBoxW(nullptr, L"Gr\u00fc\u00dfe", nullptr, MB_OK), IDOK);
    const std::vector<Prompt> prompts = standin::Prompts();
    ASSERT_EQ(prompts.size(), 2u);
    EXPECT_EQ(prompts[0].kind, PromptKind::MessageBox);
    EXPECT_EQ(prompts[0].owner, owner);
    EXPECT_EQ(prompts[0].text, "Remove the device?");
    EXPECT_EQ(prompts[0].caption, "Axivane Configuration Question");
    EXPECT_EQ(prompts[0].style, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION));
    // The recorded text is UTF-8: U+00FC becomes C3 BC and U+00DF becomes C3 9F. The literal is
    // split because "e" is a hex digit and would otherwise be read as part of the last escape.
    EXPECT_EQ(prompts[1].text, "Gr\xc3\xbc\xc3\x9f"
                               "e");
    EXPECT_EQ(prompts[1].caption, "Error") << "the default caption";
}

TEST(Responder, BeepsAskNothingAndAreLoggedInOrder) {
    standin::ScriptedResponder responder;
    standin::ClearBeepLog();
    EXPECT_TRUE(MessageBeep(MB_ICONEXCLAMATION));
    EXPECT_TRUE(MessageBeep(MB_OK));
    EXPECT_EQ(standin::BeepLog(), (std::vector<UINT>{MB_ICONEXCLAMATION, MB_OK}));
    // A beep must not enter the prompt list, or tests that count prompts would be off.
    EXPECT_TRUE(standin::Prompts().empty());
    standin::ClearBeepLog();
    EXPECT_TRUE(standin::BeepLog().empty());
}

TEST(Responder, UnexpectedPromptsAreCancelledAndReported) {
    standin::ResetResponder();
    std::vector<std::string> reported;
    // This handler takes the place of the stderr line and collects the texts for the comparison
    // below.
    standin::SetUnexpectedPromptHandler([&](const Prompt& prompt) { reported.push_back(prompt.text); });
    EXPECT_EQ(MessageBoxA(nullptr, "nobody answers", "C", MB_OKCANCEL), IDCANCEL);
    // The scripted Yes is taken for the next box, but MB_OK offers just OK, so the box counts as
    // unexpected like the one before it.
    standin::ScriptMessageBoxAnswer(IDYES);
    EXPECT_EQ(MessageBoxA(nullptr, "no yes button", "C", MB_OK), IDCANCEL);
    EXPECT_EQ(reported, (std::vector<std::string>{"nobody answers", "no yes button"}));
    EXPECT_EQ(standin::UnexpectedPrompts().size(), 2u);
    EXPECT_EQ(standin::Prompts().size(), 2u);
    // The handler refers to the local vector, so it has to be dropped before the test returns.
    standin::ResetResponder();
}

TEST(Responder, ScriptedResponderFailsTheTestOnSurprises) {
    // Catches the failure that the responder raises inside the block, so this test passes when the
    // inner one would fail. The expected text ends with the output of Describe.
    EXPECT_NONFATAL_FAILURE(
        {
            standin::ScriptedResponder responder;
            MessageBoxA(nullptr, "surprise", "C", MB_OK);
        },
        "unexpected prompt: message box \"C\": surprise [ok]");
    // The temporary is destroyed at the end of the statement with its answer still queued, which
    // is the second thing it reports.
    EXPECT_NONFATAL_FAILURE({ standin::ScriptedResponder().MessageBoxAnswer(IDOK); },
                            "scripted answers that no prompt used");
}

TEST(Responder, WordsAnswerOnlyWithTheButtonsOfTheBox) {
    const Prompt yesNo{PromptKind::MessageBox, nullptr, "t", "c", MB_YESNOCANCEL, {}};
    const struct {
        const char* word;
        // Zero stands for no answer. "ok" is a known word but no button of this box, and "y" shows
        // that abbreviations are not accepted.
        int button;
    } cases[] = {{"yes", IDYES}, {"No", IDNO}, {"CANCEL", IDCANCEL}, {"ok", 0}, {"y", 0}, {"", 0}};
    for (const auto& c : cases) {
        std::optional<standin::Answer> answer = standin::ParseAnswer(yesNo, c.word);
        EXPECT_EQ(answer ? answer->result : 0, c.button) << c.word;
    }
    const Prompt retry{PromptKind::MessageBox, nullptr, "t", "c", MB_ABORTRETRYIGNORE, {}};
    EXPECT_EQ(standin::ParseAnswer(retry, "ignore")->result, IDIGNORE);
}

TEST(Responder, EachKindTakesItsOwnWords) {
    const Prompt open{PromptKind::OpenFile, nullptr, {}, "Import Settings from ...", 0x81404, {}};
    // A word that names no button is taken as the path unchanged, backslashes included.
    EXPECT_EQ(standin::ParseAnswer(open, "Z:\\settings\\a.xml")->text, "Z:\\settings\\a.xml");
    EXPECT_EQ(standin::ParseAnswer(open, "cancel")->result, IDCANCEL);
    EXPECT_FALSE(standin::ParseAnswer(open, "")) << "OK needs a path";
    Prompt wizard{PromptKind::Wizard, nullptr, "Name and number your axes:", "Add Axis...", PSWIZB_BACK, {}};
    EXPECT_EQ(standin::ParseAnswer(wizard, "back")->result, ID_WIZBACK);
    EXPECT_FALSE(standin::ParseAnswer(wizard, "finish")) << "Finish is not enabled";
    // The disabled bit alone must not offer Finish; the description below confirms it by listing
    // just back and cancel.
    wizard.style = PSWIZB_BACK | PSWIZB_DISABLEDFINISH;
    EXPECT_FALSE(standin::ParseAnswer(wizard, "finish")) << "a disabled Finish";
    EXPECT_EQ(standin::Describe(wizard),
              "wizard \"Add Axis...\", page \"Name and number your axes:\" [back/cancel]");
    const Prompt dialog{PromptKind::Dialog, nullptr, {}, "Change Board ID", 597, {}};
    EXPECT_EQ(standin::ParseAnswer(dialog, "ok")->result, IDOK);
    EXPECT_EQ(standin::ParseAnswer(dialog, "1232")->result, 1232) << "a button by its id";
    // One character that is no digit spoils the whole word; it is not read as button 12.
    EXPECT_FALSE(standin::ParseAnswer(dialog, "12x"));
    // These kinds share the OK and Cancel pair, matched without regard to case.
    for (PromptKind kind : {PromptKind::Help, PromptKind::ShellExecute, PromptKind::Reboot}) {
        const Prompt prompt{kind, nullptr, {}, {}, 0, {}};
        EXPECT_EQ(standin::ParseAnswer(prompt, "OK")->result, IDOK);
        EXPECT_FALSE(standin::ParseAnswer(prompt, "yes"));
    }
}

TEST(Responder, ScriptedActionsRunWhileThePromptIsShown) {
    standin::ScriptedResponder responder;
    std::string seen;
    responder.DialogAction([&](const Prompt& prompt) {
        seen = prompt.caption;
        // The inner box opens while the dialog's action is still running. It would deadlock if Ask
        // kept its lock during the action.
        EXPECT_EQ(MessageBoxA(nullptr, "inside", "C", MB_OK), IDOK) << "an action may prompt in turn";
        return IDOK;
    });
    // Queued after the dialog's action but before Ask runs, so it is there when the inner box
    // opens.
    responder.MessageBoxAnswer(IDOK);
    const Prompt dialog{PromptKind::Dialog, nullptr, {}, "Change Board ID", 597, {}};
    EXPECT_EQ(standin::Ask(dialog).result, IDOK);
    EXPECT_EQ(seen, "Change Board ID");
    EXPECT_EQ(standin::Prompts().size(), 2u);
}

TEST(Responder, TerminalAsksUntilTheLineIsAnAnswer) {
    standin::ResetResponder();
    // "maybe" names no button of the box, so the source asks again and "no" answers. That is why
    // the description appears twice in the output.
    std::istringstream in("maybe\nno\n");
    std::ostringstream out;
    standin::SetAnswerSource(standin::TerminalAnswers(in, out));
    EXPECT_EQ(MessageBoxA(nullptr, "Reboot now?", "Question", MB_YESNO), IDNO);
    EXPECT_EQ(out.str(), "message box \"Question\": Reboot now? [yes/no]\n> "
                         "message box \"Question\": Reboot now? [yes/no]\n> ");
    // An empty handler body keeps the expected surprise off stderr.
    standin::SetUnexpectedPromptHandler([](const Prompt&) {});
    // With both lines read, getline fails and the source gives no answer, so Ask cancels.
    EXPECT_EQ(MessageBoxA(nullptr, "again?", "Question", MB_YESNO), IDCANCEL) << "the input has ended";
    EXPECT_EQ(standin::UnexpectedPrompts().size(), 1u);
    standin::ResetResponder();
}

TEST(Responder, ListedAnswersAreUsedInOrderAfterTheScript) {
    standin::ResetResponder();
    standin::SetUnexpectedPromptHandler([](const Prompt&) {});
    standin::SetAnswerSource(standin::ListedAnswers({"retry", "yes"}));
    // The script goes first and leaves the listed words alone: "retry" is still there for the
    // second box.
    standin::ScriptMessageBoxAnswer(IDOK);
    EXPECT_EQ(MessageBoxA(nullptr, "first", "C", MB_OK), IDOK) << "scripted";
    EXPECT_EQ(MessageBoxA(nullptr, "second", "C", MB_RETRYCANCEL), IDRETRY);
    // The word is spent although it does not fit, so the fourth box finds the list empty.
    EXPECT_EQ(MessageBoxA(nullptr, "third", "C", MB_OK), IDCANCEL) << "\"yes\" does not fit";
    EXPECT_EQ(MessageBoxA(nullptr, "fourth", "C", MB_OK), IDCANCEL) << "used up";
    EXPECT_EQ(standin::UnexpectedPrompts().size(), 2u);
    standin::ResetResponder();
}

// A password is typed, never a word of the command line, and the prompt that asked for it does not
// hold it.
TEST(Responder, PasswordsAreReadAsLinesOfInputAndNotRecorded) {
    standin::ResetResponder();
    const Prompt password{PromptKind::Password, nullptr, {}, "LAB-PC", 0, {}};
    EXPECT_EQ(standin::Describe(password), "password for \"LAB-PC\" [the password/cancel]");
    EXPECT_EQ(standin::ParseAnswer(password, "cancel")->result, IDCANCEL);
    // Unlike an empty path, an empty password is a valid answer, not a cancel.
    EXPECT_EQ(standin::ParseAnswer(password, "")->result, IDOK) << "the empty password";

    std::istringstream in("s3cret\n");
    std::ostringstream out;
    // The listed source passes on a password prompt without advancing, so the password source gets
    // it and "no" is kept for the later box.
    standin::SetAnswerSource(
        standin::AnswersInTurn({standin::ListedAnswers({"yes", "no"}), standin::PasswordAnswers(in, out)}));
    standin::SetUnexpectedPromptHandler([](const Prompt&) {});
    EXPECT_EQ(MessageBoxA(nullptr, "Reboot?", "Q", MB_YESNO), IDYES);
    const standin::Answer typed = standin::Ask(password);
    EXPECT_EQ(typed.result, IDOK);
    EXPECT_EQ(typed.text, "s3cret") << "from the input, not the listed \"no\"";
    EXPECT_EQ(out.str().find("s3cret"), std::string::npos) << "what is typed is not echoed";
    EXPECT_EQ(MessageBoxA(nullptr, "Again?", "Q", MB_YESNO), IDNO) << "the listed word was not used up";
    EXPECT_EQ(standin::Ask(password).result, IDCANCEL) << "the input has ended";
    standin::SetAnswerSource(
        standin::AnswersInTurn({standin::ListedFiles({"Z:\\a.xml"}), standin::ListedAnswers({"no"})}));
    const Prompt open{PromptKind::OpenFile, nullptr, {}, "Import", 0, {}};
    EXPECT_EQ(standin::Ask(open).text, "Z:\\a.xml");
    // The one listed path is gone, so the prompt falls through to the second source. "no" is not a
    // button name of a file dialog and becomes the path.
    EXPECT_EQ(standin::Ask(open).result, IDOK) << "then a listed word, taken as a path";
    // Looks through every recorded prompt, since the list outlives the answer.
    for (const Prompt& shown : standin::Prompts())
        EXPECT_EQ(shown.text.find("s3cret"), std::string::npos);
    standin::ResetResponder();
}

} // namespace
