// A window's longs (procedure, styles, id, user data, extra bytes), its text, its place among its
// relatives, the enabled state and the keyboard focus.
#include "user_state.h"

#include <algorithm>
#include <cstring>

namespace {

// Runs an operation on a window of any thread under the lock; the fallback when there is none.
template <class Result, class Operation> Result WithWindow(HWND hwnd, Result fallback, Operation operation) {
    std::lock_guard guard(user::Lock());
    std::shared_ptr<user::Window> window = user::WindowOf(hwnd);
    if (!window) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return fallback;
    }
    return operation(*window);
}

bool FitsExtraBytes(const user::Window& window, int index) {
    return index >= 0 && static_cast<size_t>(index) + sizeof(LONG) <= window.extraBytes.size();
}

// The siblings of a window: its parent's children, or every top-level window in handle order.
std::vector<HWND> SiblingsOf(const user::Window& window) {
    if (std::shared_ptr<user::Window> parent = user::WindowOf(window.parent))
        return parent->children;
    std::vector<HWND> topLevel;
    for (const std::shared_ptr<user::Window>& other : user::AllWindows())
        if (!other->parent && other->thread)
            topLevel.push_back(other->handle);
    return topLevel;
}

void CollectDescendants(HWND hwnd, std::vector<HWND>& out) {
    std::shared_ptr<user::Window> window = user::WindowOf(hwnd);
    if (!window)
        return;
    for (HWND child : window->children) {
        out.push_back(child);
        CollectDescendants(child, out);
    }
}

} // namespace

extern "C" LRESULT WINAPI CallWindowProcA(WNDPROC lpPrevWndFunc, HWND hWnd, UINT Msg, WPARAM wParam,
                                          LPARAM lParam) {
    return lpPrevWndFunc ? lpPrevWndFunc(hWnd, Msg, wParam, lParam) : 0;
}

extern "C" LONG WINAPI GetWindowLongA(HWND hWnd, int nIndex) {
    return WithWindow(hWnd, 0L, [&](user::Window& window) -> LONG {
        switch (nIndex) {
        case GWL_WNDPROC:
            return reinterpret_cast<LONG>(window.procedure);
        case GWL_HINSTANCE:
            return reinterpret_cast<LONG>(window.instance);
        case GWL_HWNDPARENT:
            return reinterpret_cast<LONG>(window.parent ? window.parent : window.owner);
        case GWL_ID:
            return static_cast<LONG>(window.id);
        case GWL_STYLE:
            return static_cast<LONG>(window.style);
        case GWL_EXSTYLE:
            return static_cast<LONG>(window.exStyle);
        case GWL_USERDATA:
            return window.userData;
        default:
            if (!FitsExtraBytes(window, nIndex)) {
                SetLastError(ERROR_INVALID_PARAMETER);
                return 0;
            }
            LONG value;
            std::memcpy(&value, window.extraBytes.data() + nIndex, sizeof value);
            return value;
        }
    });
}

// Answers the previous value. Setting GWL_WNDPROC subclasses the window: later messages go to the new
// procedure. Style changes take effect at once (a changed frame is announced by SetWindowPos with
// SWP_FRAMECHANGED, as on the platform).
extern "C" LONG WINAPI SetWindowLongA(HWND hWnd, int nIndex, LONG dwNewLong) {
    std::lock_guard guard(user::Lock());
    std::shared_ptr<user::Window> window = user::WindowOfThisThread(hWnd);
    if (!window)
        return 0;
    LONG previous = 0;
    switch (nIndex) {
    case GWL_WNDPROC:
        if (!dwNewLong) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
        previous = reinterpret_cast<LONG>(window->procedure);
        window->procedure = reinterpret_cast<WNDPROC>(dwNewLong);
        return previous;
    case GWL_HINSTANCE:
        previous = reinterpret_cast<LONG>(window->instance);
        window->instance = reinterpret_cast<HINSTANCE>(dwNewLong);
        return previous;
    case GWL_HWNDPARENT:
        previous = reinterpret_cast<LONG>(window->owner);
        window->owner = reinterpret_cast<HWND>(dwNewLong);
        return previous;
    case GWL_ID:
        previous = static_cast<LONG>(window->id);
        window->id = static_cast<UINT>(dwNewLong);
        return previous;
    case GWL_STYLE:
        previous = static_cast<LONG>(window->style);
        window->style = static_cast<DWORD>(dwNewLong);
        return previous;
    case GWL_EXSTYLE:
        previous = static_cast<LONG>(window->exStyle);
        window->exStyle = static_cast<DWORD>(dwNewLong);
        return previous;
    case GWL_USERDATA:
        previous = window->userData;
        window->userData = dwNewLong;
        return previous;
    default:
        if (!FitsExtraBytes(*window, nIndex)) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
        std::memcpy(&previous, window->extraBytes.data() + nIndex, sizeof previous);
        std::memcpy(window->extraBytes.data() + nIndex, &dwNewLong, sizeof dwNewLong);
        return previous;
    }
}

extern "C" DWORD WINAPI GetWindowThreadProcessId(HWND hWnd, LPDWORD lpdwProcessId) {
    return WithWindow(hWnd, 0UL, [&](user::Window& window) {
        if (lpdwProcessId)
            *lpdwProcessId = GetCurrentProcessId();
        return window.thread;
    });
}

