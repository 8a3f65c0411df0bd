#include "host_services.h"

#include "guid_text.h"
#include "node_tree.h"

namespace ombrio {

namespace {
template <class T> HRESULT NothingFor(T** out) {
    if (out)
        *out = nullptr;
    return E_FAIL;
}
std::string RecordText(const BVIM* record) {
    return record ? GuidText(record->guidObject) : "(no record)";
}
} // namespace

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
    if (object)
        *object = nullptr;
    if (!record)
        return E_POINTER;
    return tree_ ? tree_->CompleteRecord(record) : S_OK;
}

STDMETHODIMP HostSite::MakeRecord(BVIM* record) {
    if (!record)
        return E_POINTER;
    return tree_ ? tree_->CompleteRecord(record) : S_OK;
}

STDMETHODIMP HostInterface::RefreshNode(GUID objectId, ULONG what, DWORD_PTR, DWORD_PTR) {
    out_ << "host: refresh node " << GuidText(objectId) << " (" << what << ")\n";
    return S_OK;
}

STDMETHODIMP HostInterface::NotifyCommandState(GUID objectId, OBCOMMANDKEY, ULONG state) {
    out_ << "host: command state of " << GuidText(objectId) << " is " << state << "\n";
    return S_OK;
}

STDMETHODIMP HostInterface::BeginRename(GUID objectId) {
    out_ << "host: rename " << GuidText(objectId) << "\n";
    return S_OK;
}

STDMETHODIMP HostInterface::SendViewMessageByWindow(HWND, UINT message, WPARAM wParam, LPARAM) {
    out_ << "host: view message 0x" << std::hex << message << std::dec << " (" << wParam << ") by window\n";
    return S_OK;
}

STDMETHODIMP HostInterface::SendViewMessageById(GUID objectId, UINT message, WPARAM wParam, LPARAM) {
    out_ << "host: view message 0x" << std::hex << message << std::dec << " (" << wParam << ") to "
         << GuidText(objectId) << "\n";
    return S_OK;
}

STDMETHODIMP HostInterface::ListItems(GUID** items, ULONG* count) {
    if (!items || !count)
        return E_POINTER;
    *items = nullptr;
    *count = 0;
    return S_OK;
}

STDMETHODIMP HostInterface::NotifyItem(BVIM* record, ULONG code, DWORD_PTR, DWORD_PTR, DWORD_PTR) {
    out_ << "host: item " << RecordText(record) << " notifies " << code << "\n";
    return S_OK;
}

STDMETHODIMP HostInterface::BeginRenameByRecord(BVIM* record) {
    out_ << "host: rename " << RecordText(record) << "\n";
    return S_OK;
}

STDMETHODIMP HostInterface::SendViewMessageByRecord(BVIM* record, UINT message, WPARAM wParam, LPARAM) {
    out_ << "host: view message 0x" << std::hex << message << std::dec << " (" << wParam << ") to "
         << RecordText(record) << "\n";
    return S_OK;
}

STDMETHODIMP HostInterface::EnsureViewWindow(void* viewSlot) {
    return pages_ ? pages_->EnsureViewWindow(viewSlot) : S_OK;
}

} // namespace ombrio
