// A test's scripted responder: every unexpected prompt fails the test, and so does a scripted answer
// that no prompt used by the end of the test.
#pragma once

#include <standin/responder.h>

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
};

} // namespace standin
