// The responder: records every prompt and answers it from the scripted answers or the answer source.
#include <standin/responder.h>

#include <afxres.h>
#include <prsht.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <strings.h>

namespace {

using standin::Answer;
using standin::Prompt;
using standin::PromptKind;

// Ask is the centre: it records a prompt, takes an answer from the script or else from the source,
// and checks it with CanAnswer before returning it. A prompt without a fitting answer is listed as
// unexpected, reported and cancelled. The button tables and NamedButtonsOf decide what a prompt
// offers, and Describe, ParseAnswer and CanAnswer build on them, so the choices shown and the
// words accepted stay in step. The state sits in one Responder under a plain mutex, which is
// released before observers, actions, sources or handlers run, since these may prompt in turn.
struct Button {
    int id;
    const char* name;
};
constexpr Button messageBoxButtons[] = {{IDOK, "ok"},       {IDCANCEL, "cancel"}, {IDABORT, "abort"},
                                        {IDRETRY, "retry"}, {IDIGNORE, "ignore"}, {IDYES, "yes"},
                                        {IDNO, "no"}};
// NameOf searches this table first for a wizard; its back, next and finish IDs are absent from the
// table above.
constexpr Button wizardButtons[] = {
    {ID_WIZBACK, "back"}, {ID_WIZNEXT, "next"}, {ID_WIZFINISH, "finish"}, {IDCANCEL, "cancel"}};

// The buttons of a message box of the style, by its MB_ type bits.
std::vector<int> MessageBoxButtonsOf(UINT style) {
    // The low four bits hold the type; icon and default-button bits lie above them. MB_YESNO |
    // MB_ICONQUESTION is 0x24, which leaves 4, MB_YESNO.
    switch (style & 0xF) {
    case MB_OK:
        return {IDOK};
    case MB_OKCANCEL:
        return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE:
        return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL:
        return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO:
        return {IDYES, IDNO};
    case MB_RETRYCANCEL:
        return {IDRETRY, IDCANCEL};
    default:
        // With no buttons CanAnswer accepts nothing, so a box of an unknown type ends as an
        // unexpected prompt.
        return {};
    }
}

// The wizard buttons that the PSWIZB_ bits enable; Cancel is always there.
std::vector<int> WizardButtonsOf(UINT buttons) {
    std::vector<int> enabled;
    if (buttons & PSWIZB_BACK)
        enabled.push_back(ID_WIZBACK);
    if (buttons & PSWIZB_NEXT)
        enabled.push_back(ID_WIZNEXT);
    // PSWIZB_DISABLEDFINISH is a bit of its own, so a greyed Finish is not offered.
    if (buttons & PSWIZB_FINISH)
        enabled.push_back(ID_WIZFINISH);
    enabled.push_back(IDCANCEL);
    return enabled;
}

// The buttons a prompt offers by name; empty for the kinds that take other answers.
std::vector<int> NamedButtonsOf(const Prompt& prompt) {
    switch (prompt.kind) {
    case PromptKind::MessageBox:
        return MessageBoxButtonsOf(prompt.style);
    case PromptKind::Wizard:
        return WizardButtonsOf(prompt.style);
    case PromptKind::Dialog:
    case PromptKind::Help:
    case PromptKind::ShellExecute:
    case PromptKind::Reboot:
        return {IDOK, IDCANCEL};
    case PromptKind::OpenFile:
    case PromptKind::SaveFile:
    case PromptKind::Password:
        // The path or password itself has no button name; ParseAnswer and CanAnswer treat it
        // separately.
        return {IDCANCEL};
    }
    return {};
}

const char* NameOf(int button, const Prompt& prompt) {
    if (prompt.kind == PromptKind::Wizard) {
        for (const Button& entry : wizardButtons)
            if (entry.id == button)
                return entry.name;
    }
    for (const Button& entry : messageBoxButtons)
        if (entry.id == button)
            return entry.name;
    return "?";
}

bool Contains(const std::vector<int>& buttons, int button) {
    return std::find(buttons.begin(), buttons.end(), button) != buttons.end();
}

std::string Hex(ULONG_PTR value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%lx", value);
    return text;
}

// Builds the ending of a description, such as " [a path/cancel]" for a file dialog or "
// [ok/cancel/a button id]" for a dialog.
std::string ChoicesOf(const Prompt& prompt) {
    std::vector<std::string> choices;
    if (prompt.kind == PromptKind::OpenFile || prompt.kind == PromptKind::SaveFile)
        choices.push_back("a path");
    if (prompt.kind == PromptKind::Password)
        choices.push_back("the password");
    for (int button : NamedButtonsOf(prompt))
        choices.push_back(NameOf(button, prompt));
    if (prompt.kind == PromptKind::Dialog)
        choices.push_back("a button id");
    std::string line = " [";
    for (size_t i = 0; i < choices.size(); ++i)
        line += (i ? "/" : "") + choices[i];
    return line + "]";
}

std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// The descriptions of a filter's types ("xml Files (*.xml)|*.xml|All Files (*.*)|*.*||"), each quoted.
std::string FileTypes(const std::string& filter) {
    std::string types;
    size_t start = 0;
    // Parts alternate between description and pattern, and the flag flips with each. In "xml Files
    // (*.xml)|*.xml||" the first part ends at 17 and is quoted, the pattern from 18 to 23 is
    // skipped, and the empty part at 24 is passed over because end equals start.
    for (bool description = true; start < filter.size(); description = !description) {
        size_t end = filter.find('|', start);
        if (end == std::string::npos)
            end = filter.size();
        if (description && end > start) {
            if (!types.empty())
                types += ", ";
            types += Quoted(filter.substr(start, end - start));
        }
        start = end + 1;
    }
    return types.empty() ? "none" : types;
}

struct ScriptedAnswer {
    PromptKind kind;
    std::function<Answer(const Prompt&)> action;
};

struct Responder {
    // Guards the fields below. It is not recursive, so code that may call back into the responder
    // must run after it is released.
    std::mutex lock;
    std::vector<Prompt> prompts;
    // The prompts that ended without a fitting answer; they appear in prompts as well.
    std::vector<Prompt> unexpected;
    std::deque<ScriptedAnswer> script;
    // When empty, Ask writes the unexpected prompt to stderr instead.
    std::function<void(const Prompt&)> onUnexpected;
    std::shared_ptr<standin::AnswerSource> source;
    std::shared_ptr<standin::PromptObserver> observer;
};

// The object is never deleted, so code that prompts while static objects are being destroyed still
// finds it.
Responder& TheResponder() {
    static auto* responder = new Responder;
    return *responder;
}

// Takes the first scripted answer for the prompt's kind.
std::function<Answer(const Prompt&)> TakeScripted(Responder& responder, PromptKind kind) {
    // Entries of other kinds are stepped over and stay queued: with a dialog answer before a
    // message box answer, a message box takes the second. Order counts within a kind only.
    auto it = std::find_if(responder.script.begin(), responder.script.end(),
                           [kind](const ScriptedAnswer& entry) { return entry.kind == kind; });
    if (it == responder.script.end())
        return nullptr;
    // Moved out before the erase, which destroys the entry.
    std::function<Answer(const Prompt&)> action = std::move(it->action);
    responder.script.erase(it);
    return action;
}

bool SameWord(std::string_view word, const char* name) {
    // Comparing lengths first rules out prefixes such as "y" for "yes" and keeps strncasecmp
    // inside the view, which need not end in a NUL.
    return word.size() == std::char_traits<char>::length(name) &&
           strncasecmp(word.data(), name, word.size()) == 0;
}

} // namespace

