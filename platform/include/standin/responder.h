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

// The kinds of prompt, and what their answers mean.
enum class PromptKind {
    MessageBox,   // the button pressed
    OpenFile,     // IDOK with the path chosen as the text, or IDCANCEL
    SaveFile,     // IDOK with the path chosen as the text, or IDCANCEL
    Dialog,       // a modal dialog: the id of the button the user clicks (IDOK, IDCANCEL, a control id)
    Wizard,       // a wizard page: ID_WIZBACK, ID_WIZNEXT, ID_WIZFINISH (when enabled) or IDCANCEL
    Help,         // HTML Help: IDOK when the help window opens, IDCANCEL when it cannot
    ShellExecute, // an address opened by the shell: IDOK when the browser starts, IDCANCEL when not
    Reboot,       // the restart of the system: IDOK when it begins, IDCANCEL when it is refused
    Password,     // a password the user types: IDOK with the password as the text, or IDCANCEL. The
                  // prompt names what it is for; the answer is handed on and never recorded
};

// A prompt as it was shown. Texts are UTF-8.
struct Prompt {
    PromptKind kind;
    HWND owner;
    std::string text;    // a message box's text; what a dialog says; a wizard's page title; the shell's verb
    std::string caption; // a message box's caption; a file dialog's, dialog's or wizard's title; the
                         // system a reboot or a password is for
    UINT style;          // MB_ flags; OFN_ flags; a dialog's template id (0 for the system's own dialog
                         // read by the Windows host); the wizard's PSWIZB_ buttons;
                         // the HH_ command; the SW_ show state; the EWX_ flags
    std::string path;    // the file name a file dialog starts with; the help file; the shell's address
    std::string directory = {};  // the folder a file dialog starts in; the shell's working folder
    std::string filter = {};     // a file dialog's filter ("xml Files (*.xml)|*.xml|...||"); read from the
                                 // system's dialog, its descriptions with empty patterns
    std::string extension = {};  // a file dialog's default extension
    std::string parameters = {}; // the shell's parameters
    ULONG_PTR data = 0;          // the data of an HH_ command; the reason of a reboot
    HWND window = nullptr;       // the window of a dialog or wizard page while it waits for the user
    std::string listing = {};    // a dialog and its controls, one line each (standin::DescribeWindowTree)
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

// Told of every prompt when it is shown and again when it has its answer; `given` is false when nothing
// answered it and it was cancelled.
class PromptObserver {
public:
    virtual ~PromptObserver() = default;
    virtual void Shown(const Prompt& prompt) = 0;
    virtual void Answered(const Prompt& prompt, const Answer& answer, bool given) = 0;
};

// Shows a prompt: records it and answers it. The scripted answers are used first, each by the first
// prompt of its kind; without one, the answer source is asked. A prompt that neither answers (or that
// gets an answer it cannot give, such as IDYES to an MB_OK box) is unexpected: it is recorded, handed
// to the unexpected-prompt handler and answered IDCANCEL.
Answer Ask(const Prompt& prompt);

// The requests of the system that the user answers, shown to the responder as the system's own libraries
// show them (the stand-in's shell32, user32 and help control, and the Windows host for the system's):
// true when the user lets the address open, the system restart, the help show.
bool AskShellOpen(HWND owner, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR directory, INT show);
bool AskReboot(UINT flags, DWORD reason);
bool AskHelp(HWND caller, LPCSTR file, UINT command, DWORD_PTR data);

// A scripted answer for the next prompt of the kind.
void ScriptAnswer(PromptKind kind, Answer answer);
// A scripted action for the next prompt of the kind: it runs while the prompt is shown (it may work the
// controls of the dialog in prompt.window, and show prompts of its own) and gives the answer.
void ScriptAction(PromptKind kind, std::function<Answer(const Prompt&)> action);
// A scripted button for the next message box.
void ScriptMessageBoxAnswer(int button);
// The scripted answers that no prompt has used yet.
size_t UnusedAnswers();

// Every prompt shown, in order, and those that were unexpected.
std::vector<Prompt> Prompts();
std::vector<Prompt> UnexpectedPrompts();
size_t UnexpectedPromptCount();
// Whether the answer is one the prompt can take (a button of the box, an enabled wizard button, ...).
bool CanAnswer(const Prompt& prompt, const Answer& answer);

// Called with every unexpected prompt; null restores the default, which writes the prompt to standard
// error. Tests install one that fails the test (standin/responder_testing.h).
void SetUnexpectedPromptHandler(std::function<void(const Prompt&)> handler);
// The source asked when no scripted answer fits; null for none.
void SetAnswerSource(std::shared_ptr<AnswerSource> source);
// The observer told of each prompt; null for none.
void SetPromptObserver(std::shared_ptr<PromptObserver> observer);
// Forgets the prompts, the scripted answers, the handler, the source and the observer.
void ResetResponder();

// One line that shows the prompt, for the terminal and for failure messages: a file dialog shows the
// descriptions of its filter's types.
std::string Describe(const Prompt& prompt);
// The answer as the user gave it: the button's name ("yes", "next"), a dialog button's id, the path
// chosen; a password's answer is "ok" or "cancel", never its text.
std::string DescribeAnswer(const Prompt& prompt, const Answer& answer);
// The answer that a word of the user gives to the prompt; nothing when the word is no answer the
// prompt can take. The words: the names of the buttons of a message box ("yes", "No", "cancel", ...);
// a path, or "cancel", for a file dialog; "ok", "cancel" or the id of a button for a dialog; "back",
// "next", "finish" or "cancel" for a wizard; "ok" or "cancel" for help, the shell and the reboot; the
// password, or "cancel", for a password.
std::optional<Answer> ParseAnswer(const Prompt& prompt, std::string_view word);
// Whether the word answers a prompt of some kind, other than a path or a password: the name of a
// message-box or wizard button, or the id of a dialog's button.
bool IsAnswerWord(std::string_view word);

// The host's sources: the terminal asks on out and reads one line of in per prompt (again until the
// line is an answer; nothing at the end of the input), a password without echo when in is the standard
// input of a terminal. The listed answers are words given on the command line, used in order; nothing
// once they are used up or when the next does not fit, and never a password, which is no word of the
// command line. The listed files answer the file dialogs, one path each, in order. The passwords are read
// as lines of in, as the terminal reads them. The answers in turn ask each source in order until one
// answers.
std::shared_ptr<AnswerSource> TerminalAnswers(std::istream& in, std::ostream& out);
std::shared_ptr<AnswerSource> ListedAnswers(std::vector<std::string> words);
std::shared_ptr<AnswerSource> ListedFiles(std::vector<std::string> paths);
std::shared_ptr<AnswerSource> PasswordAnswers(std::istream& in, std::ostream& out);
std::shared_ptr<AnswerSource> AnswersInTurn(std::vector<std::shared_ptr<AnswerSource>> sources);

} // namespace standin