// The text is the window procedure's: these send WM_SETTEXT, WM_GETTEXT and WM_GETTEXTLENGTH, which
// the default procedure answers from the window's own text.
extern "C" BOOL WINAPI SetWindowTextA(HWND hWnd, LPCSTR lpString) {
    return static_cast<BOOL>(SendMessageA(hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(lpString)));
}

extern "C" int WINAPI GetWindowTextA(HWND hWnd, LPSTR lpString, int nMaxCount) {
    if (!lpString || nMaxCount <= 0)
        return 0;
    lpString[0] = 0;
    return static_cast<int>(
        SendMessageA(hWnd, WM_GETTEXT, static_cast<WPARAM>(nMaxCount), reinterpret_cast<LPARAM>(lpString)));
}

extern "C" int WINAPI GetWindowTextLengthA(HWND hWnd) {
    return static_cast<int>(SendMessageA(hWnd, WM_GETTEXTLENGTH, 0, 0));
}

extern "C" HWND WINAPI GetWindow(HWND hWnd, UINT uCmd) {
    return WithWindow(hWnd, static_cast<HWND>(nullptr), [&](user::Window& window) -> HWND {
        if (uCmd == GW_CHILD)
            return window.children.empty() ? nullptr : window.children.front();
        if (uCmd == GW_OWNER)
            return window.owner;
        const std::vector<HWND> siblings = SiblingsOf(window);
        auto self = std::find(siblings.begin(), siblings.end(), hWnd);
        switch (uCmd) {
        case GW_HWNDFIRST:
            return siblings.front();
        case GW_HWNDLAST:
            return siblings.back();
        case GW_HWNDNEXT:
            return self + 1 == siblings.end() ? nullptr : *(self + 1);
        case GW_HWNDPREV:
            return self == siblings.begin() ? nullptr : *(self - 1);
        default:
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
    });
}

extern "C" HWND WINAPI GetTopWindow(HWND hWnd) {
    return GetWindow(hWnd, GW_CHILD);
}

// Every descendant, depth first in z-order, until the callback answers FALSE. Windows made or
// destroyed by the callback do not disturb the walk: it works on the list taken at the start.
extern "C" BOOL WINAPI EnumChildWindows(HWND hWndParent, WNDENUMPROC lpEnumFunc, LPARAM lParam) {
    std::vector<HWND> descendants;
    {
        std::lock_guard guard(user::Lock());
        CollectDescendants(hWndParent, descendants);
    }
    for (HWND child : descendants)
        if (IsWindow(child) && !lpEnumFunc(child, lParam))
            break;
    return TRUE;
}

extern "C" HWND WINAPI GetDlgItem(HWND hDlg, int nIDDlgItem) {
    return WithWindow(hDlg, static_cast<HWND>(nullptr), [&](user::Window& window) -> HWND {
        for (HWND child : window.children)
            if (std::shared_ptr<user::Window> c = user::WindowOf(child);
                c->id == static_cast<UINT>(nIDDlgItem))
                return child;
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    });
}

extern "C" int WINAPI GetDlgCtrlID(HWND hWnd) {
    return WithWindow(hWnd, 0, [](user::Window& window) { return static_cast<int>(window.id); });
}

// WM_ENABLE follows a change; answers whether the window was disabled before.
extern "C" BOOL WINAPI EnableWindow(HWND hWnd, BOOL bEnable) {
    bool wasDisabled;
    {
        std::lock_guard guard(user::Lock());
        std::shared_ptr<user::Window> window = user::WindowOfThisThread(hWnd);
        if (!window)
            return FALSE;
        wasDisabled = (window->style & WS_DISABLED) != 0;
        if (wasDisabled == !bEnable)
            return wasDisabled;
        window->style ^= WS_DISABLED;
    }
    SendMessageA(hWnd, WM_ENABLE, bEnable ? TRUE : FALSE, 0);
    return wasDisabled;
}

extern "C" BOOL WINAPI IsWindowEnabled(HWND hWnd) {
    return WithWindow(hWnd, FALSE,
                      [](user::Window& window) { return (window.style & WS_DISABLED) ? FALSE : TRUE; });
}

// The window losing the focus hears WM_KILLFOCUS (with the new one), then the new one WM_SETFOCUS (with
// the old one); its top-level window becomes the active window. Answers the previous focus window.
extern "C" HWND WINAPI SetFocus(HWND hWnd) {
    std::shared_ptr<user::Queue> queue = user::ThisThreadQueue();
    HWND previous;
    {
        std::lock_guard guard(user::Lock());
        if (hWnd && !user::WindowOfThisThread(hWnd))
            return nullptr;
        previous = queue->focus;
        if (previous == hWnd)
            return previous;
        queue->focus = hWnd;
    }
    if (previous && IsWindow(previous))
        SendMessageA(previous, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hWnd), 0);
    if (hWnd && IsWindow(hWnd)) {
        SetActiveWindow(hWnd);
        SendMessageA(hWnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
    }
    return previous;
}

extern "C" HWND WINAPI GetFocus() {
    std::shared_ptr<user::Queue> queue = user::ThisThreadQueue();
    std::lock_guard guard(user::Lock());
    return queue->focus;
}
