#include "pages/page_services.h"

#include "pages/motion_observer.h"
#include "pages/page_views.h"
#include "utility/hresult_error.h"

namespace {

CobpItemView* CreateView(PageClass page) {
    switch (page) {
#define BV_PAGE_VIEW_CASE(Page)                                                                              \
    case PageClass::Page:                                                                                    \
        return CreateItemView<Page>();
        BV_PAGE_VIEWS(BV_PAGE_VIEW_CASE)
#undef BV_PAGE_VIEW_CASE
    default:
        return nullptr;
    }
}

IobChangeNotify* AdviseObserver(CMotionItemUI* item) {
    CComObject<CMotionOmbrioObserver>* observer = nullptr;
    const HRESULT hr = CComObject<CMotionOmbrioObserver>::CreateInstance(&observer);
    if (FAILED(hr) || !observer)
        throw CHResultError(FAILED(hr) ? hr : E_OUTOFMEMORY);
    observer->AddRef();
    observer->Advise();
    observer->SetItem(item);
    return observer;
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
