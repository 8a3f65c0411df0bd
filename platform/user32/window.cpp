// Windows: creation and destruction, parents, owners and children, and the thread's active window.
#include "user_state.h"

#include <algorithm>

namespace {

struct WindowTable {
    std::map<ULONG_PTR, std::shared_ptr<user::Window>> windows;
    ULONG_PTR next = 0x10000;
};

// Never destroyed: windows may outlive the process's static objects.
WindowTable& Table() {
    static auto* table = new WindowTable;
    return *table;
}

HWND NewHandle() {
    return reinterpret_cast<HWND>(Table().next += 4);
}

bool IsChildWindow(const user::Window& window) {
    return (window.style & WS_CHILD) != 0;
}

// The top-level window that a window is, or is a child (or grandchild...) of. Call with the lock held.
HWND TopLevelOf(HWND hwnd) {
    std::shared_ptr<user::Window> window = user::WindowOf(hwnd);
    while (window && IsChildWindow(*window))
        window = user::WindowOf(window->parent);
    return window ? window->handle : nullptr;
}

// The window of the calling thread, or null after setting the error.
std::shared_ptr<user::Window> WindowOfThisThread(HWND hwnd) {
    std::shared_ptr<user::Window> window = user::WindowOf(hwnd);
    if (!window)
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    else if (window->thread != GetCurrentThreadId()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    return window;
}

// Adds the window to the table under its parent or owner; null after setting the error.
HWND Insert(const std::shared_ptr<user::WindowClass>& windowClass, DWORD style, DWORD exStyle, HWND parent) {
    const bool child = (style & WS_CHILD) != 0;
    if (child && !parent) {
        SetLastError(ERROR_TLW_WITH_WSCHILD);
        return nullptr;
    }
    std::shared_ptr<user::Window> parentWindow = parent ? WindowOfThisThread(parent) : nullptr;
    if (parent && !parentWindow)
        return nullptr;
    auto window = std::make_shared<user::Window>(user::Window{NewHandle(),
                                                              windowClass,
                                                              windowClass->procedure,
                                                              style,
                                                              exStyle,
                                                              child ? parent : nullptr,
                                                              child ? nullptr : TopLevelOf(parent),
                                                              {},
                                                              GetCurrentThreadId()});
    if (child)
        parentWindow->children.push_back(window->handle);
    Table().windows.emplace(reinterpret_cast<ULONG_PTR>(window->handle), window);
    return window->handle;
}

// Sends the last message and takes the window out of the table, its parent and the active window.
void Remove(HWND hwnd, const std::shared_ptr<user::Queue>& queue) {
    {
        std::lock_guard guard(user::Lock());
        user::WindowOf(hwnd)->destroying = true;
    }
    SendMessageA(hwnd, WM_NCDESTROY, 0, 0);
    std::lock_guard guard(user::Lock());
    std::shared_ptr<user::Window> window = user::WindowOf(hwnd);
    if (std::shared_ptr<user::Window> parent = user::WindowOf(window->parent))
        std::erase(parent->children, hwnd);
    if (queue->active == hwnd)
        queue->active = nullptr;
    Table().windows.erase(reinterpret_cast<ULONG_PTR>(hwnd));
}

} // namespace

namespace user {
std::shared_ptr<Window> WindowOf(HWND hwnd) {
    auto it = Table().windows.find(reinterpret_cast<ULONG_PTR>(hwnd));
    return it == Table().windows.end() ? nullptr : it->second;
}
} // namespace user

extern "C" HWND WINAPI CreateWindowExA(DWORD dwExStyle, LPCSTR lpClassName, LPCSTR lpWindowName,
                                       DWORD dwStyle, int X, int Y, int nWidth, int nHeight, HWND hWndParent,
                                       HMENU hMenu, HINSTANCE hInstance, LPVOID lpParam) {
    user::ThisThreadQueue();
    HWND hwnd;
    {
        std::lock_guard guard(user::Lock());
        std::shared_ptr<user::WindowClass> windowClass = user::ClassNamed(lpClassName);
        if (!windowClass) {
            SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
            return nullptr;
        }
        hwnd = Insert(windowClass, dwStyle, dwExStyle, hWndParent);
        if (!hwnd)
            return nullptr;
    }
    CREATESTRUCTA create{
        lpParam,      hInstance,   hMenu,    hWndParent, nHeight, nWidth, Y, X, static_cast<LONG>(dwStyle),
        lpWindowName, lpClassName, dwExStyle};
    const LPARAM createParam = reinterpret_cast<LPARAM>(&create);
    if (!SendMessageA(hwnd, WM_NCCREATE, 0, createParam)) {
        Remove(hwnd, user::ThisThreadQueue());
        return nullptr;
    }
    if (SendMessageA(hwnd, WM_CREATE, 0, createParam) == -1) {
        DestroyWindow(hwnd);
        return nullptr;
    }
    return hwnd;
}

// The windows it owns go first; then the window hears WM_DESTROY, its children are destroyed (each in
// the same way), and WM_NCDESTROY is the last message it receives.
extern "C" BOOL WINAPI DestroyWindow(HWND hWnd) {
    std::shared_ptr<user::Queue> queue = user::ThisThreadQueue();
    std::vector<HWND> owned;
    {
        std::lock_guard guard(user::Lock());
        std::shared_ptr<user::Window> window = WindowOfThisThread(hWnd);
        if (!window)
            return FALSE;
        if (window->destroying)
            return TRUE;
        window->destroying = true;
        for (const auto& [handle, other] : Table().windows)
            if (other->owner == hWnd)
                owned.push_back(other->handle);
    }
    for (HWND ownedWindow : owned)
        DestroyWindow(ownedWindow);
    SendMessageA(hWnd, WM_DESTROY, 0, 0);
    for (;;) {
        HWND child;
        {
            std::lock_guard guard(user::Lock());
            const std::vector<HWND>& children = user::WindowOf(hWnd)->children;
            auto next = std::find_if(children.begin(), children.end(),
                                     [](HWND c) { return !user::WindowOf(c)->destroying; });
            if (next == children.end())
                break;
            child = *next;
        }
        DestroyWindow(child);
    }
    Remove(hWnd, queue);
    return TRUE;
}

extern "C" BOOL WINAPI IsWindow(HWND hWnd) {
    std::lock_guard guard(user::Lock());
    return user::WindowOf(hWnd) != nullptr;
}

extern "C" HWND WINAPI GetParent(HWND hWnd) {
    std::lock_guard guard(user::Lock());
    std::shared_ptr<user::Window> window = user::WindowOf(hWnd);
    if (!window) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    if (IsChildWindow(*window))
        return window->parent;
    return (window->style & WS_POPUP) ? window->owner : nullptr;
}

extern "C" BOOL WINAPI IsChild(HWND hWndParent, HWND hWnd) {
    std::lock_guard guard(user::Lock());
    for (std::shared_ptr<user::Window> window = user::WindowOf(hWnd); window && IsChildWindow(*window);
         window = user::WindowOf(window->parent))
        if (window->parent == hWndParent)
            return TRUE;
    return FALSE;
}

extern "C" HWND WINAPI GetActiveWindow() {
    std::shared_ptr<user::Queue> queue = user::ThisThreadQueue();
    std::lock_guard guard(user::Lock());
    return queue->active;
}

// A child window cannot be active: its top-level window becomes the active one.
extern "C" HWND WINAPI SetActiveWindow(HWND hWnd) {
    std::shared_ptr<user::Queue> queue = user::ThisThreadQueue();
    std::lock_guard guard(user::Lock());
    if (hWnd && !WindowOfThisThread(hWnd))
        return nullptr;
    HWND previous = queue->active;
    queue->active = TopLevelOf(hWnd);
    return previous;
}
