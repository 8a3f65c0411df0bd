/*
 * Fills a menu, context menu, toolbar or status bar through one shared template. Each Fill method
 * hands it two lambdas: one calls the object's virtual build operation, the other calls the same
 * Fill method on a route. The owner's entries are therefore added before those of the extension
 * handlers.
 */
#include "framework/command_fill.h"

namespace {

template <class I, class Build, class FillRoute>
HRESULT FillWithRoutes(const CobRouter<I>& router, DWORD flags, IobEntryList* list, Build build,
                       FillRoute fillRoute) {
    if (!list)
        return E_POINTER;
    // One counter serves the whole build, so top-level entries made with it at the same position
    // get consecutive places: position plus 0, then plus 1. The routes are not given it.
    DWORD counter = 0;
    build(flags, list, &counter);
    for (I* route : router.Routes())
        fillRoute(route, flags | OBFILL_ROUTED, list);
    return S_OK;
}

} // namespace

STDMETHODIMP CobMenu::FillMenu(DWORD flags, IobEntryList* list) {
    return FillWithRoutes(
        *this, flags, list, [this](DWORD f, IobEntryList* l, DWORD* c) { return BuildMenu(f, l, c); },
        [](IobMenu* route, DWORD f, IobEntryList* l) { return route->FillMenu(f, l); });
}

// The default adds nothing. Its S_FALSE is dropped by FillWithRoutes, which goes on to the routes.
HRESULT CobMenu::BuildMenu(DWORD, IobEntryList*, DWORD*) {
    return S_FALSE;
}

STDMETHODIMP CobPopupMenu::FillPopupMenu(DWORD flags, IobEntryList* list) {
    return FillWithRoutes(
        *this, flags, list, [this](DWORD f, IobEntryList* l, DWORD* c) { return BuildPopupMenu(f, l, c); },
        [](IobPopupMenu* route, DWORD f, IobEntryList* l) { return route->FillPopupMenu(f, l); });
}

HRESULT CobPopupMenu::BuildPopupMenu(DWORD, IobEntryList*, DWORD*) {
    return S_FALSE;
}

STDMETHODIMP CobToolbar::FillToolbar(DWORD flags, IobEntryList* list) {
    return FillWithRoutes(
        *this, flags, list, [this](DWORD f, IobEntryList* l, DWORD* c) { return BuildToolbar(f, l, c); },
        [](IobToolbar* route, DWORD f, IobEntryList* l) { return route->FillToolbar(f, l); });
}

HRESULT CobToolbar::BuildToolbar(DWORD, IobEntryList*, DWORD*) {
    return S_FALSE;
}

STDMETHODIMP CobStatusbar::FillStatusbar(DWORD flags, IobEntryList* list) {
    return FillWithRoutes(
        *this, flags, list, [this](DWORD f, IobEntryList* l, DWORD* c) { return BuildStatusbar(f, l, c); },
        [](IobStatusbar* route, DWORD f, IobEntryList* l) { return route->FillStatusbar(f, l); });
}

HRESULT CobStatusbar::BuildStatusbar(DWORD, IobEntryList*, DWORD*) {
    return S_FALSE;
}
