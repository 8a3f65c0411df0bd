// The responder: records every prompt and answers it from the scripted answers or the answer source.
#include <standin/responder.h>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <mutex>
#include <strings.h>

namespace {

// Answers prompts without a user. Ask records each prompt, takes the first scripted answer of its
// kind, or else asks the answer source, and accepts the answer only if the prompt can give it.
// Anything else is recorded as unexpected, reported to the handler or stderr, and answered with
// IDCANCEL. All of this state sits in one process-wide object behind one lock, and tests fill,
// read and reset it through the functions of the standin namespace.
struct Button {
    int id;
    const char* name;
};
constexpr Button buttons[] = {{IDOK, "ok"},       {IDCANCEL, "cancel"}, {IDABORT, "abort"},
                              {IDRETRY, "retry"}, {IDIGNORE, "ignore"}, {IDYES, "yes"},
                              {IDNO, "no"}};

// The buttons of a message box of the style, by its MB_ type bits.
std::vector<int> ButtonsOf(UINT style) {
    // The low four bits hold the button type; the other style bits do not matter here. An unknown
    // type has no buttons, so no answer fits it.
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
        return {};
    }
}

const char* NameOf(int button) {
    for (const Button& entry : buttons)
        if (entry.id == button)
            return entry.name;
    return "?";
}

// Whether the prompt can give the answer: a message box answers only with one of its buttons.
bool CanAnswer(const standin::Prompt& prompt, const standin::Answer& answer) {
    if (prompt.kind != standin::PromptKind::MessageBox)
        return true;
    const std::vector<int> allowed = ButtonsOf(prompt.style);
    return std::find(allowed.begin(), allowed.end(), answer.result) != allowed.end();
}

struct ScriptedAnswer {
    standin::PromptKind kind;
    standin::Answer answer;
};

struct Responder {
    std::mutex lock;
    std::vector<standin::Prompt> prompts;
    std::vector<standin::Prompt> unexpected;
    std::deque<ScriptedAnswer> script;
    std::function<void(const standin::Prompt&)> onUnexpected;
    std::shared_ptr<standin::AnswerSource> source;
};

// Never deleted, so it can still be used while other static objects are being destroyed.
Responder& TheResponder() {
    static auto* responder = new Responder;
    return *responder;
}

// Takes the first scripted answer for the prompt's kind.
std::optional<standin::Answer> TakeScripted(Responder& responder, standin::PromptKind kind) {
    // Answers keep their order within a kind, and those of other kinds are passed over and stay
    // queued. The caller holds the lock.
    auto it = std::find_if(responder.script.begin(), responder.script.end(),
                           [kind](const ScriptedAnswer& entry) { return entry.kind == kind; });
    if (it == responder.script.end())
        return std::nullopt;
    standin::Answer answer = std::move(it->answer);
    responder.script.erase(it);
    return answer;
}

} // namespace

namespace standin {

Answer Ask(const Prompt& prompt) {
    Responder& responder = TheResponder();
    std::optional<Answer> answer;
    std::shared_ptr<AnswerSource> source;
    {
        // Recording the prompt and taking its answer under one lock keeps two threads from taking
        // the same answer. The copied pointer keeps the source alive if it is replaced meanwhile.
        std::lock_guard guard(responder.lock);
        responder.prompts.push_back(prompt);
        answer = TakeScripted(responder, prompt.kind);
        source = responder.source;
    }
    // Asked without the lock, which is not recursive, so the source may itself call the functions
    // below.
    if (!answer && source)
        answer = source->AnswerTo(prompt);
    // A scripted answer that does not fit is already used up, and the source is not asked in its
    // place: IDYES scripted for an MB_OK box makes the prompt unexpected.
    if (answer && CanAnswer(prompt, *answer))
        return *answer;
    std::function<void(const Prompt&)> onUnexpected;
    {
        std::lock_guard guard(responder.lock);
        responder.unexpected.push_back(prompt);
        onUnexpected = responder.onUnexpected;
    }
    // The handler too runs without the lock, so it can read the recorded prompts.
    if (onUnexpected)
        onUnexpected(prompt);
    else
        std::fprintf(stderr, "unexpected prompt: %s\n", Describe(prompt).c_str());
    // Given even when the box has no cancel button, as with MB_YESNO.
    return Answer{IDCANCEL, {}};
}

void ScriptAnswer(PromptKind kind, Answer answer) {
    std::lock_guard guard(TheResponder().lock);
    TheResponder().script.push_back({kind, std::move(answer)});
}

// The button is not checked here but when a prompt takes the answer.
void ScriptMessageBoxAnswer(int button) {
    ScriptAnswer(PromptKind::MessageBox, Answer{button, {}});
}

// Counts the answers of every kind; more than 0 after a test means that an expected prompt did not
// come.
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

// An empty handler brings back the report on stderr.
void SetUnexpectedPromptHandler(std::function<void(const Prompt&)> handler) {
    std::lock_guard guard(TheResponder().lock);
    TheResponder().onUnexpected = std::move(handler);
}

void SetAnswerSource(std::shared_ptr<AnswerSource> source) {
    std::lock_guard guard(TheResponder().lock);
    TheResponder().source = std::move(source);
}

void ResetResponder() {
    Responder& responder = TheResponder();
    std::lock_guard guard(responder.lock);
    responder.prompts.clear();
    responder.unexpected.clear();
    responder.script.clear();
    responder.onUnexpected = nullptr;
    responder.source = nullptr;
}

// A box with MB_YESNO reads: message box "caption": text [yes/no].
std::string Describe(const Prompt& prompt) {
    std::string line = "message box \"" + prompt.caption + "\": " + prompt.text + " [";
    const std::vector<int> choices = ButtonsOf(prompt.style);
    for (size_t i = 0; i < choices.size(); ++i)
        line += (i ? "/" : "") + std::string(NameOf(choices[i]));
    return line + "]";
}

std::optional<Answer> ParseAnswer(const Prompt& prompt, std::string_view word) {
    for (const Button& button : buttons) {
        Answer answer{button.id, {}};
        // The lengths are compared first because strncasecmp stops at the word's size: "o" alone
        // would otherwise match "ok". Case does not count, so "YES" gives IDYES, but only where
        // the prompt offers that button.
        if (word.size() == std::char_traits<char>::length(button.name) &&
            strncasecmp(word.data(), button.name, word.size()) == 0 && CanAnswer(prompt, answer))
            return answer;
    }
    return std::nullopt;
}

} // namespace standin
