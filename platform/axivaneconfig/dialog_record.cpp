/*
 * Keeps one process-wide record behind a single mutex: the calls the dialogs report, an optional
 * observer of them, and the dialogs that can be queried by window. Dialogs enter themselves
 * through the base class constructors and leave through the destructors. The functions in
 * standin::config read that record, clear its calls or look a dialog up in it.
 */
#include "dialog_record.h"

#include <algorithm>
#include <mutex>

namespace axivaneconfig {

namespace {

struct Record {
    std::mutex lock;
    std::vector<standin::config::DialogCall> calls;
    std::function<void(const standin::config::DialogCall&)> observer;
    std::vector<CallbackSource*> callbackSources;
    std::vector<ProgressSource*> progressSources;
};

// Built on first use, so a source constructed during static initialization already finds it.
Record& TheRecord() {
    static Record record;
    return record;
}

template <class Source> void Remove(std::vector<Source*>& sources, Source* source) {
    sources.erase(std::remove(sources.begin(), sources.end(), source), sources.end());
}

// Called with the lock held, so Window() must not take it again. A null window matches nothing,
// even a source whose own window is still null.
template <class Source> Source* Find(const std::vector<Source*>& sources, HWND window) {
    for (Source* source : sources)
        if (window && source->Window() == window)
            return source;
    return nullptr;
}

} // namespace

// The observer is told without the lock: it may look at the dialogs, which record calls of their own.
void RecordCall(const char* dialog, HWND window, const char* operation, const std::string& arguments) {
    const standin::config::DialogCall call{dialog, window, operation, arguments};
    std::function<void(const standin::config::DialogCall&)> observer;
    {
        std::lock_guard guard(TheRecord().lock);
        TheRecord().calls.push_back(call);
        // Copied so that the observer can be replaced while this call runs; the replaced one may
        // still get this call.
        observer = TheRecord().observer;
    }
    if (observer)
        observer(call);
}

CallbackSource::CallbackSource() {
    std::lock_guard guard(TheRecord().lock);
    TheRecord().callbackSources.push_back(this);
}

CallbackSource::~CallbackSource() {
    std::lock_guard guard(TheRecord().lock);
    Remove(TheRecord().callbackSources, this);
}

ProgressSource::ProgressSource() {
    std::lock_guard guard(TheRecord().lock);
    TheRecord().progressSources.push_back(this);
}

ProgressSource::~ProgressSource() {
    std::lock_guard guard(TheRecord().lock);
    Remove(TheRecord().progressSources, this);
}

} // namespace axivaneconfig

namespace standin::config {

using axivaneconfig::TheRecord;

// Returns a copy, which later calls or a clear leave unchanged.
std::vector<DialogCall> DialogCalls() {
    std::lock_guard guard(TheRecord().lock);
    return TheRecord().calls;
}

void ClearDialogCalls() {
    std::lock_guard guard(TheRecord().lock);
    TheRecord().calls.clear();
}

// An empty function ends the notifications, as RecordCall tests for it.
void SetDialogCallObserver(std::function<void(const DialogCall&)> observer) {
    std::lock_guard guard(TheRecord().lock);
    TheRecord().observer = std::move(observer);
}

// The callback runs without the lock: it may record calls of its own.
std::optional<int> RaiseCallback(HWND dialog, int argument, int code) {
    axivaneconfig::CallbackSource* source = nullptr;
    {
        std::lock_guard guard(TheRecord().lock);
        source = axivaneconfig::Find(TheRecord().callbackSources, dialog);
    }
    return source ? source->Raise(argument, code) : std::nullopt;
}

std::optional<Progress> ProgressOf(HWND dialog) {
    std::lock_guard guard(TheRecord().lock);
    axivaneconfig::ProgressSource* source = axivaneconfig::Find(TheRecord().progressSources, dialog);
    // Progress() runs under the lock, which keeps the source's destructor waiting; it must not
    // call RecordCall, since the mutex isn't recursive.
    return source ? std::optional<Progress>(source->Progress()) : std::nullopt;
}

} // namespace standin::config
