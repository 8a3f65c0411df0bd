// Recording fakes of the host interface and the host site that Ombrio hands the provider.
#pragma once

#include <obhost.h>
#include <standin/counted_object.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace testing_support {

// A reference-counted test object answering IUnknown and one interface.
template <class Interface> using FakeComObject = standin::CountedObject<Interface, &__uuidof(Interface)>;

struct HostCall {
    int position = 0;
    GUID objectId{};
    UINT message = 0;
    WPARAM wParam = 0;
    ULONG code = 0;
    OBCOMMANDKEY commandKey{};
    GUID recordType{};    // the item type of a record passed
    std::wstring machine; // the machine name of a record passed
    std::wstring text;    // a message box's text, a help topic
};

class RecordingHost : public FakeComObject<IobHost> {
public:
    STDMETHODIMP RefreshNode(GUID id, ULONG what, DWORD_PTR, DWORD_PTR) override {
        return Record(3, id, 0, 0, what);
    }
    STDMETHODIMP NotifyCommandState(GUID id, OBCOMMANDKEY key, ULONG state) override {
        HostCall call = Call(4, id, 0, 0, state);
        call.commandKey = key;
        calls.push_back(call);
        return S_OK;
    }
    STDMETHODIMP ShowMessageBox(LPCWSTR text, LPCWSTR, UINT style, int* result) override {
        HostCall call = Call(5, GUID_NULL, 0, 0, style);
        call.text = text ? text : L"";
        calls.push_back(call);
        if (result)
            *result = messageBoxAnswer;
        return S_OK;
    }
    STDMETHODIMP ShowHelpTopic(BVIM* record, LPCWSTR url, DWORD) override {
        return RecordWithText(6, record, 0, url);
    }
    STDMETHODIMP SetContextHelp(BVIM* record, LPCWSTR url, DWORD) override {
        return RecordWithText(7, record, 0, url);
    }
    STDMETHODIMP BeginRename(GUID id) override { return Record(14, id, 0, 0, 0); }
    STDMETHODIMP SendViewMessageByWindow(HWND, UINT message, WPARAM wParam, LPARAM) override {
        return Deliver(Record(18, GUID_NULL, message, wParam, 0), message, wParam);
    }
    STDMETHODIMP SendViewMessageById(GUID id, UINT message, WPARAM wParam, LPARAM) override {
        return Deliver(Record(19, id, message, wParam, 0), message, wParam);
    }
    // Hands out `listedItems` in task memory.
    STDMETHODIMP ListItems(GUID** items, ULONG* count) override {
        *items = nullptr;
        *count = static_cast<ULONG>(listedItems.size());
        if (*count) {
            *items = static_cast<GUID*>(CoTaskMemAlloc(*count * sizeof(GUID)));
            std::copy(listedItems.begin(), listedItems.end(), *items);
        }
        return Record(21, GUID_NULL, 0, 0, 0);
    }
    STDMETHODIMP NotifyItem(BVIM* record, ULONG code, DWORD_PTR, DWORD_PTR, DWORD_PTR) override {
        return RecordWithText(33, record, code, nullptr);
    }
    STDMETHODIMP BeginRenameByRecord(BVIM* record) override {
        return Record(35, record ? record->guidObject : GUID_NULL, 0, 0, 0);
    }
    STDMETHODIMP SendViewMessageByRecord(BVIM* record, UINT message, WPARAM wParam, LPARAM) override {
        return Deliver(Record(37, record ? record->guidObject : GUID_NULL, message, wParam, 0), message,
                       wParam);
    }
    STDMETHODIMP EnsureViewWindow(void*) override { return Record(46, GUID_NULL, 0, 0, 0); }

    // The calls at one position, in order.
    std::vector<HostCall> CallsAt(int position) const {
        std::vector<HostCall> found;
        for (const HostCall& call : calls)
            if (call.position == position)
                found.push_back(call);
        return found;
    }

