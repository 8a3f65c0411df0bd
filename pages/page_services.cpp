/*
 * Fills the table of functions through which the tree's items create page views and manage their
 * change observers. The observer passed to detachItemObserver has to be one that
 * adviseItemObserver returned, because DetachObserver casts it back unchecked.
 */
#include "pages/page_services.h"

#include "pages/motion_observer.h"
#include "pages/page_views.h"
#include "utility/hresult_error.h"

namespace {

CComPtr<CobpItemView> CreateView(PageClass page) {
    switch (page) {
// Each listed page becomes one case label, so its name must also be a PageClass enumerator; a page
// class outside the list yields null.
#define BV_PAGE_VIEW_CASE(Page)                                                                              \
    case PageClass::Page:                                                                                    \
        return CComPtr<CobpItemView>(CreateItemView<Page>());
        BV_PAGE_VIEWS(BV_PAGE_VIEW_CASE)
#undef BV_PAGE_VIEW_CASE
    default:
        return nullptr;
    }
}

CComPtr<IobChangeNotify> AdviseObserver(CMotionItemUI* item) {
    CComObject<CMotionOmbrioObserver>* created = nullptr;
    const HRESULT hr = CComObject<CMotionOmbrioObserver>::CreateInstance(&created);
    if (FAILED(hr) || !created)
        throw CHResultError(FAILED(hr) ? hr : E_OUTOFMEMORY);
    // CreateInstance leaves the reference count at zero; this pointer takes the first reference.
    CComPtr<CComObject<CMotionOmbrioObserver>> observer(created);
    observer->Advise();
    observer->SetItem(item);
    return CComPtr<IobChangeNotify>(observer);
}

void DetachObserver(IobChangeNotify* observer) {
    static_cast<CMotionOmbrioObserver*>(observer)->Detach();
}

constexpr PageServices kPageServices{
    .createPageView = CreateView,
    .adviseItemObserver = AdviseObserver,
    .detachItemObserver = DetachObserver,
};

} // namespace

const PageServices& PagesOfTheModule() {
    return kPageServices;
}
