/*
 * Turns the fixed entry points into calls of virtual operations, so that a page changes its
 * behaviour in the operation and leaves the entry point alone. Each fill hands its operation a
 * fresh local counter, so numbering in one fill never carries over into the next. The two
 * command-state calls have no operation behind them and answer directly.
 */
#include "framework/display_tearoff.h"

STDMETHODIMP CobItemUITearoff::FillMenu(DWORD flags, IobEntryList* list) {
    DWORD counter = 0;
    return BuildMenu(flags, list, &counter);
}

STDMETHODIMP CobItemUITearoff::FillPopupMenu(DWORD flags, IobEntryList* list) {
    DWORD counter = 0;
    return BuildPopupMenu(flags, list, &counter);
}

STDMETHODIMP CobItemUITearoff::FillToolbar(DWORD flags, IobEntryList* list) {
    DWORD counter = 0;
    return BuildToolbar(flags, list, &counter);
}

STDMETHODIMP CobItemUITearoff::ExecCommand(OBCOMMANDKEY key) {
    return Exec(key);
}

STDMETHODIMP CobItemUITearoff::QueryCommandStatus(OBCOMMANDSTATUS* status) {
    return QueryStatus(status);
}

// Leaves the state unwritten, so a caller must not read it after S_FALSE.
STDMETHODIMP CobItemUITearoff::GetCommandState(OBCOMMANDKEY, DWORD*) {
    return S_FALSE;
}

STDMETHODIMP CobItemUITearoff::SetCommandState(OBCOMMANDKEY, DWORD, DWORD*) {
    return S_FALSE;
}

STDMETHODIMP CobItemUITearoff::TearoffMethodA(DWORD_PTR argument) {
    return TearoffHookA(argument);
}

STDMETHODIMP CobItemUITearoff::TearoffMethodB(DWORD_PTR argument) {
    return TearoffHookB(argument);
}

STDMETHODIMP CobItemUITearoff::FillAuxiliary(DWORD flags, IobEntryList* list) {
    DWORD counter = 0;
    BuildAuxiliary(flags, list, &counter);
    return S_OK;
}

// S_FALSE passes SUCCEEDED, so a caller has to compare with S_OK to learn that nothing was added.
HRESULT CobItemUITearoff::BuildMenu(DWORD, IobEntryList*, DWORD*) {
    return S_FALSE;
}

HRESULT CobItemUITearoff::BuildPopupMenu(DWORD, IobEntryList*, DWORD*) {
    return S_FALSE;
}

HRESULT CobItemUITearoff::BuildToolbar(DWORD, IobEntryList*, DWORD*) {
    return S_FALSE;
}

HRESULT CobItemUITearoff::Exec(OBCOMMANDKEY) {
    return S_FALSE;
}

HRESULT CobItemUITearoff::QueryStatus(OBCOMMANDSTATUS*) {
    return S_FALSE;
}

HRESULT CobItemUITearoff::BuildAuxiliary(DWORD, IobEntryList*, DWORD*) {
    return S_FALSE;
}

HRESULT CobItemUITearoff::TearoffHookB(DWORD_PTR) {
    return S_FALSE;
}

HRESULT CobItemUITearoff::TearoffHookA(DWORD_PTR) {
    return S_FALSE;
}
