/*
 * Prints a running account of prompts, configuration dialog calls and store commits on one stream,
 * indented below the action that caused them. The constructor hooks a shared State into three
 * sources of events, and the destructor unhooks it. Prompts are printed at any time, whereas
 * dialog calls and commits are printed only while Run has an action under way. Save dialogs
 * answered with OK during an action leave a snapshot of the chosen file, which Run compares with
 * the file's state once the action has returned.
 */
#include "action_printout.h"

#include "guid_text.h"

#include <pages/text.h>
#include <pages/window_contents.h>
#include <standin/axivaneconfig.h>
#include <standin/kernel32.h>
#include <standin/responder.h>
#include <standin/store.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <vector>

namespace ombrio {

namespace {

// A committed change: the system, what happened to which object, and the attributes that changed.
std::string ChangeText(const std::wstring& system, const standin::store::Change& change) {
    std::string text = pages::Narrow(system) + ": ";
    if (change.kind == standin::store::ChangeCreated)
        return text + "created " + GuidText(change.object);
    if (change.kind == standin::store::ChangeRemoved)
        return text + "removed " + GuidText(change.object);
    // Kinds other than created and removed end up here; only these list attributes, so attribute
    // 0x2A adds " 0x0000002A".
    text += "changed " + GuidText(change.object);
    for (ULONG attribute : change.attributes) {
        char id[16];
        // Eight digits take 11 characters and the terminator, which fit the 16; snprintf would cut
        // a longer text rather than write past id.
        std::snprintf(id, sizeof id, " 0x%08lX", attribute);
        text += id;
    }
    return text;
}

// A file as it stands: its size and time of last writing, none when it does not exist.
struct FileState {
    // Kept apart from a size of 0, which is an existing empty file.
    std::optional<std::uintmax_t> size;
    std::filesystem::file_time_type written{};
    // Compares size and time together, so a file rewritten with the same number of bytes still
    // counts as changed if its time moved.
    bool operator==(const FileState&) const = default;
};

// Uses the error_code overloads so that a missing file gives an empty state instead of an
// exception.
FileState StateOf(const std::string& windowsPath) {
    std::error_code error;
    const std::filesystem::path path = standin::ToPosixPath(windowsPath);
    FileState state;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error)
        return state;
    state.size = size;
    state.written = std::filesystem::last_write_time(path, error);
    return state;
}

// A file picked in a save dialog, with its state at the moment of the answer, before the action
// goes on to write it.
struct ChosenFile {
    std::string path;
    FileState before;
};

} // namespace

struct ActionPrintout::State : standin::PromptObserver {
    std::ostream& out;
    IndentedOutput* nesting;
    std::function<std::string(HWND)> pageNamer;
    // A depth rather than a flag: an action that itself calls Run takes it from 1 to 2 and back,
    // and the outer action still counts as running.
    int running = 0;
    // Set by the first prompt left without an answer and not cleared by later ones.
    bool unanswered = false;
    std::vector<ChosenFile> chosenFiles;
    // The id the store gave for the listener, needed to remove it again.
    ULONG storeListener = 0;

    State(std::ostream& out, IndentedOutput* nesting) : out(out), nesting(nesting) {}

    // A dialog or wizard page is printed with its windows, as the user sees it; a dialog of the system
    // that is gone by now with the listing its prompt took.
    void Shown(const standin::Prompt& prompt) override {
        out << "shown: " << standin::Describe(prompt) << "\n";
        const bool windowed =
            prompt.kind == standin::PromptKind::Dialog || prompt.kind == standin::PromptKind::Wizard;
        // Opened after the "shown" line, so that line stays at the outer level and only the
        // contents are indented.
        Nested nested(nesting);
        if (windowed && IsWindow(prompt.window))
            out << pages::DescribeWindowContents(prompt.window);
        else
            out << prompt.listing;
    }
    // Also covers prompts outside an action; only remembering a chosen file depends on running.
    void Answered(const standin::Prompt& prompt, const standin::Answer& answer, bool given) override {
        Nested nested(nesting);
        if (!given) {
            unanswered = true;
            out << "no answer given: cancelled\n";
            return;
        }
        out << "answer: " << standin::DescribeAnswer(prompt, answer) << "\n";
        // The snapshot has to be taken here, while the action still waits for the dialog; later
        // the old size and time could already be overwritten.
        if (running && prompt.kind == standin::PromptKind::SaveFile && answer.result == IDOK)
            chosenFiles.push_back({answer.text, StateOf(answer.text)});
    }
    void DialogCall(const standin::config::DialogCall& call) {
        if (!running)
            return;
        // The namer is optional and calling an empty std::function throws, so it is asked only
        // when set and when the call has a window.
        const std::string page = pageNamer && call.window ? pageNamer(call.window) : std::string();
        out << "dialog" << (page.empty() ? "" : " of " + page) << ": " << call.dialog << " " << call.operation
            << (call.arguments.empty() ? "" : " " + call.arguments) << "\n";
    }
    void Committed(const std::wstring& system, const std::vector<standin::store::Change>& changes) {
        if (!running)
            return;
        for (const standin::store::Change& change : changes)
            out << "store: " << ChangeText(system, change) << "\n";
    }
};

ActionPrintout::ActionPrintout(std::ostream& out, IndentedOutput* nesting)
    : state_(std::make_shared<State>(out, nesting)) {
    standin::SetPromptObserver(state_);
    // The callbacks hold the state weakly, so they do not keep it alive, and a call that comes
    // after its end does nothing.
    std::weak_ptr<State> weak = state_;
    standin::config::SetDialogCallObserver([weak](const standin::config::DialogCall& call) {
        if (const std::shared_ptr<State> state = weak.lock())
            state->DialogCall(call);
    });
    state_->storeListener = standin::store::AddChangeListener(
        [weak](const std::wstring& system, const std::vector<standin::store::Change>& changes) {
            if (const std::shared_ptr<State> state = weak.lock())
                state->Committed(system, changes);
        });
}

// The listener's id is read from the state, which lives until this body has ended.
ActionPrintout::~ActionPrintout() {
    standin::store::RemoveChangeListener(state_->storeListener);
    standin::config::SetDialogCallObserver(nullptr);
    standin::SetPromptObserver(nullptr);
}

void ActionPrintout::SetPageNamer(std::function<std::string(HWND)> namer) {
    state_->pageNamer = std::move(namer);
}

bool ActionPrintout::Unanswered() const {
    return state_->unanswered;
}

// Works in three steps: the action runs with its events printed as they come, the files chosen
// meanwhile are checked, and the result follows once the nesting is closed.
void ActionPrintout::Run(const std::string& header, const std::function<std::string()>& action) {
    State& state = *state_;
    state.out << header << "\n";
    std::string result;
    {
        Nested nested(state.nesting);
        std::vector<ChosenFile> outer;
        // Sets aside the files of an enclosing Run, so this one reports only those chosen in its
        // own action.
        outer.swap(state.chosenFiles);
        ++state.running;
        result = action();
        --state.running;
        for (const ChosenFile& file : state.chosenFiles) {
            const FileState after = StateOf(file.path);
            // A file absent before and 120 bytes long now differs from its snapshot and is
            // reported as written; one that is missing now, or has the same size and time, is not.
            if (after.size && !(after == file.before))
                state.out << "file written: " << file.path << " (" << *after.size << " bytes)\n";
            else
                state.out << "file not written: " << file.path << "\n";
        }
        // Gives the enclosing Run its own list back; the files just reported go out of scope with
        // outer.
        state.chosenFiles.swap(outer);
    }
    state.out << result << "\n";
}

} // namespace ombrio
