// The responder: everything that asks the user goes through it. It records every prompt and answers
// it, in tests from a queue of scripted answers, in the host from an answer source (the terminal, or
// answers given on the command line).
#pragma once

#include <windows.h>

#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace standin {

// The kinds of prompt.
enum class PromptKind {
    MessageBox,
};

// A prompt as it was shown. Texts are UTF-8.
struct Prompt {
    PromptKind kind;
    HWND owner;
    std::string text;
    std::string caption;
    UINT style;       // a message box's MB_ flags; the flags of another kind
    std::string path; // the path or address a prompt is about
};

// The user's answer: the button or dialog result, and the text given (a path chosen, ...).
struct Answer {
    int result;
    std::string text;
};

// A source of answers, such as the host's terminal.
class AnswerSource {
public:
    virtual ~AnswerSource() = default;
    // The answer to the prompt, or nothing when the source has none.
    virtual std::optional<Answer> AnswerTo(const Prompt& prompt) = 0;
};

// Shows a prompt: records it and answers it. The scripted answers are used first, each by the first
// prompt of its kind; without one, the answer source is asked. A prompt that neither answers (or that
// gets an answer it cannot give, such as IDYES to an MB_OK box) is unexpected: it is recorded, handed
// to the unexpected-prompt handler and answered IDCANCEL.
Answer Ask(const Prompt& prompt);

// A scripted answer for the next prompt of the kind.
void ScriptAnswer(PromptKind kind, Answer answer);
// A scripted button for the next message box.
void ScriptMessageBoxAnswer(int button);
// The scripted answers that no prompt has used yet.
size_t UnusedAnswers();

// Every prompt shown, in order, and those that were unexpected.
std::vector<Prompt> Prompts();
std::vector<Prompt> UnexpectedPrompts();

// Called with every unexpected prompt; null restores the default, which writes the prompt to standard
// error. Tests install one that fails the test (standin/responder_testing.h).
void SetUnexpectedPromptHandler(std::function<void(const Prompt&)> handler);
// The source asked when no scripted answer fits; null for none.
void SetAnswerSource(std::shared_ptr<AnswerSource> source);
// Forgets the prompts, the scripted answers, the handler and the source.
void ResetResponder();

// One line that shows the prompt, for the terminal and for failure messages.
std::string Describe(const Prompt& prompt);
// The answer that a word of the user gives to the prompt ("yes", "No", "cancel", ...: the names of
// the buttons of a message box); nothing when the word is no answer the prompt can take.
std::optional<Answer> ParseAnswer(const Prompt& prompt, std::string_view word);

// The host's sources: the terminal asks on out and reads one line of in per prompt (again until the
// line is an answer; nothing at the end of the input). The listed answers are words given on the
// command line, used in order; nothing once they are used up or when the next does not fit.
std::shared_ptr<AnswerSource> TerminalAnswers(std::istream& in, std::ostream& out);
std::shared_ptr<AnswerSource> ListedAnswers(std::vector<std::string> words);

} // namespace standin
