/*
 * Answers a module's calls to its host and turns most of them into printed lines. HostSite passes
 * object and record lookups to the node tree set with SetTree, and holds one store listener
 * through which changes reach the registered observers. HostInterface writes requests to its
 * stream, forwards view messages and refreshes to the page area, and puts message boxes to the
 * responder. Tree and page area are plain pointers that may be null; calls then fall back to a
 * neutral result, so whoever sets them must keep them alive while calls can arrive.
 */
#include "host_services.h"

#include "demo_configuration.h"
#include "guid_text.h"
#include "node_tree.h"

#include <standin/responder.h>
#include <standin/store.h>

#include <algorithm>
#include <cstdio>

extern "C" HRESULT WINAPI obsGetConfiguration(LPCWSTR systemName, DWORD flags,
                                              IobsConfiguration** configuration);

namespace ombrio {

namespace {
// Clears the caller's pointer, if there is one, so that a failed lookup never leaves an old value
// behind to be used or released.
template <class T> HRESULT NothingFor(T** out) {
    if (out)
        *out = nullptr;
    return E_FAIL;
}
// How many open pages a view message reached.
std::string Reached(size_t pages) {
    return pages ? ", reaching " + std::to_string(pages) + (pages == 1 ? " page" : " pages")
                 : ", no page open";
}
// The page messages by what they ask of the pages, with their argument: a number, the new settings
// name (an ANSI string), or none where it is the address of the answer.
std::string MessageText(UINT message, WPARAM wParam) {
    enum class Argument { Number, Text, Address };
    struct Named {
        UINT message;
        const char* name;
        Argument argument;
    };
    // The argument kind decides how wParam is read below: an entry marked Text has its wParam
    // dereferenced as a char string, so only messages that really carry one may be marked so.
    static const Named kMessages[] = {{WM_USER + 1, "apply", Argument::Number},
                                      {WM_USER + 2, "refresh", Argument::Number},
                                      {WM_USER + 3, "reset to defaults", Argument::Number},
                                      {WM_USER + 4, "settings name changed", Argument::Text},
                                      {WM_USER + 0x17, "ask the axis type", Argument::Address},
                                      {WM_USER + 0x19, "feedback type changed", Argument::Number}};
    // The fixed text takes 15 characters, a 32-bit message at most 8 hex digits and the terminator
    // one: 24 of the 48 bytes.
    char number[48];
    std::snprintf(number, sizeof number, "view message 0x%x", message);
    std::string text = number;
    const Named* named = nullptr;
    for (const Named& entry : kMessages)
        if (entry.message == message)
            named = &entry;
    // A message missing from the table counts as a number, so its wParam is printed but never
    // followed as a pointer.
    const Argument argument = named ? named->argument : Argument::Number;
    if (argument == Argument::Number)
        text += " (" + std::to_string(static_cast<unsigned long>(wParam)) + ")";
    else if (argument == Argument::Text && wParam)
        text += std::string(" (\"").append(reinterpret_cast<const char*>(wParam)).append("\")");
    // WM_USER + 1 with wParam 3 gives "apply (view message 0x401 (3))"; an unlisted 0x500 with 7
    // gives just "view message 0x500 (7)".
    return named ? std::string(named->name) + " (" + text + ")" : text;
}
std::string Narrow(LPCWSTR text) {
    if (!text)
        return {};
    // With length -1 the size includes the terminator: "abc" gives 4, hence a string of 3 whose
    // own terminator position takes the fourth byte. Size 1 (empty text) and 0 (failure) both end
    // as an empty string.
    const int size = WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string narrow(size > 0 ? static_cast<size_t>(size - 1) : 0, '\0');
    if (size > 1)
        WideCharToMultiByte(CP_ACP, 0, text, -1, narrow.data(), size, nullptr, nullptr);
    return narrow;
}
} // namespace

// The listener goes first because its callback captures this and walks observers_; after that the
// reference held by each registration is given back.
HostSite::~HostSite() {
    StopListening();
    for (const Observer& entry : observers_)
        entry.observer->Release();
}

STDMETHODIMP HostSite::AdviseChanges(IobChangeNotify* observer, GUID objectId, DWORD mask) {
    if (!observer)
        return E_POINTER;
    // One listener serves all registrations and is added with the first; a zero listener_ means
    // there is none.
    if (!listener_)
        listener_ = standin::store::AddChangeListener(
            [this](const std::wstring&, const std::vector<standin::store::Change>& changes) {
                for (const standin::store::Change& change : changes)
                    Deliver(change.object, change.kind, change.attributes);
            });
    observer->AddRef();
    // Registrations are not merged: an observer that advises twice has two entries and two
    // references, and is told twice of a change that matches both.
    observers_.push_back({observer, objectId, mask});
    return S_OK;
}

STDMETHODIMP HostSite::UnadviseChanges(IobChangeNotify* observer) {
    // Moves every entry of this observer to the end, whatever its object or mask, and keeps the
    // others in order, which is also the order they are told in.
    const auto removed =
        std::stable_partition(observers_.begin(), observers_.end(),
                              [&](const Observer& entry) { return entry.observer != observer; });
    if (removed == observers_.end())
        return S_FALSE;
    // The entries leave observers_ before any Release, since a last Release can run the observer's
    // destructor, and that may call back into this object.
    std::vector<Observer> gone(removed, observers_.end());
    observers_.erase(removed, observers_.end());
    for (const Observer& entry : gone)
        entry.observer->Release();
    if (observers_.empty())
        StopListening();
    return S_OK;
}

void HostSite::Deliver(const GUID& object, DWORD kind, std::vector<ULONG> attributes) {
    // Works on a snapshot, so changes to observers_ during the calls cannot invalidate the loop.
    // An observer removed meanwhile is still told of this change; one added meanwhile is not.
    std::vector<Observer> told = observers_;
    for (const Observer& entry : told)
        entry.observer->AddRef();
    for (const Observer& entry : told) {
        // GUID_NULL registers for every object. One shared bit is enough for the kind: mask 5
        // matches kind 4 but not kind 2, and mask 0 matches nothing.
        if ((entry.object == GUID_NULL || entry.object == object) && (entry.mask & kind))
            entry.observer->OnChange(object, kind, static_cast<ULONG>(attributes.size()), attributes.data());
        // Balances the AddRef above for each entry, told or not.
        entry.observer->Release();
    }
}

void HostSite::StopListening() {
    if (listener_)
        standin::store::RemoveChangeListener(listener_);
    // Zero makes a second call harmless and lets the next AdviseChanges add a listener again.
    listener_ = 0;
}

STDMETHODIMP HostSite::GetLocalConfiguration(IobsConfiguration** configuration) {
    if (!configuration)
        return E_POINTER;
    *configuration = nullptr;
    // A failure and a null configuration both become S_FALSE, so the caller does not see the
    // original error code.
    return SUCCEEDED(obsGetConfiguration(nullptr, 0, configuration)) && *configuration ? S_OK : S_FALSE;
}

STDMETHODIMP HostSite::OfferObject(IobsObject* object) {
    return object ? S_OK : E_POINTER;
}

STDMETHODIMP HostSite::GetItemOfObject(GUID objectId, IUnknown** item) {
    return tree_ ? tree_->ItemOfObject(objectId, item) : NothingFor(item);
}

STDMETHODIMP HostSite::GetItemOfStoredObject(IobsObject*, IUnknown** item) {
    return NothingFor(item);
}

STDMETHODIMP HostSite::GetStoredObject(GUID objectId, IobsObject** object) {
    return tree_ ? tree_->StoredObject(objectId, object) : NothingFor(object);
}

// Completes a record from the node of its object; a record of no node is not found.
STDMETHODIMP HostSite::CompleteRecord(BVIM* record, IUnknown** object) {
    // The object is cleared even when the record is missing and is never filled here; what is
    // found goes into the record.
    if (object)
        *object = nullptr;
    if (!record)
        return E_POINTER;
    // Without a tree the record stays as it came and the call still succeeds, unlike the lookups
    // above, which fail.
    return tree_ ? tree_->CompleteRecord(record) : S_OK;
}

// The record of a stored object of the record's system: the stored-object type with the object's class
// chain as further types.
STDMETHODIMP HostSite::MakeRecord(BVIM* record) {
    if (!record)
        return E_POINTER;
    return tree_ ? tree_->MakeRecord(record) : S_OK;
}

std::string HostInterface::ItemText(const std::wstring& givenMachine, const GUID& object) const {
    // A request that names only the object names an item of whichever system shows it.
    std::wstring machine = givenMachine;
    if (machine.empty() && tree_)
        machine = tree_->SystemOfObject(object).value_or(machine);
    std::string system;
    // Only the printed name is reduced to ASCII, each other character becoming "?"; the lookups
    // keep using the wide name.
    for (wchar_t c : machine)
        system += static_cast<char>(c < 0x80 ? c : '?');
    const std::string on = system.empty() ? "" : " on " + system;
    // The two device nodes get a fixed text before the tree is asked for a name. The remote one is
    // compared per system, so the machine has to be settled first.
    if (object == LocalDevicesNode().object || object == RemoteDevicesNode(machine).object)
        return "Ombrio's \"Devices and Interfaces\"" + on;
    const std::string name = tree_ ? tree_->NameOfObject(machine, object) : std::string();
    // A named object reads like "Timer" on PC1, with the quotes; one without a name is shown by
    // its id alone, without the system.
    return name.empty() ? GuidText(object) : "\"" + name + "\"" + on;
}

std::string HostInterface::RecordText(const BVIM* record) const {
    // A null bstrMachine is an ordinary empty BSTR and must not reach the std::wstring parameter
    // as a null pointer; ItemText then looks the system up by object.
    return record ? ItemText(record->bstrMachine ? record->bstrMachine : L"", record->guidObject)
                  : "(no record)";
}

STDMETHODIMP HostInterface::RefreshNode(GUID objectId, ULONG what, DWORD_PTR, DWORD_PTR) {
    const std::string item = ItemText(L"", objectId);
    out_ << "host: refresh node " << item << " (" << what << ")\n";
    if (pages_)
        pages_->RequestRefresh(objectId);
    return S_OK;
}

STDMETHODIMP HostInterface::NotifyCommandState(GUID objectId, OBCOMMANDKEY, ULONG state) {
    const std::string item = ItemText(L"", objectId);
    out_ << "host: command state of " << item << " is " << state << "\n";
    return S_OK;
}

STDMETHODIMP HostInterface::ShowMessageBox(LPCWSTR text, LPCWSTR caption, UINT style, int* result) {
    standin::Prompt prompt{
        standin::PromptKind::MessageBox, nullptr, Narrow(text), Narrow(caption), style, {}};
    // The answer comes back from the responder before this returns; a caller that does not need it
    // may pass a null result.
    const int answer = standin::Ask(prompt).result;
    if (result)
        *result = answer;
    return S_OK;
}

STDMETHODIMP HostInterface::ShowHelpTopic(BVIM* record, LPCWSTR url, DWORD) {
    const std::string item = RecordText(record);
    out_ << "host: help topic " << Narrow(url) << " for " << item << "\n";
    return S_OK;
}

STDMETHODIMP HostInterface::SetContextHelp(BVIM* record, LPCWSTR url, DWORD) {
    const std::string item = RecordText(record);
    out_ << "host: context help " << Narrow(url) << " for " << item << "\n";
    return S_OK;
}

STDMETHODIMP HostInterface::BeginRename(GUID objectId) {
    const std::string item = ItemText(L"", objectId);
    out_ << "host: rename of " << item << " begins in the tree\n";
    return S_OK;
}

STDMETHODIMP HostInterface::SendViewMessageByWindow(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
    // The message is sent before the line is written, because the line reports how many pages it
    // reached. MessageText reads a Text argument only afterwards, so that string must outlive the
    // sending.
    const size_t reached = pages_ ? pages_->SendToPagesBeside(page, message, wParam, lParam) : 0;
    const std::string named = pages_ ? pages_->PageOfWindow(page) : std::string();
    out_ << "host: " << MessageText(message, wParam) << " beside " << (named.empty() ? "a window" : named)
         << Reached(reached) << "\n";
    return S_OK;
}

STDMETHODIMP HostInterface::SendViewMessageById(GUID objectId, UINT message, WPARAM wParam, LPARAM lParam) {
    const size_t reached = pages_ ? pages_->SendToPagesOf(objectId, message, wParam, lParam) : 0;
    const std::string item = ItemText(L"", objectId);
    out_ << "host: " << MessageText(message, wParam) << " to " << item << Reached(reached) << "\n";
    return S_OK;
}

// The items on the path of the command being run, from its node up, in task memory.
STDMETHODIMP HostInterface::ListItems(GUID** items, ULONG* count) {
    if (!items || !count)
        return E_POINTER;
    *items = nullptr;
    *count = 0;
    // No tree or no running command is a success with a null array and count 0, so callers must
    // check the count and not just the result.
    if (!tree_ || tree_->CommandPath().empty())
        return S_OK;
    const std::vector<GUID>& path = tree_->CommandPath();
    *items = static_cast<GUID*>(CoTaskMemAlloc(path.size() * sizeof(GUID)));
    // The count is still 0 here, so a failed allocation leaves a consistent empty answer. On
    // success the caller owns the array and frees it with CoTaskMemFree.
    if (!*items)
        return E_OUTOFMEMORY;
    std::copy(path.begin(), path.end(), *items);
    *count = static_cast<ULONG>(path.size());
    return S_OK;
}

// Code 64 asks for the node's children to be listed again.
STDMETHODIMP HostInterface::NotifyItem(BVIM* record, ULONG code, DWORD_PTR, DWORD_PTR, DWORD_PTR) {
    constexpr ULONG kRebuildChildren = 64;
    const std::string item = RecordText(record);
    out_ << "host: item " << item << " notifies " << code << "\n";
    // Other codes are only printed, as is this one when there is no record to name the node or no
    // tree to ask.
    if (code == kRebuildChildren && record && tree_)
        tree_->RequestRebuild(record->guidObject);
    return S_OK;
}

STDMETHODIMP HostInterface::BeginRenameByRecord(BVIM* record) {
    const std::string item = RecordText(record);
    out_ << "host: rename of " << item << " begins in the tree\n";
    return S_OK;
}

STDMETHODIMP HostInterface::SendViewMessageByRecord(BVIM* record, UINT message, WPARAM wParam,
                                                    LPARAM lParam) {
    // A null record reaches no page and is printed as "(no record)"; the call succeeds all the
    // same.
    const size_t reached =
        pages_ && record ? pages_->SendToPagesOf(record->guidObject, message, wParam, lParam) : 0;
    const std::string item = RecordText(record);
    out_ << "host: " << MessageText(message, wParam) << " to " << item << Reached(reached) << "\n";
    return S_OK;
}

STDMETHODIMP HostInterface::EnsureViewWindow(void* viewSlot) {
    // Without a page area the slot is left untouched and the call succeeds.
    return pages_ ? pages_->EnsureViewWindow(viewSlot) : S_OK;
}

} // namespace ombrio