namespace standin {

Answer Ask(const Prompt& prompt) {
    Responder& responder = TheResponder();
    std::function<Answer(const Prompt&)> scripted;
    std::shared_ptr<AnswerSource> source;
    std::shared_ptr<PromptObserver> observer;
    {
        // Recording, taking the scripted answer and copying the pointers happen in one locked
        // step. The copied shared pointers keep source and observer alive even if they are
        // replaced while the prompt is open.
        std::lock_guard guard(responder.lock);
        responder.prompts.push_back(prompt);
        scripted = TakeScripted(responder, prompt.kind);
        source = responder.source;
        observer = responder.observer;
    }
    if (observer)
        observer->Shown(prompt);
    std::optional<Answer> answer;
    // A scripted answer shuts out the source, even when it turns out not to fit.
    if (scripted)
        answer = scripted(prompt);
    else if (source)
        answer = source->AnswerTo(prompt);
    if (answer && CanAnswer(prompt, *answer)) {
        if (observer)
            observer->Answered(prompt, *answer, true);
        return *answer;
    }
    std::function<void(const Prompt&)> onUnexpected;
    {
        // The handler is read only now, so one set while the prompt was being answered already
        // counts.
        std::lock_guard guard(responder.lock);
        responder.unexpected.push_back(prompt);
        onUnexpected = responder.onUnexpected;
    }
    if (onUnexpected)
        onUnexpected(prompt);
    else
        std::fprintf(stderr, "unexpected prompt: %s\n", Describe(prompt).c_str());
    // The caller gets IDCANCEL even from a box with no Cancel button; the false tells the observer
    // that no fitting answer was given.
    const Answer cancelled{IDCANCEL, {}};
    if (observer)
        observer->Answered(prompt, cancelled, false);
    return cancelled;
}

namespace {
// Building a std::string from a null pointer is undefined, so null becomes the empty text.
std::string Text(LPCSTR text) {
    return text ? text : "";
}
} // namespace

bool AskShellOpen(HWND owner, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR directory, INT show) {
    // The general Prompt fields are reused: the verb goes into text, the file into path and the
    // show command into style, where Describe looks for them.
    Prompt prompt{PromptKind::ShellExecute, owner, Text(verb), {}, static_cast<UINT>(show), Text(file)};
    prompt.directory = Text(directory);
    prompt.parameters = Text(parameters);
    // A cancelled or unanswered prompt comes back as IDCANCEL and so counts as a refusal.
    return Ask(prompt).result == IDOK;
}

bool AskReboot(UINT flags, DWORD reason) {
    Prompt prompt{PromptKind::Reboot, nullptr, {}, {}, flags, {}};
    prompt.data = reason;
    return Ask(prompt).result == IDOK;
}

bool AskHelp(HWND caller, LPCSTR file, UINT command, DWORD_PTR data) {
    Prompt prompt{PromptKind::Help, caller, {}, {}, command, Text(file)};
    prompt.data = data;
    return Ask(prompt).result == IDOK;
}

void ScriptAnswer(PromptKind kind, Answer answer) {
    // Wraps the fixed answer as an action, so the script holds one sort of entry. It serves one
    // prompt, as TakeScripted removes it.
    ScriptAction(kind, [answer = std::move(answer)](const Prompt&) { return answer; });
}

void ScriptAction(PromptKind kind, std::function<Answer(const Prompt&)> action) {
    std::lock_guard guard(TheResponder().lock);
    TheResponder().script.push_back({kind, std::move(action)});
}

void ScriptMessageBoxAnswer(int button) {
    ScriptAnswer(PromptKind::MessageBox, Answer{button, {}});
}

// An answer that was taken but did not fit no longer counts here; its prompt is in the unexpected
// list instead.
size_t UnusedAnswers() {
    std::lock_guard guard(TheResponder().lock);
    return TheResponder().script.size();
}

std::vector<Prompt> Prompts() {
    std::lock_guard guard(TheResponder().lock);
    return TheResponder().prompts;
}

std::vector<Prompt> UnexpectedPrompts() {
    std::lock_guard guard(TheResponder().lock);
    return TheResponder().unexpected;
}

size_t UnexpectedPromptCount() {
    std::lock_guard guard(TheResponder().lock);
    return TheResponder().unexpected.size();
}

// An empty handler brings back the line on stderr.
void SetUnexpectedPromptHandler(std::function<void(const Prompt&)> handler) {
    std::lock_guard guard(TheResponder().lock);
    TheResponder().onUnexpected = std::move(handler);
}

void SetAnswerSource(std::shared_ptr<AnswerSource> source) {
    std::lock_guard guard(TheResponder().lock);
    TheResponder().source = std::move(source);
}

void SetPromptObserver(std::shared_ptr<PromptObserver> observer) {
    std::lock_guard guard(TheResponder().lock);
    TheResponder().observer = std::move(observer);
}

// Clears records and settings alike, so a handler, source or observer has to be set again
// afterwards.
void ResetResponder() {
    Responder& responder = TheResponder();
    std::lock_guard guard(responder.lock);
    responder.observer = nullptr;
    responder.prompts.clear();
    responder.unexpected.clear();
    responder.script.clear();
    responder.onUnexpected = nullptr;
    responder.source = nullptr;
}

// A file dialog answers OK only with a path; a dialog with any button id; a password prompt with any
// text, the empty password too.
bool CanAnswer(const Prompt& prompt, const Answer& answer) {
    switch (prompt.kind) {
    case PromptKind::Password:
        return answer.result == IDCANCEL || answer.result == IDOK;
    case PromptKind::OpenFile:
    case PromptKind::SaveFile:
        return answer.result == IDCANCEL || (answer.result == IDOK && !answer.text.empty());
    case PromptKind::Dialog:
        // An action may return any control ID of the dialog, so the named buttons are no limit
        // here; zero and negative results are refused.
        return answer.result > 0;
    default:
        return Contains(NamedButtonsOf(prompt), answer.result);
    }
}

// The same text serves the terminal sources and the stderr report, and tests compare it literally,
// so a change of wording reaches all of them.
std::string Describe(const Prompt& prompt) {
    switch (prompt.kind) {
    case PromptKind::MessageBox:
        return "message box " + Quoted(prompt.caption) + ": " + prompt.text + ChoicesOf(prompt);
    case PromptKind::OpenFile:
    case PromptKind::SaveFile:
        return std::string(prompt.kind == PromptKind::OpenFile ? "open file " : "save file ") +
               Quoted(prompt.caption) + ": folder " + Quoted(prompt.directory) + ", name " +
               Quoted(prompt.path) + ", types " + FileTypes(prompt.filter) + ChoicesOf(prompt);
    case PromptKind::Dialog:
        return "dialog " + Quoted(prompt.caption) + (prompt.text.empty() ? "" : ": " + prompt.text) +
               ChoicesOf(prompt);
    case PromptKind::Wizard:
        return "wizard " + Quoted(prompt.caption) + ", page " + Quoted(prompt.text) + ChoicesOf(prompt);
    case PromptKind::Help:
        return "help " + Quoted(prompt.path) + " (command " + Hex(prompt.style) + ", data " +
               Hex(prompt.data) + ")" + ChoicesOf(prompt);
    case PromptKind::ShellExecute:
        return "shell " + Quoted(prompt.text) + " " + Quoted(prompt.path) + " (show " +
               std::to_string(prompt.style) + ")" + ChoicesOf(prompt);
    case PromptKind::Reboot:
        return "reboot" + (prompt.caption.empty() ? "" : " of " + Quoted(prompt.caption)) + " (flags " +
               Hex(prompt.style) + ", reason " + Hex(prompt.data) + ")" + ChoicesOf(prompt);
    case PromptKind::Password:
        return "password for " + Quoted(prompt.caption) + ChoicesOf(prompt);
    }
    return "prompt";
}

std::string DescribeAnswer(const Prompt& prompt, const Answer& answer) {
    // Must come before the name lookup, which would show "ok" in place of the chosen path.
    if ((prompt.kind == PromptKind::OpenFile || prompt.kind == PromptKind::SaveFile) && answer.result == IDOK)
        return Quoted(answer.text);
    // IDOK is tested apart because a password prompt names only Cancel. Its answer then reads
    // "ok", which keeps the typed text out of the description.
    if (Contains(NamedButtonsOf(prompt), answer.result) || answer.result == IDOK)
        return NameOf(answer.result, prompt);
    return "button " + std::to_string(answer.result);
}

std::optional<Answer> ParseAnswer(const Prompt& prompt, std::string_view word) {
    // Names win over free text, so "cancel" at a file or password prompt cancels and is not taken
    // as a path or password.
    for (int button : NamedButtonsOf(prompt))
        if (SameWord(word, NameOf(button, prompt)))
            return Answer{button, {}};
    // Zero is the ID of no button, so a word that matches nothing below is turned down by
    // CanAnswer.
    Answer answer{0, {}};
    if (prompt.kind == PromptKind::OpenFile || prompt.kind == PromptKind::SaveFile ||
        prompt.kind == PromptKind::Password)
        answer = Answer{IDOK, std::string(word)};
    else if (prompt.kind == PromptKind::Dialog && !word.empty() &&
             word.find_first_not_of("0123456789") == std::string_view::npos)
        answer = Answer{std::atoi(std::string(word).c_str()), {}};
    // Also turns down an empty path and the dialog button "0".
    if (CanAnswer(prompt, answer))
        return answer;
    return std::nullopt;
}

// Judges a word without knowing the prompt, so "finish" passes here though ParseAnswer may refuse
// it for a given box.
bool IsAnswerWord(std::string_view word) {
    for (const Button& entry : messageBoxButtons)
        if (SameWord(word, entry.name))
            return true;
    for (const Button& entry : wizardButtons)
        if (SameWord(word, entry.name))
            return true;
    // Nine digits give at most 999999999, which fits an int, so atoi cannot overflow. The copy
    // gives atoi the terminating NUL that a view may lack.
    return !word.empty() && word.size() <= 9 &&
           word.find_first_not_of("0123456789") == std::string_view::npos &&
           std::atoi(std::string(word).c_str()) > 0;
}

} // namespace standin
