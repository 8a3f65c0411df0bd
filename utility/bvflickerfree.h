// A window that takes over an existing control and paints it without flicker: each WM_PAINT asks the
// control to draw its client area into an off-screen bitmap of the thread's paint cache, which is then
// copied to the screen with one transfer.
#pragma once

#include "utility/bvpaintcache.h"

#include <atlwin.h>

typedef CWinTraits<WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0> CbvFlickerFreeTraits;

class CbvFlickerFreeWnd : public CWindowImpl<CbvFlickerFreeWnd, CWindow, CbvFlickerFreeTraits> {
public:
    CbvFlickerFreeWnd() : m_backgroundColor(::GetSysColor(COLOR_BTNFACE)) {}

    void SetBackgroundColor(int systemColorIndex) { m_backgroundColor = ::GetSysColor(systemColorIndex); }
    void SetBackgroundRGB(COLORREF color) { m_backgroundColor = color; }

    BEGIN_MSG_MAP(CbvFlickerFreeWnd)
    MESSAGE_HANDLER(WM_PAINT, OnPaint)
    MESSAGE_HANDLER(WM_ERASEBKGND, OnEraseBkgnd)
    MESSAGE_HANDLER(WM_DESTROY, OnDestroy)
    END_MSG_MAP()

    LRESULT OnPaint(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnEraseBkgnd(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled);
    LRESULT OnDestroy(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled);

private:
    COLORREF m_backgroundColor;
};
