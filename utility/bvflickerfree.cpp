#include "utility/bvflickerfree.h"

// The message that asks a window to draw itself into a given DC: with PRF_CLIENT its default handling
// draws the client area (WM_PRINTCLIENT).
namespace {
constexpr UINT printMessage = WM_PRINT;
}

// The brush goes before the paint DC ends the paint.
LRESULT CbvFlickerFreeWnd::OnPaint(UINT, WPARAM, LPARAM, BOOL&) {
    CbvPaintCache& cache = bvPaintCacheRegistry.GetThreadCache();
    CbvPaintDC paintDC(m_hWnd);
    CbvRect client;
    GetClientRect(&client);
    CbvMemoryDC& memoryDC = cache.GetBackBuffer(m_hWnd, paintDC);
    CbvBrush brush(m_backgroundColor);
    ::FillRect(memoryDC.GetHandle(), &client, brush);
    SendMessage(printMessage, reinterpret_cast<WPARAM>(memoryDC.GetHandle()), PRF_CLIENT);
    cache.ReleaseBackBuffer();
    return 0;
}

// Nothing is erased: every paint fills the background itself.
LRESULT CbvFlickerFreeWnd::OnEraseBkgnd(UINT, WPARAM, LPARAM, BOOL&) {
    return 0;
}

// The control's own procedure sees WM_DESTROY as well.
LRESULT CbvFlickerFreeWnd::OnDestroy(UINT, WPARAM, LPARAM, BOOL& handled) {
    bvPaintCacheRegistry.GetThreadCache().RemoveWindow(m_hWnd);
    handled = FALSE;
    return 0;
}
