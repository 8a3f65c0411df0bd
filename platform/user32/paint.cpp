// Invalidation and painting: update rectangles, WM_PAINT (queued and immediate), BeginPaint with the
// background erase, and the device contexts of windows.
#include "user_state.h"

#include <standin/gdi32.h>

namespace {

bool IsEmptyRect(const RECT& rect) {
    return rect.right <= rect.left || rect.bottom <= rect.top;
}

// Where the window's client area (or whole window) lies on its root's surface, and the part of it that
// its ancestors' client areas leave visible, in the window's own coordinates. Call with the lock held.
struct Placement {
    HBITMAP surface = nullptr;
    POINT origin{0, 0};
    RECT visible{0, 0, 0, 0};
};

Placement PlacementOf(const user::Window& window, bool wholeWindow) {
    std::shared_ptr<user::Window> root = user::RootOf(window);
    Placement placement;
    if (!root)
        return placement;
    placement.surface = root->surface;
    const POINT origin = user::ScreenOrigin(window);
    const POINT rootOrigin = user::ScreenOrigin(*root);
    placement.origin = POINT{origin.x - rootOrigin.x, origin.y - rootOrigin.y};
    if (!user::IsShown(window))
        return placement;
    RECT visible =
        wholeWindow ? RECT{0, 0, window.rect.right - window.rect.left, window.rect.bottom - window.rect.top}
                    : user::ClientRectOf(window);
    for (std::shared_ptr<user::Window> ancestor = user::WindowOf(window.parent); ancestor;
         ancestor = user::WindowOf(ancestor->parent)) {
        const POINT ancestorOrigin = user::ScreenOrigin(*ancestor);
        RECT client = user::ClientRectOf(*ancestor);
        OffsetRect(&client, ancestorOrigin.x - origin.x, ancestorOrigin.y - origin.y);
        IntersectRect(&visible, &visible, &client);
    }
    placement.visible = visible;
    return placement;
}

HDC DeviceContextOf(HWND hwnd, bool wholeWindow, const RECT* limit) {
    Placement placement;
    {
        std::lock_guard guard(user::Lock());
        std::shared_ptr<user::Window> window = user::WindowOf(hwnd);
        if (!window) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return nullptr;
        }
        placement = PlacementOf(*window, wholeWindow);
    }
    if (limit)
        IntersectRect(&placement.visible, &placement.visible, limit);
    return standin::CreateDeviceDC(placement.surface, placement.origin, placement.visible);
}

// Runs an operation on a window of the calling thread under the lock; FALSE when there is none.
template <class Operation> BOOL WithWindow(HWND hwnd, Operation operation) {
    std::lock_guard guard(user::Lock());
    std::shared_ptr<user::Window> window = user::WindowOfThisThread(hwnd);
    if (!window)
        return FALSE;
    operation(*window);
    return TRUE;
}

void Validate(user::Window& window, const RECT* rect) {
    if (rect)
        SubtractRect(&window.update, &window.update, rect);
    else
        window.update = RECT{0, 0, 0, 0};
    if (IsEmptyRect(window.update)) {
        window.update = RECT{0, 0, 0, 0};
        window.erase = false;
    }
}

void ForEachDescendant(user::Window& window, void (*operation)(user::Window&, const RECT*, bool), bool flag) {
    for (HWND child : window.children)
        if (std::shared_ptr<user::Window> c = user::WindowOf(child)) {
            operation(*c, nullptr, flag);
            ForEachDescendant(*c, operation, flag);
        }
}

} // namespace

namespace user {

void AddUpdate(Window& window, const RECT* rect, bool erase) {
    const RECT client = ClientRectOf(window);
    RECT added = client;
    if (rect)
        IntersectRect(&added, rect, &client);
    if (IsEmptyRect(added))
        return;
    if (IsEmptyRect(window.update))
        window.update = added;
    else
        UnionRect(&window.update, &window.update, &added);
    window.erase = window.erase || erase;
    if (std::shared_ptr<Queue> queue = QueueOfThread(window.thread))
        queue->arrived |= QS_PAINT;
}

HWND WindowToPaint(DWORD thread, HWND wanted) {
    for (const std::shared_ptr<Window>& window : AllWindows())
        if (window->thread == thread && (!wanted || window->handle == wanted) && !window->destroying &&
            !IsEmptyRect(window->update) && IsShown(*window))
            return window->handle;
    return nullptr;
}

} // namespace user

extern "C" BOOL WINAPI InvalidateRect(HWND hWnd, const RECT* lpRect, BOOL bErase) {
    return WithWindow(hWnd, [&](user::Window& window) { user::AddUpdate(window, lpRect, bErase != FALSE); });
}

