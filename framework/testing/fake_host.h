// Recording fakes of the host interface and the host site that Ombrio hands the provider.
#pragma once

#include <obhost.h>
#include <standin/counted_object.h>

#include <functional>
#include <string>
#include <vector>

namespace testing_support {

// A reference-counted test object answering IUnknown and one interface.
template <class Interface> using FakeComObject = standin::CountedObject<Interface, &__uuidof(Interface)>;

struct HostCall {
    int position;
    GUID objectId;
    UINT message;
    WPARAM wParam;
    ULONG code;
    OBCOMMANDKEY commandKey{};
};

class RecordingHost : public FakeComObject<IobHost> {
public:
    STDMETHODIMP RefreshNode(GUID id, ULONG what, DWORD_PTR, DWORD_PTR) override {
        return Record(3, id, 0, 0, what);
    }
    STDMETHODIMP NotifyCommandState(GUID id, OBCOMMANDKEY key, ULONG state) override {
        calls.push_back({4, id, 0, 0, state, key});
        return S_OK;
    }
    STDMETHODIMP BeginRename(GUID id) override { return Record(14, id, 0, 0, 0); }
    STDMETHODIMP SendViewMessageByWindow(HWND, UINT message, WPARAM wParam, LPARAM) override {
        return Record(18, GUID_NULL, message, wParam, 0);
    }
    STDMETHODIMP SendViewMessageById(GUID id, UINT message, WPARAM wParam, LPARAM) override {
        return Record(19, id, message, wParam, 0);
    }
    STDMETHODIMP ListItems(GUID** items, ULONG* count) override {
        *items = nullptr;
        *count = 0;
        return Record(21, GUID_NULL, 0, 0, 0);
    }
    STDMETHODIMP NotifyItem(BVIM* record, ULONG code, DWORD_PTR, DWORD_PTR, DWORD_PTR) override {
        return Record(33, record ? record->guidObject : GUID_NULL, 0, 0, code);
    }
    STDMETHODIMP BeginRenameByRecord(BVIM* record) override {
        return Record(35, record ? record->guidObject : GUID_NULL, 0, 0, 0);
    }
    STDMETHODIMP SendViewMessageByRecord(BVIM* record, UINT message, WPARAM wParam, LPARAM) override {
        return Record(37, record ? record->guidObject : GUID_NULL, message, wParam, 0);
    }
    STDMETHODIMP EnsureViewWindow(void*) override { return Record(46, GUID_NULL, 0, 0, 0); }

    std::vector<HostCall> calls;

private:
    HRESULT Record(int position, GUID id, UINT message, WPARAM wParam, ULONG code) {
        calls.push_back({position, id, message, wParam, code});
        return S_OK;
    }
};

// A site whose record completion is scripted; by default it completes nothing and succeeds.
class RecordingSite : public FakeComObject<IobProviderSite> {
public:
    STDMETHODIMP GetItemOfObject(GUID, IUnknown** item) override { return Missing(item); }
    STDMETHODIMP GetItemOfStoredObject(IobsObject*, IUnknown** item) override { return Missing(item); }
    STDMETHODIMP GetStoredObject(GUID, IobsObject** object) override { return Missing(object); }
    STDMETHODIMP CompleteRecord(BVIM* record, IUnknown** object) override {
        ++completions;
        *object = nullptr;
        return completeRecord ? completeRecord(*record) : S_OK;
    }
    STDMETHODIMP MakeRecord(BVIM* record) override { return completeRecord ? completeRecord(*record) : S_OK; }

    std::function<HRESULT(BVIM&)> completeRecord;
    int completions = 0;

private:
    template <class T> static HRESULT Missing(T** out) {
        *out = nullptr;
        return E_FAIL;
    }
};

} // namespace testing_support
