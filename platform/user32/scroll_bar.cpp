// The standard scroll bars of a window and scrolling its client area. Showing or hiding a bar changes
// the client area and announces it (WM_WINDOWPOSCHANGED, then WM_SIZE), so the window's size handler
// runs again inside the call that changed the bar. Setting a bar's position sends no scroll message:
// WM_HSCROLL and WM_VSCROLL come from the user working the bar.
#include "user_state.h"

#include <algorithm>

namespace {

DWORD StyleOf(int bar) {
    return bar == SB_HORZ ? WS_HSCROLL : WS_VSCROLL;
}

user::ScrollBar& BarOf(user::Window& window, int bar) {
    return bar == SB_HORZ ? window.horizontal : window.vertical;
}

// The position stays within the range, less the page.
int Clamped(const user::ScrollBar& bar, int position) {
    const int last = bar.maximum - std::max(static_cast<int>(bar.page) - 1, 0);
    return std::max(bar.minimum, std::min(position, std::max(last, bar.minimum)));
}

// A bar is needed while its page does not cover the whole range.
bool IsNeeded(const user::ScrollBar& bar) {
    return bar.maximum > bar.minimum && bar.page <= static_cast<UINT>(bar.maximum - bar.minimum);
}

struct Change {
    bool framed = false; // the bars shown changed
    RECT window{};
    RECT client{};
    int position = 0;
};

// Shows or hides bars by style. Call with the lock held.
bool SetBarsShown(user::Window& window, DWORD bars, bool show, Change& change) {
    const DWORD style = show ? window.style | bars : window.style & ~bars;
    if (style == window.style)
        return false;
    change.framed = true;
    change.window = window.rect;
    change.client = user::ClientRectOf(window);
    window.style = style;
    user::AddUpdate(window, nullptr, true);
    return true;
}

// Sends what a change of the bars brings: the new client area.
void Announce(HWND hwnd, const Change& change) {
    if (change.framed)
        user::NotifyPositionChanged(hwnd, change.window, change.client,
                                    SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
}

bool IsWindowBar(int bar) {
    return bar == SB_HORZ || bar == SB_VERT;
}

// Runs an operation on a bar of a window of any thread under the lock; fallback when there is none.
template <class Result, class Operation>
Result WithBar(HWND hwnd, int bar, Result fallback, Operation operation) {
    std::lock_guard guard(user::Lock());
    std::shared_ptr<user::Window> window = user::WindowOf(hwnd);
    if (!window || !IsWindowBar(bar)) {
        SetLastError(window ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
        return fallback;
    }
    return operation(BarOf(*window, bar));
}

// Offsets every child of the window; each hears WM_MOVE.
void MoveChildren(HWND hwnd, int dx, int dy) {
    std::vector<HWND> children;
    {
        std::lock_guard guard(user::Lock());
        if (std::shared_ptr<user::Window> window = user::WindowOf(hwnd))
            children = window->children;
    }
    for (HWND child : children) {
        RECT rect;
        GetWindowRect(child, &rect);
        MapWindowPoints(nullptr, hwnd, reinterpret_cast<LPPOINT>(&rect), 2);
        SetWindowPos(child, nullptr, rect.left + dx, rect.top + dy, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
    }
}

// The part of the scrolled area that the move leaves uncovered, as one rectangle.
RECT Uncovered(const RECT& area, int dx, int dy) {
    RECT uncovered = area;
    if (dy == 0 && dx > 0)
        uncovered.right = std::min(area.left + dx, area.right);
    else if (dy == 0 && dx < 0)
        uncovered.left = std::max(area.right + dx, area.left);
    else if (dx == 0 && dy > 0)
        uncovered.bottom = std::min(area.top + dy, area.bottom);
    else if (dx == 0 && dy < 0)
        uncovered.top = std::max(area.bottom + dy, area.top);
    else if (dx == 0 && dy == 0)
        uncovered = RECT{0, 0, 0, 0};
    return uncovered;
}

} // namespace

// A range or page that makes the bar needed shows it; one that makes it unneeded hides it (or, with
// SIF_DISABLENOSCROLL, leaves it shown). Answers the bar's position.
extern "C" int WINAPI SetScrollInfo(HWND hwnd, int nBar, LPCSCROLLINFO lpsi, BOOL) {
    Change change;
    {
        std::lock_guard guard(user::Lock());
        std::shared_ptr<user::Window> window = user::WindowOfThisThread(hwnd);
        if (!window || !lpsi || !IsWindowBar(nBar)) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
        user::ScrollBar& bar = BarOf(*window, nBar);
        if (lpsi->fMask & SIF_RANGE) {
            bar.minimum = lpsi->nMin;
            bar.maximum = std::max(lpsi->nMin, lpsi->nMax);
        }
        if (lpsi->fMask & SIF_PAGE)
            bar.page = std::min(lpsi->nPage, static_cast<UINT>(bar.maximum - bar.minimum + 1));
        if (lpsi->fMask & SIF_POS)
            bar.position = lpsi->nPos;
        bar.position = Clamped(bar, bar.position);
        if (lpsi->fMask & (SIF_RANGE | SIF_PAGE)) {
            const bool needed = IsNeeded(bar);
            if (needed || !(lpsi->fMask & SIF_DISABLENOSCROLL))
                SetBarsShown(*window, StyleOf(nBar), needed, change);
        }
        change.position = bar.position;
    }
    Announce(hwnd, change);
    return change.position;
}

extern "C" BOOL WINAPI GetScrollInfo(HWND hwnd, int nBar, LPSCROLLINFO lpsi) {
    return WithBar(hwnd, nBar, FALSE, [&](user::ScrollBar& bar) {
        if (!lpsi)
            return FALSE;
        if (lpsi->fMask & SIF_RANGE) {
            lpsi->nMin = bar.minimum;
            lpsi->nMax = bar.maximum;
        }
        if (lpsi->fMask & SIF_PAGE)
            lpsi->nPage = bar.page;
        if (lpsi->fMask & SIF_POS)
            lpsi->nPos = bar.position;
        if (lpsi->fMask & SIF_TRACKPOS)
            lpsi->nTrackPos = bar.trackPosition;
        return TRUE;
    });
}

// Answers the previous position.
extern "C" int WINAPI SetScrollPos(HWND hWnd, int nBar, int nPos, BOOL bRedraw) {
    const int previous = GetScrollPos(hWnd, nBar);
    SCROLLINFO info{sizeof info, SIF_POS, 0, 0, 0, nPos, 0};
    SetScrollInfo(hWnd, nBar, &info, bRedraw);
    return previous;
}

extern "C" int WINAPI GetScrollPos(HWND hWnd, int nBar) {
    return WithBar(hWnd, nBar, 0, [](user::ScrollBar& bar) { return bar.position; });
}

extern "C" BOOL WINAPI SetScrollRange(HWND hWnd, int nBar, int nMinPos, int nMaxPos, BOOL bRedraw) {
    SCROLLINFO info{sizeof info, SIF_RANGE, nMinPos, nMaxPos, 0, 0, 0};
    return IsWindow(hWnd) && IsWindowBar(nBar) && (SetScrollInfo(hWnd, nBar, &info, bRedraw), TRUE);
}

extern "C" BOOL WINAPI GetScrollRange(HWND hWnd, int nBar, LPINT lpMinPos, LPINT lpMaxPos) {
    return WithBar(hWnd, nBar, FALSE, [&](user::ScrollBar& bar) {
        *lpMinPos = bar.minimum;
        *lpMaxPos = bar.maximum;
        return TRUE;
    });
}

extern "C" BOOL WINAPI ShowScrollBar(HWND hWnd, int wBar, BOOL bShow) {
    if (wBar != SB_HORZ && wBar != SB_VERT && wBar != SB_BOTH) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    Change change;
    {
        std::lock_guard guard(user::Lock());
        std::shared_ptr<user::Window> window = user::WindowOfThisThread(hWnd);
        if (!window)
            return FALSE;
        const DWORD bars = wBar == SB_BOTH ? WS_HSCROLL | WS_VSCROLL : StyleOf(wBar);
        SetBarsShown(*window, bars, bShow != FALSE, change);
    }
    Announce(hWnd, change);
    return TRUE;
}

// Moves the pixels of the scrolled area (the client area without one) by (dx, dy) within the clip
// rectangle, and reports (SW_INVALIDATE: marks for painting) what the move uncovered. With
// SW_SCROLLCHILDREN the children move along.
extern "C" int WINAPI ScrollWindowEx(HWND hWnd, int dx, int dy, const RECT* prcScroll, const RECT* prcClip,
                                     HRGN, LPRECT prcUpdate, UINT flags) {
    RECT client;
    if (!GetClientRect(hWnd, &client))
        return ERROR;
    RECT area = client;
    if (prcScroll)
        IntersectRect(&area, prcScroll, &client);
    RECT clip = client;
    if (prcClip)
        IntersectRect(&clip, prcClip, &client);
    if (HDC dc = GetDC(hWnd)) {
        HRGN region = CreateRectRgnIndirect(&clip);
        SelectClipRgn(dc, region);
        DeleteObject(region);
        BitBlt(dc, area.left + dx, area.top + dy, area.right - area.left, area.bottom - area.top, dc,
               area.left, area.top, SRCCOPY);
        ReleaseDC(hWnd, dc);
    }
    RECT uncovered = Uncovered(area, dx, dy);
    IntersectRect(&uncovered, &uncovered, &clip);
    if (prcUpdate)
        *prcUpdate = uncovered;
    if (flags & SW_INVALIDATE)
        InvalidateRect(hWnd, &uncovered, (flags & SW_ERASE) != 0);
    if (flags & SW_SCROLLCHILDREN)
        MoveChildren(hWnd, dx, dy);
    return IsRectEmpty(&uncovered) ? NULLREGION : SIMPLEREGION;
}

// Without a scroll rectangle the children move along.
extern "C" BOOL WINAPI ScrollWindow(HWND hWnd, int XAmount, int YAmount, const RECT* lpRect,
                                    const RECT* lpClipRect) {
    return ScrollWindowEx(hWnd, XAmount, YAmount, lpRect, lpClipRect, nullptr, nullptr,
                          SW_INVALIDATE | SW_ERASE | (lpRect ? 0 : SW_SCROLLCHILDREN)) != ERROR;
}
