// Ombrio's side of the provider's two host interfaces: the host site and the host interface.
#pragma once

#include <obhost.h>
#include <pages/page_printer.h>
#include <standin/counted_object.h>

#include <ostream>
#include <string>
#include <vector>

namespace ombrio {

// A COM object of the host that lives as long as the host; its references are counted for checks.
template <class Interface> using HostObject = standin::CountedObject<Interface, &__uuidof(Interface)>;

class NodeTree;

// Answers the module's requests from the tree of nodes it is given, and hands the store's changes to
// the observers registered with it.
class HostSite : public HostObject<IobProviderSite> {
public:
    HostSite() = default;
    ~HostSite();
    HostSite(const HostSite&) = delete;
    HostSite& operator=(const HostSite&) = delete;

    void SetTree(NodeTree* tree) { tree_ = tree; }

    STDMETHODIMP AdviseChanges(IobChangeNotify* observer, GUID objectId, DWORD mask) override;
    STDMETHODIMP UnadviseChanges(IobChangeNotify* observer) override;
    STDMETHODIMP GetLocalConfiguration(IobsConfiguration** configuration) override;
    STDMETHODIMP GetItemOfObject(GUID objectId, IUnknown** item) override;
    STDMETHODIMP GetItemOfStoredObject(IobsObject* object, IUnknown** item) override;
    STDMETHODIMP GetStoredObject(GUID objectId, IobsObject** object) override;
    STDMETHODIMP OfferObject(IobsObject* object) override;
    STDMETHODIMP CompleteRecord(BVIM* record, IUnknown** object) override;
    STDMETHODIMP MakeRecord(BVIM* record) override;

    size_t ObserverCount() const { return observers_.size(); }

private:
    struct Observer {
        IobChangeNotify* observer; // one reference
        GUID object;
        DWORD mask;
    };
    // Tells the observers of each changed object, each kept alive for its call: an observer may
    // unregister itself or others while it is told.
    void Deliver(const GUID& object, DWORD kind, std::vector<ULONG> attributes);
    void StopListening();

    NodeTree* tree_ = nullptr;
    std::vector<Observer> observers_;
    ULONG listener_ = 0;
};

// Prints what the module asks of the host.
class HostInterface : public HostObject<IobHost> {
public:
    explicit HostInterface(std::ostream& out) : out_(out) {}

    // The page area that shows views; none: a view's own window is taken as it is.
    void SetPages(pages::PagePrinter* pages) { pages_ = pages; }
    // The tree whose command path ListItems answers; none: no items.
    void SetTree(NodeTree* tree) { tree_ = tree; }

    STDMETHODIMP RefreshNode(GUID objectId, ULONG what, DWORD_PTR, DWORD_PTR) override;
    STDMETHODIMP NotifyCommandState(GUID objectId, OBCOMMANDKEY commandKey, ULONG state) override;
    // Through the responder, as every question to the user.
    STDMETHODIMP ShowMessageBox(LPCWSTR text, LPCWSTR caption, UINT style, int* result) override;
    STDMETHODIMP ShowHelpTopic(BVIM* record, LPCWSTR url, DWORD) override;
    STDMETHODIMP SetContextHelp(BVIM* record, LPCWSTR url, DWORD) override;
    STDMETHODIMP BeginRename(GUID objectId) override;
    STDMETHODIMP SendViewMessageByWindow(HWND page, UINT message, WPARAM wParam, LPARAM lParam) override;
    STDMETHODIMP SendViewMessageById(GUID objectId, UINT message, WPARAM wParam, LPARAM lParam) override;
    STDMETHODIMP ListItems(GUID** items, ULONG* count) override;
    STDMETHODIMP NotifyItem(BVIM* record, ULONG code, DWORD_PTR, DWORD_PTR, DWORD_PTR) override;
    STDMETHODIMP BeginRenameByRecord(BVIM* record) override;
    STDMETHODIMP SendViewMessageByRecord(BVIM* record, UINT message, WPARAM wParam, LPARAM lParam) override;
    STDMETHODIMP EnsureViewWindow(void* viewSlot) override;

private:
    // The item of the object by its name in the tree, else the object's id. Reading a name calls the
    // store, whose trace lines come out as it does: the text is made before a line is begun.
    std::string ItemText(const std::wstring& machine, const GUID& object) const;
    std::string RecordText(const BVIM* record) const;

    std::ostream& out_;
    pages::PagePrinter* pages_ = nullptr;
    NodeTree* tree_ = nullptr;
};

} // namespace ombrio