// The update area is kept as one rectangle: validating a part of it leaves the rectangle around the
// rest.
extern "C" BOOL WINAPI ValidateRect(HWND hWnd, const RECT* lpRect) {
    return WithWindow(hWnd, [&](user::Window& window) { Validate(window, lpRect); });
}

extern "C" BOOL WINAPI GetUpdateRect(HWND hWnd, LPRECT lpRect, BOOL) {
    bool needsPaint = false;
    WithWindow(hWnd, [&](user::Window& window) {
        needsPaint = !IsEmptyRect(window.update);
        if (lpRect)
            *lpRect = window.update;
    });
    return needsPaint;
}

// Paints at once (WM_PAINT) when the window is visible and something of it needs painting.
extern "C" BOOL WINAPI UpdateWindow(HWND hWnd) {
    bool needsPaint = false;
    if (!WithWindow(hWnd, [&](user::Window& window) {
            needsPaint = !IsEmptyRect(window.update) && user::IsShown(window);
        }))
        return FALSE;
    if (needsPaint)
        SendMessageA(hWnd, WM_PAINT, 0, 0);
    return TRUE;
}

extern "C" BOOL WINAPI RedrawWindow(HWND hWnd, const RECT* lprcUpdate, HRGN, UINT flags) {
    if (!WithWindow(hWnd, [&](user::Window& window) {
            const bool erase = (flags & RDW_ERASE) && !(flags & RDW_NOERASE);
            if (flags & RDW_INVALIDATE) {
                user::AddUpdate(window, lprcUpdate, erase);
                if (flags & RDW_ALLCHILDREN)
                    ForEachDescendant(window, user::AddUpdate, erase);
            }
            if (flags & RDW_VALIDATE) {
                Validate(window, lprcUpdate);
                if (flags & RDW_ALLCHILDREN)
                    ForEachDescendant(
                        window, [](user::Window& w, const RECT*, bool) { Validate(w, nullptr); }, false);
            }
        }))
        return FALSE;
    if (flags & RDW_UPDATENOW)
        UpdateWindow(hWnd);
    return TRUE;
}

// The paint DC draws only inside the update rectangle (its clip box), which BeginPaint validates; a
// pending erase sends WM_ERASEBKGND with the paint DC first, and fErase tells whether nobody erased.
extern "C" HDC WINAPI BeginPaint(HWND hWnd, LPPAINTSTRUCT lpPaint) {
    RECT update;
    bool erase = false;
    if (!lpPaint || !WithWindow(hWnd, [&](user::Window& window) {
            update = window.update;
            erase = window.erase;
            Validate(window, nullptr);
        }))
        return nullptr;
    *lpPaint = PAINTSTRUCT{};
    lpPaint->rcPaint = update;
    lpPaint->hdc = DeviceContextOf(hWnd, false, &update);
    lpPaint->fErase = erase && !SendMessageA(hWnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(lpPaint->hdc), 0);
    return lpPaint->hdc;
}

extern "C" BOOL WINAPI EndPaint(HWND, const PAINTSTRUCT* lpPaint) {
    return lpPaint && DeleteDC(lpPaint->hdc);
}

// The client area's DC; no window gives the screen's.
extern "C" HDC WINAPI GetDC(HWND hWnd) {
    return DeviceContextOf(hWnd ? hWnd : GetDesktopWindow(), false, nullptr);
}

// The DC of the whole window, scroll bars included.
extern "C" HDC WINAPI GetWindowDC(HWND hWnd) {
    return DeviceContextOf(hWnd ? hWnd : GetDesktopWindow(), true, nullptr);
}

extern "C" int WINAPI ReleaseDC(HWND, HDC hDC) {
    return DeleteDC(hDC) ? 1 : 0;
}

// A brush handle of COLOR_ index + 1 stands for the system colour's brush.
extern "C" int WINAPI FillRect(HDC hDC, const RECT* lprc, HBRUSH hbr) {
    const ULONG_PTR value = reinterpret_cast<ULONG_PTR>(hbr);
    if (value > 0 && value <= COLOR_INFOBK + 1)
        hbr = GetSysColorBrush(static_cast<int>(value - 1));
    if (!lprc || !hbr)
        return 0;
    HGDIOBJ previous = SelectObject(hDC, hbr);
    if (!previous)
        return 0;
    const BOOL filled =
        PatBlt(hDC, lprc->left, lprc->top, lprc->right - lprc->left, lprc->bottom - lprc->top, PATCOPY);
    SelectObject(hDC, previous);
    return filled;
}
