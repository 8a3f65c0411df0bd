// Calling window procedures: sent messages (at once, re-entrantly), dispatched queue messages, and
// the default procedure.
#include "user_state.h"

#include <algorithm>
#include <cstring>

namespace {

// The procedure of a window of the calling thread; null after setting the error. Messages to windows
// of other threads are not delivered here: every window lives on the thread that pumps it.
WNDPROC ProcedureOf(HWND hwnd) {
    // The lock ends with this function, so the procedure runs without it and can call functions
    // that take it.
    std::lock_guard guard(user::Lock());
    std::shared_ptr<user::Window> window = user::WindowOf(hwnd);
    if (!window) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    if (window->thread != GetCurrentThreadId()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    return window->procedure;
}

// Null text is stored as an empty string; a window that is gone is ignored.
void StoreText(HWND hwnd, LPCSTR text) {
    std::lock_guard guard(user::Lock());
    if (std::shared_ptr<user::Window> window = user::WindowOf(hwnd))
        window->text = text ? text : "";
}

LRESULT CopyText(HWND hwnd, WPARAM size, LPSTR buffer) {
    std::lock_guard guard(user::Lock());
    std::shared_ptr<user::Window> window = user::WindowOf(hwnd);
    if (!window || !buffer || size == 0)
        return 0;
    // The size includes the terminator: "Hello" with size 4 is copied as "Hel" and answers 3. Size
    // 0 is turned away above, as subtracting 1 would wrap around.
    const size_t length = std::min(window->text.size(), static_cast<size_t>(size) - 1);
    std::memcpy(buffer, window->text.data(), length);
    buffer[length] = 0;
    return static_cast<LRESULT>(length);
}

// The terminator is not counted, so a buffer for WM_GETTEXT needs one more byte.
LRESULT TextLength(HWND hwnd) {
    std::lock_guard guard(user::Lock());
    std::shared_ptr<user::Window> window = user::WindowOf(hwnd);
    return window ? static_cast<LRESULT>(window->text.size()) : 0;
}

// The window a child passes WM_MOUSEACTIVATE, WM_CONTEXTMENU and WM_HELP on to: its parent, or the
// owner of a top-level window.
HWND PassedOnTo(HWND hwnd, bool toOwner) {
    std::lock_guard guard(user::Lock());
    std::shared_ptr<user::Window> window = user::WindowOf(hwnd);
    if (!window)
        return nullptr;
    // Both the parent and WS_CHILD are required; a window with a parent but without the style is
    // treated like a top-level one.
    if (window->parent && (window->style & WS_CHILD))
        return window->parent;
    return toOwner ? window->owner : nullptr;
}

// Only the handle is fetched under the lock, so the filling happens outside it.
HBRUSH ClassBackground(HWND hwnd) {
    std::lock_guard guard(user::Lock());
    std::shared_ptr<user::Window> window = user::WindowOf(hwnd);
    return window ? window->windowClass->background : nullptr;
}

// Fills the client area with the class's background brush; answers whether there was one.
LRESULT EraseBackground(HWND hwnd, HDC hdc) {
    HBRUSH background = ClassBackground(hwnd);
    if (!background)
        return 0;
    RECT client;
    GetClientRect(hwnd, &client);
    FillRect(hdc, &client, background);
    return 1;
}

// WM_PRINT: the background, the client area and the visible children, each moved to its place.
void Print(HWND hwnd, HDC hdc, LPARAM flags) {
    if ((flags & PRF_CHECKVISIBLE) && !IsWindowVisible(hwnd))
        return;
    if (flags & PRF_ERASEBKGND)
        SendMessageA(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0);
    if (flags & PRF_CLIENT)
        SendMessageA(hwnd, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(hdc), flags);
    if (!(flags & PRF_CHILDREN))
        return;
    // Hidden children are skipped whatever the flags say. Each child gets WM_PRINT with the same
    // flags, so default handling goes down the whole tree.
    for (HWND child = GetWindow(hwnd, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (!IsWindowVisible(child))
            continue;
        RECT rect;
        GetWindowRect(child, &rect);
        // The rectangle is passed as two points, turning screen coordinates into the window's own.
        MapWindowPoints(nullptr, hwnd, reinterpret_cast<LPPOINT>(&rect), 2);
        // Saving and restoring keeps the offsets from adding up: after a child at 10, one at 30
        // would otherwise be drawn at 40.
        SaveDC(hdc);
        OffsetViewportOrgEx(hdc, rect.left, rect.top, nullptr);
        SendMessageA(child, WM_PRINT, reinterpret_cast<WPARAM>(hdc), flags);
        RestoreDC(hdc, -1);
    }
}

// Reached only through the default procedure, so a window that handles WM_WINDOWPOSCHANGED without
// passing it on gets no WM_SIZE or WM_MOVE from here.
void AnnouncePosition(HWND hwnd, const WINDOWPOS& position) {
    RECT client;
    GetClientRect(hwnd, &client);
    if (!(position.flags & SWP_NOCLIENTSIZE))
        SendMessageA(hwnd, WM_SIZE, SIZE_RESTORED, MAKELONG(client.right, client.bottom));
    if (!(position.flags & SWP_NOCLIENTMOVE))
        SendMessageA(hwnd, WM_MOVE, 0, MAKELONG(position.x, position.y));
}

LRESULT ContextMenuAfterRightButton(HWND hwnd, LPARAM lParam) {
    // The words are signed, since a point may lie left of or above the client area: 0xFFFF means
    // -1, not 65535.
    POINT point{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
    ClientToScreen(hwnd, &point);
    SendMessageA(hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), MAKELONG(point.x, point.y));
    return 0;
}

} // namespace

extern "C" LRESULT WINAPI SendMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    // The procedure is read anew for each message. Without one the answer is 0, which a procedure
    // may also give; only the last error tells the difference.
    WNDPROC procedure = ProcedureOf(hWnd);
    return procedure ? procedure(hWnd, Msg, wParam, lParam) : 0;
}

// A message for no window (a thread message) has nobody to go to.
extern "C" LRESULT WINAPI DispatchMessageA(const MSG* lpMsg) {
    if (!lpMsg->hwnd)
        return 0;
    return SendMessageA(lpMsg->hwnd, lpMsg->message, lpMsg->wParam, lpMsg->lParam);
}

extern "C" LRESULT WINAPI DefWindowProcA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    switch (Msg) {
    case WM_NCCREATE: {
        const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        // The title is stored here, so a procedure that keeps WM_NCCREATE to itself leaves the
        // window without it.
        if (create && create->lpszName && !IS_INTRESOURCE(create->lpszName))
            StoreText(hWnd, create->lpszName);
        // Zero would make CreateWindowExA remove the window again.
        return TRUE;
    }
    case WM_CLOSE:
        DestroyWindow(hWnd);
        return 0;
    case WM_SETTEXT:
        StoreText(hWnd, reinterpret_cast<LPCSTR>(lParam));
        return TRUE;
    case WM_GETTEXT:
        return CopyText(hWnd, wParam, reinterpret_cast<LPSTR>(lParam));
    case WM_GETTEXTLENGTH:
        return TextLength(hWnd);
    case WM_PAINT: {
        PAINTSTRUCT paint;
        BeginPaint(hWnd, &paint);
        EndPaint(hWnd, &paint);
        return 0;
    }
    case WM_ERASEBKGND:
        return EraseBackground(hWnd, reinterpret_cast<HDC>(wParam));
    case WM_PRINT:
        Print(hWnd, reinterpret_cast<HDC>(wParam), lParam);
        return 0;
    case WM_WINDOWPOSCHANGED:
        // The structure lives on the sender's stack and is valid only during the call.
        AnnouncePosition(hWnd, *reinterpret_cast<const WINDOWPOS*>(lParam));
        return 0;
    case WM_MOUSEACTIVATE:
        // The parent is asked first and a nonzero answer wins. Default handling repeats this at
        // each level up to the top-level window, which answers MA_ACTIVATE.
        if (HWND parent = PassedOnTo(hWnd, false))
            if (LRESULT answer = SendMessageA(parent, Msg, wParam, lParam))
                return answer;
        return MA_ACTIVATE;
    case WM_RBUTTONUP:
        return ContextMenuAfterRightButton(hWnd, lParam);
    case WM_CONTEXTMENU:
        // Climbs one parent at a time until a procedure does not pass it on. The parameters stay
        // unchanged, so wParam still names the window where it began.
        if (HWND parent = PassedOnTo(hWnd, false))
            SendMessageA(parent, Msg, wParam, lParam);
        return 0;
    case WM_HELP:
        // Unlike the two cases above, this one also crosses from a top-level window to its owner.
        if (HWND next = PassedOnTo(hWnd, true))
            SendMessageA(next, Msg, wParam, lParam);
        return 0;
    default:
        // For WM_CREATE this lets creation go on, since only -1 refuses it.
        return 0;
    }
}
