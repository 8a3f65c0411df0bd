/*
 * Holds one table of function pointers, all null until a registration replaces the whole table,
 * and forwards each call through it; a null pointer gives a null result or no action.
 */
#include "tree/page_services.h"

namespace {

PageServices registered{};

} // namespace

void RegisterPageServices(const PageServices& services) {
    registered = services;
}

CComPtr<CobpItemView> CreatePageView(PageClass page) {
    return registered.createPageView ? registered.createPageView(page) : nullptr;
}

CComPtr<IobChangeNotify> AdviseItemObserver(CMotionItemUI* item) {
    return registered.adviseItemObserver ? registered.adviseItemObserver(item) : nullptr;
}

void DetachItemObserver(IobChangeNotify* observer) {
    if (registered.detachItemObserver)
        registered.detachItemObserver(observer);
}
