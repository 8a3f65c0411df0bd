/*
 * Supplies the tree's items with views and change observers by registering three functions during
 * static initialization. A view request is recorded first, then refused or answered with a
 * CRecordedPage. An observer is advised at the provider's site, forwards object changes to its
 * item, and must be detached through DetachObserver, which ends both the forwarding and the site's
 * registration.
 */
#include "tree/testing/recording_pages.h"

#include "framework/display.h"
#include "framework/item_view_factory.h"
#include "framework/provider.h"
#include "tree/motion_item.h"
#include "tree/page_services.h"
#include "utility/hresult_error.h"

#include <afxwin.h>

namespace {

class CRecordedPage : public CWnd, public CobDisplay {
public:
    explicit CRecordedPage(CobItemUI* item) : CobDisplay(item) {}
};

class CItemObserver : public CComObjectRootEx<CComMultiThreadModel>, public IobChangeNotify {
public:
    BEGIN_COM_MAP(CItemObserver)
    COM_INTERFACE_ENTRY(IobChangeNotify)
    END_COM_MAP()

    static IobProviderSite* Site() {
        CobProvider* provider = CobProvider::GetInstance();
        return provider ? provider->GetSite() : nullptr;
    }

    STDMETHOD(OnBeginChanges)() override { return S_OK; }
    STDMETHOD(OnObjectCreated)(GUID) override { return S_OK; }
    STDMETHOD(OnObjectRemoved)(GUID) override { return S_OK; }
    STDMETHOD(OnChangesPending)() override { return S_OK; }
    STDMETHOD(OnChange)(GUID objectId, DWORD, ULONG count, ULONG* attributes) override {
        // With a null attribute array the count is passed as 0, so the item is not told of entries
        // it could not read.
        if (item)
            item->OnHostChange(objectId, attributes ? count : 0, attributes);
        return S_OK;
    }
    STDMETHOD(OnEndChanges)() override { return S_OK; }
    STDMETHOD(OnReset)() override { return S_OK; }

    CMotionItemUI* item = nullptr;
};

CComPtr<CobpItemView> CreateRecordedView(PageClass page) {
    tree_fixture::RequestedPages().push_back(page);
    // The request is already in RequestedPages when this throws. An empty RefusedPage equals no
    // page class, so nothing is refused by default.
    if (tree_fixture::RefusedPage() == page)
        throw CHResultError(E_OUTOFMEMORY);
    return CComPtr<CobpItemView>(CreateItemView<CRecordedPage>());
}

CComPtr<IobChangeNotify> AdviseObserver(CMotionItemUI* item) {
    CComObject<CItemObserver>* observer = nullptr;
    if (FAILED(CComObject<CItemObserver>::CreateInstance(&observer)))
        throw CHResultError(E_OUTOFMEMORY);
    // CreateInstance leaves the reference count at zero; this pointer takes the first reference
    // before the site sees the observer.
    CComPtr<IobChangeNotify> held(observer);
    if (IobProviderSite* site = CItemObserver::Site())
        site->AdviseChanges(observer, GUID_NULL, OBCHANGE_MODIFIED | OBCHANGE_CREATED | OBCHANGE_REMOVED);
    // Set only after the advise, so a change delivered during that call finds a null item and is
    // dropped.
    observer->item = item;
    return held;
}

void DetachObserver(IobChangeNotify* observer) {
    // Cleared before unadvising, so a change arriving from here on no longer reaches the item. The
    // cast holds only for observers made by AdviseObserver.
    static_cast<CComObject<CItemObserver>*>(observer)->item = nullptr;
    if (IobProviderSite* site = CItemObserver::Site())
        site->UnadviseChanges(observer);
}

const bool kRegistered = [] {
    RegisterPageServices({
        .createPageView = CreateRecordedView,
        .adviseItemObserver = AdviseObserver,
        .detachItemObserver = DetachObserver,
    });
    return true;
}();

} // namespace

std::vector<PageClass>& tree_fixture::RequestedPages() {
    static std::vector<PageClass> pages;
    return pages;
}

std::optional<PageClass>& tree_fixture::RefusedPage() {
    static std::optional<PageClass> page;
    return page;
}