    std::vector<HostCall> calls;
    std::vector<GUID> listedItems;
    int messageBoxAnswer = IDOK;
    std::function<void(const HostCall&)> onCall;
    // The item's open pages, as far as a test has them: each view message is handed to it after it
    // is recorded.
    std::function<void(UINT message, WPARAM wParam)> pages;

private:
    HRESULT Deliver(HRESULT recorded, UINT message, WPARAM wParam) {
        if (pages)
            pages(message, wParam);
        return recorded;
    }
    static HostCall Call(int position, GUID id, UINT message, WPARAM wParam, ULONG code) {
        HostCall call;
        call.position = position;
        call.objectId = id;
        call.message = message;
        call.wParam = wParam;
        call.code = code;
        return call;
    }
    HRESULT Record(int position, GUID id, UINT message, WPARAM wParam, ULONG code) {
        calls.push_back(Call(position, id, message, wParam, code));
        Heard();
        return S_OK;
    }
    // What a test lets the host do when it is called (after the call is recorded).
    void Heard() {
        if (onCall)
            onCall(calls.back());
    }
    HRESULT RecordWithText(int position, BVIM* record, ULONG code, LPCWSTR text) {
        HostCall call = Call(position, record ? record->guidObject : GUID_NULL, 0, 0, code);
        if (record) {
            call.recordType = record->guidType;
            call.machine = record->bstrMachine ? record->bstrMachine : L"";
        }
        call.text = text ? text : L"";
        calls.push_back(call);
        Heard();
        return S_OK;
    }
};

// A site whose record completion is scripted; by default it completes nothing and succeeds. It keeps
// the change observers registered with it (each with a reference) and can tell them of a change.
class RecordingSite : public FakeComObject<IobProviderSite> {
public:
    ~RecordingSite() {
        for (const Observer& observer : observers)
            observer.observer->Release();
    }
    STDMETHODIMP AdviseChanges(IobChangeNotify* observer, GUID objectId, DWORD mask) override {
        if (!observer)
            return E_POINTER;
        observer->AddRef();
        observers.push_back({observer, objectId, mask});
        return S_OK;
    }
    STDMETHODIMP UnadviseChanges(IobChangeNotify* observer) override {
        const auto kept =
            std::stable_partition(observers.begin(), observers.end(),
                                  [&](const Observer& entry) { return entry.observer != observer; });
        if (kept == observers.end())
            return S_FALSE;
        for (auto entry = kept; entry != observers.end(); ++entry)
            entry->observer->Release();
        observers.erase(kept, observers.end());
        return S_OK;
    }
    STDMETHODIMP GetLocalConfiguration(IobsConfiguration** configuration) override {
        *configuration = localConfiguration;
        if (!localConfiguration)
            return S_FALSE;
        localConfiguration->AddRef();
        return S_OK;
    }
    STDMETHODIMP OfferObject(IobsObject* object) override {
        GUID id = GUID_NULL;
        if (object)
            object->GetID(&id);
        offered.push_back(id);
        return S_OK;
    }
    // Tells every observer registered for the object (or for all objects) of a change of the kinds of
    // its mask, each with a reference of the call's own.
    void NotifyChange(const GUID& objectId, DWORD kind, std::vector<ULONG> attributes) {
        std::vector<Observer> told = observers;
        for (const Observer& entry : told)
            entry.observer->AddRef();
        for (const Observer& entry : told) {
            if ((entry.object == GUID_NULL || entry.object == objectId) && (entry.mask & kind))
                entry.observer->OnChange(objectId, kind, static_cast<ULONG>(attributes.size()),
                                         attributes.data());
            entry.observer->Release();
        }
    }
    STDMETHODIMP GetItemOfObject(GUID, IUnknown** item) override { return Missing(item); }
    STDMETHODIMP GetItemOfStoredObject(IobsObject*, IUnknown** item) override { return Missing(item); }
    STDMETHODIMP GetStoredObject(GUID, IobsObject** object) override { return Missing(object); }
    STDMETHODIMP CompleteRecord(BVIM* record, IUnknown** object) override {
        ++completions;
        *object = nullptr;
        return completeRecord ? completeRecord(*record) : S_OK;
    }
    STDMETHODIMP MakeRecord(BVIM* record) override { return completeRecord ? completeRecord(*record) : S_OK; }

    struct Observer {
        IobChangeNotify* observer;
        GUID object;
        DWORD mask;
    };

    std::function<HRESULT(BVIM&)> completeRecord;
    int completions = 0;
    std::vector<Observer> observers;
    IobsConfiguration* localConfiguration = nullptr; // no reference
    std::vector<GUID> offered;

private:
    template <class T> static HRESULT Missing(T** out) {
        *out = nullptr;
        return E_FAIL;
    }
};

} // namespace testing_support
