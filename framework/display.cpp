/*
 * Answers a page's calls with fixed results and touches no argument or state, so a page overrides
 * only what it needs.
 */
#include "framework/display.h"

HRESULT CobDisplay::CreateView(HWND, HWND*) {
    return E_FAIL;
}

HRESULT CobDisplay::DisplayNotifyA() {
    return S_OK;
}

HRESULT CobDisplay::ActivateHelpTopic() {
    return S_OK;
}

HRESULT CobDisplay::DisplayNotifyB() {
    return S_OK;
}

HRESULT CobDisplay::DisplayNotifyC() {
    return S_OK;
}

HRESULT CobDisplay::DisplayNotifyD() {
    return S_OK;
}

HRESULT CobDisplay::DisplayNotifyE() {
    return E_NOTIMPL;
}
