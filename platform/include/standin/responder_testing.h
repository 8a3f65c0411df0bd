// A test's scripted responder: every unexpected prompt fails the test, and so does a scripted answer
// that no prompt used by the end of the test.
#pragma once

#include <standin/responder.h>

#include <prsht.h>

#include <gtest/gtest.h>

namespace standin {

class ScriptedResponder {
public:
    ScriptedResponder() {
        ResetResponder();
        SetUnexpectedPromptHandler(
            [](const Prompt& prompt) { ADD_FAILURE() << "unexpected prompt: " << Describe(prompt); });
    }
    ~ScriptedResponder() {
        EXPECT_EQ(UnusedAnswers(), 0u) << "scripted answers that no prompt used";
        ResetResponder();
    }
    ScriptedResponder(const ScriptedResponder&) = delete;
    ScriptedResponder& operator=(const ScriptedResponder&) = delete;

    // The button of the next message box.
    ScriptedResponder& MessageBoxAnswer(int button) {
        ScriptMessageBoxAnswer(button);
        return *this;
    }
    // The path chosen in the next file dialog for opening or saving; or the dialog is cancelled.
    ScriptedResponder& OpenFileAnswer(const std::string& path) {
        return Script(PromptKind::OpenFile, IDOK, path);
    }
    ScriptedResponder& OpenFileCancelled() { return Script(PromptKind::OpenFile, IDCANCEL); }
    ScriptedResponder& SaveFileAnswer(const std::string& path) {
        return Script(PromptKind::SaveFile, IDOK, path);
    }
    ScriptedResponder& SaveFileCancelled() { return Script(PromptKind::SaveFile, IDCANCEL); }
    // The button clicked in the next modal dialog; or an action that works its controls (the dialog's
    // window is prompt.window) and answers the button to click.
    ScriptedResponder& DialogAnswer(int button) { return Script(PromptKind::Dialog, button); }
    ScriptedResponder& DialogAction(std::function<int(const Prompt&)> action) {
        return Act(PromptKind::Dialog, std::move(action));
    }
    // The wizard button pressed on the next page shown (ID_WIZBACK, ID_WIZNEXT, ID_WIZFINISH, IDCANCEL);
    // or an action on the page (prompt.window) that answers the button.
    ScriptedResponder& WizardAnswer(int button) { return Script(PromptKind::Wizard, button); }
    ScriptedResponder& WizardAction(std::function<int(const Prompt&)> action) {
        return Act(PromptKind::Wizard, std::move(action));
    }
    // Whether the next help window opens, the next address opens in the browser, the next reboot begins.
    ScriptedResponder& HelpAnswer(int result = IDOK) { return Script(PromptKind::Help, result); }
    ScriptedResponder& ShellAnswer(int result = IDOK) { return Script(PromptKind::ShellExecute, result); }
    ScriptedResponder& RebootAnswer(int result = IDOK) { return Script(PromptKind::Reboot, result); }

    // The prompts of one kind shown so far, in order.
    static std::vector<Prompt> PromptsOf(PromptKind kind) {
        std::vector<Prompt> found;
        for (Prompt& prompt : Prompts())
            if (prompt.kind == kind)
                found.push_back(std::move(prompt));
        return found;
    }

private:
    ScriptedResponder& Script(PromptKind kind, int result, const std::string& text = {}) {
        ScriptAnswer(kind, Answer{result, text});
        return *this;
    }
    ScriptedResponder& Act(PromptKind kind, std::function<int(const Prompt&)> action) {
        ScriptAction(kind, [action = std::move(action)](const Prompt& prompt) {
            return Answer{action(prompt), {}};
        });
        return *this;
    }
};

} // namespace standin
