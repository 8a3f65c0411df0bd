// Ombrio's side of the provider's two host interfaces: the host site and the host interface.
#pragma once

#include <obhost.h>
#include <pages/page_printer.h>
#include <standin/counted_object.h>

#include <ostream>

namespace ombrio {

// A COM object of the host that lives as long as the host; its references are counted for checks.
template <class Interface> using HostObject = standin::CountedObject<Interface, &__uuidof(Interface)>;

class NodeTree;

// Answers the module's requests from the tree of nodes it is given.
class HostSite : public HostObject<IobProviderSite> {
public:
    void SetTree(NodeTree* tree) { tree_ = tree; }

    STDMETHODIMP GetItemOfObject(GUID objectId, IUnknown** item) override;
    STDMETHODIMP GetItemOfStoredObject(IobsObject* object, IUnknown** item) override;
    STDMETHODIMP GetStoredObject(GUID objectId, IobsObject** object) override;
    STDMETHODIMP CompleteRecord(BVIM* record, IUnknown** object) override;
    STDMETHODIMP MakeRecord(BVIM* record) override;

private:
    NodeTree* tree_ = nullptr;
};

// Prints what the module asks of the host.
class HostInterface : public HostObject<IobHost> {
public:
    explicit HostInterface(std::ostream& out) : out_(out) {}

    // The page area that shows views; none: a view's own window is taken as it is.
    void SetPages(pages::PagePrinter* pages) { pages_ = pages; }

    STDMETHODIMP RefreshNode(GUID objectId, ULONG what, DWORD_PTR, DWORD_PTR) override;
    STDMETHODIMP NotifyCommandState(GUID objectId, OBCOMMANDKEY commandKey, ULONG state) override;
    STDMETHODIMP BeginRename(GUID objectId) override;
    STDMETHODIMP SendViewMessageByWindow(HWND page, UINT message, WPARAM wParam, LPARAM lParam) override;
    STDMETHODIMP SendViewMessageById(GUID objectId, UINT message, WPARAM wParam, LPARAM lParam) override;
    STDMETHODIMP ListItems(GUID** items, ULONG* count) override;
    STDMETHODIMP NotifyItem(BVIM* record, ULONG code, DWORD_PTR, DWORD_PTR, DWORD_PTR) override;
    STDMETHODIMP BeginRenameByRecord(BVIM* record) override;
    STDMETHODIMP SendViewMessageByRecord(BVIM* record, UINT message, WPARAM wParam, LPARAM lParam) override;
    STDMETHODIMP EnsureViewWindow(void* viewSlot) override;

private:
    std::ostream& out_;
    pages::PagePrinter* pages_ = nullptr;
};

} // namespace ombrio
