/*
 * Each Fill operation hands its virtual Build counterpart a new counter, so no count carries over
 * between calls. The Build defaults add nothing, which lets a derived class override just those it
 * has entries for.
 */
#include "framework/item_ui_simple.h"

STDMETHODIMP CobItemUISimple::FillMenu(DWORD flags, IobEntryList* list) {
    DWORD counter = 0;
    return BuildMenu(flags, list, &counter);
}

STDMETHODIMP CobItemUISimple::FillPopupMenu(DWORD flags, IobEntryList* list) {
    DWORD counter = 0;
    return BuildPopupMenu(flags, list, &counter);
}

STDMETHODIMP CobItemUISimple::FillToolbar(DWORD flags, IobEntryList* list) {
    DWORD counter = 0;
    return BuildToolbar(flags, list, &counter);
}

HRESULT CobItemUISimple::BuildMenu(DWORD, IobEntryList*, DWORD*) {
    return S_FALSE;
}

HRESULT CobItemUISimple::BuildPopupMenu(DWORD, IobEntryList*, DWORD*) {
    return S_FALSE;
}

HRESULT CobItemUISimple::BuildToolbar(DWORD, IobEntryList*, DWORD*) {
    return S_FALSE;
}
