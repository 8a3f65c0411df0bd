// Windows: creation and destruction, parents, owners and children, and the thread's active window.
#include "user_state.h"

#include <standin/gdi32.h>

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

// The size a top-level window gets for CW_USEDEFAULT.
constexpr int defaultWidth = 640;
constexpr int defaultHeight = 480;

// The top-level window that a window is, or is a child (or grandchild...) of. Call with the lock held.
HWND TopLevelOf(HWND hwnd) {
    std::shared_ptr<user::Window> window = user::WindowOf(hwnd);
    while (window && window->parent)
        window = user::WindowOf(window->parent);
    return window ? window->handle : nullptr;
}

RECT InitialRect(DWORD style, int x, int y, int width, int height) {
    if (!(style & WS_CHILD)) {
        if (x == CW_USEDEFAULT)
            x = y = 0;
        if (width == CW_USEDEFAULT) {
            width = defaultWidth;
            height = defaultHeight;
        }
    }
    return RECT{x, y, x + std::max(width, 0), y + std::max(height, 0)};
}

// Adds the window to the table under its parent or owner; null after setting the error. It is created
// hidden: a window created with WS_VISIBLE is shown once WM_CREATE succeeded.
HWND Insert(const std::shared_ptr<user::WindowClass>& windowClass, const CREATESTRUCTA& create) {
    const DWORD style = static_cast<DWORD>(create.style);
    const bool child = (style & WS_CHILD) != 0;
    HWND parent = create.hwndParent == GetDesktopWindow() ? nullptr : create.hwndParent;
    if (child && !parent) {
        SetLastError(ERROR_TLW_WITH_WSCHILD);
        return nullptr;
    }
    std::lock_guard guard(user::Lock());
    std::shared_ptr<user::Window> parentWindow = parent ? user::WindowOfThisThread(parent) : nullptr;
    if (parent && !parentWindow)
        return nullptr;
    auto window = std::make_shared<user::Window>();
    window->handle = NewHandle();
    window->windowClass = windowClass;
    window->procedure = windowClass->procedure;
    window->style = style & ~WS_VISIBLE;
    window->exStyle = create.dwExStyle;
    window->parent = child ? parent : nullptr;
    window->owner = child ? nullptr : TopLevelOf(parent);
    window->thread = GetCurrentThreadId();
    window->rect = InitialRect(style, create.x, create.y, create.cx, create.cy);
    window->id = child ? static_cast<UINT>(reinterpret_cast<ULONG_PTR>(create.hMenu)) : 0;
    window->instance = create.hInstance;
    window->extraBytes.assign(static_cast<size_t>(std::max(windowClass->windowExtraBytes, 0)), 0);
    if (child)
        parentWindow->children.push_back(window->handle);
    else
        window->surface = standin::CreateSurface(window->rect.right - window->rect.left,
                                                 window->rect.bottom - window->rect.top);
    Table().windows.emplace(reinterpret_cast<ULONG_PTR>(window->handle), window);
    return window->handle;
}

// Sends the last message and takes the window out of the table, its parent and the thread's state.
void Remove(HWND hwnd, const std::shared_ptr<user::Queue>& queue) {
    {
        std::lock_guard guard(user::Lock());
        user::WindowOf(hwnd)->destroying = true;
    }
    SendMessageA(hwnd, WM_NCDESTROY, 0, 0);
    HBITMAP surface;
    {
        std::lock_guard guard(user::Lock());
        std::shared_ptr<user::Window> window = user::WindowOf(hwnd);
        if (std::shared_ptr<user::Window> parent = user::WindowOf(window->parent))
            std::erase(parent->children, hwnd);
        if (queue->active == hwnd)
            queue->active = nullptr;
        if (queue->focus == hwnd)
            queue->focus = nullptr;
        surface = window->surface;
        Table().windows.erase(reinterpret_cast<ULONG_PTR>(hwnd));
    }
    if (surface)
        standin::DestroySurface(surface);
}

// A visible child that goes away leaves its place in the parent to be painted again.
void UncoverParent(HWND hwnd) {
    std::lock_guard guard(user::Lock());
    std::shared_ptr<user::Window> window = user::WindowOf(hwnd);
    std::shared_ptr<user::Window> parent = window ? user::WindowOf(window->parent) : nullptr;
    if (parent && (window->style & WS_VISIBLE))
        user::AddUpdate(*parent, &window->rect, true);
}

} // namespace

namespace user {

std::shared_ptr<Window> WindowOf(HWND hwnd) {
    auto it = Table().windows.find(reinterpret_cast<ULONG_PTR>(hwnd));
    return it == Table().windows.end() ? nullptr : it->second;
}

std::vector<std::shared_ptr<Window>> AllWindows() {
    std::vector<std::shared_ptr<Window>> windows;
    for (const auto& [handle, window] : Table().windows)
        windows.push_back(window);
    return windows;
}

std::shared_ptr<Window> WindowOfThisThread(HWND hwnd) {
    std::shared_ptr<Window> window = WindowOf(hwnd);
    if (!window)
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    else if (window->thread != GetCurrentThreadId()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    return window;
}

} // namespace user

// The screen: a window of no thread that covers the whole display.
extern "C" HWND WINAPI GetDesktopWindow() {
    static HWND desktop = [] {
        auto window = std::make_shared<user::Window>();
        window->handle = NewHandle();
        window->windowClass = std::make_shared<user::WindowClass>(
            user::WindowClass{"#32769", DefWindowProcA, nullptr, 0, 0, nullptr, nullptr, nullptr});
        window->procedure = DefWindowProcA;
        window->style = WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN;
        std::lock_guard guard(user::Lock());
        window->rect = RECT{0, 0, standin::screenWidth, standin::screenHeight};
        window->surface = standin::CreateSurface(standin::screenWidth, standin::screenHeight);
        Table().windows.emplace(reinterpret_cast<ULONG_PTR>(window->handle), window);
        return window->handle;
    }();
    return desktop;
}

namespace {

// Marks the window and its descendants as being destroyed and sends each WM_DESTROY, the window first
// and then its children in turn, while all of them still exist. The windows each one owns are
// destroyed before it. False when the window is no window of this thread or is being destroyed.
bool SendDestroy(HWND hwnd) {
    std::vector<HWND> owned;
    {
        std::lock_guard guard(user::Lock());
        std::shared_ptr<user::Window> window = user::WindowOfThisThread(hwnd);
        if (!window || window->destroying)
            return false;
        window->destroying = true;
        for (const auto& [handle, other] : Table().windows)
            if (other->owner == hwnd)
                owned.push_back(other->handle);
    }
    for (HWND ownedWindow : owned)
        DestroyWindow(ownedWindow);
    UncoverParent(hwnd);
    SendMessageA(hwnd, WM_DESTROY, 0, 0);
    for (;;) {
        HWND child;
        {
            std::lock_guard guard(user::Lock());
            const std::vector<HWND>& children = user::WindowOf(hwnd)->children;
            auto next = std::find_if(children.begin(), children.end(),
                                     [](HWND c) { return !user::WindowOf(c)->destroying; });
            if (next == children.end())
                break;
            child = *next;
        }
        SendDestroy(child);
    }
    return true;
}

// Removes the window after its children, each hearing WM_NCDESTROY as its last message.
void Free(HWND hwnd, const std::shared_ptr<user::Queue>& queue) {
    for (;;) {
        HWND child;
        {
            std::lock_guard guard(user::Lock());
            const std::vector<HWND>& children = user::WindowOf(hwnd)->children;
            if (children.empty())
                break;
            child = children.front();
        }
        Free(child, queue);
    }
    Remove(hwnd, queue);
}

} // namespace

// WM_NCCREATE and WM_CREATE, then WM_SIZE and WM_MOVE with the first place, then WM_SHOWWINDOW when the
// window was asked to be visible. A window whose creation is refused is freed without WM_DESTROY.
extern "C" HWND WINAPI CreateWindowExA(DWORD dwExStyle, LPCSTR lpClassName, LPCSTR lpWindowName,
                                       DWORD dwStyle, int X, int Y, int nWidth, int nHeight, HWND hWndParent,
                                       HMENU hMenu, HINSTANCE hInstance, LPVOID lpParam) {
    user::ThisThreadQueue();
    std::shared_ptr<user::WindowClass> windowClass;
    {
        std::lock_guard guard(user::Lock());
        windowClass = user::ClassNamed(lpClassName);
    }
    if (!windowClass) {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return nullptr;
    }
    CREATESTRUCTA create{
        lpParam,      hInstance,   hMenu,    hWndParent, nHeight, nWidth, Y, X, static_cast<LONG>(dwStyle),
        lpWindowName, lpClassName, dwExStyle};
    HWND hwnd = Insert(windowClass, create);
    if (!hwnd)
        return nullptr;
    const LPARAM createParam = reinterpret_cast<LPARAM>(&create);
    if (!SendMessageA(hwnd, WM_NCCREATE, 0, createParam)) {
        Remove(hwnd, user::ThisThreadQueue());
        return nullptr;
    }
    if (SendMessageA(hwnd, WM_CREATE, 0, createParam) == -1) {
        Free(hwnd, user::ThisThreadQueue());
        return nullptr;
    }
    RECT client;
    POINT origin{0, 0};
    GetClientRect(hwnd, &client);
    MapWindowPoints(hwnd, GetParent(hwnd) && (dwStyle & WS_CHILD) ? GetParent(hwnd) : nullptr, &origin, 1);
    SendMessageA(hwnd, WM_SIZE, SIZE_RESTORED, MAKELONG(client.right, client.bottom));
    SendMessageA(hwnd, WM_MOVE, 0, MAKELONG(origin.x, origin.y));
    if ((dwStyle & WS_VISIBLE) && IsWindow(hwnd))
        ShowWindow(hwnd, SW_SHOW);
    return IsWindow(hwnd) ? hwnd : nullptr;
}

// WM_DESTROY reaches the window and then every descendant, WM_NCDESTROY the descendants and then the
// window (Free); the windows it owns go first.
extern "C" BOOL WINAPI DestroyWindow(HWND hWnd) {
    std::shared_ptr<user::Queue> queue = user::ThisThreadQueue();
    {
        std::lock_guard guard(user::Lock());
        std::shared_ptr<user::Window> window = user::WindowOfThisThread(hWnd);
        if (!window)
            return FALSE;
        if (window->destroying)
            return TRUE;
    }
    SendDestroy(hWnd);
    Free(hWnd, queue);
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
    if (window->style & WS_CHILD)
        return window->parent;
    return (window->style & WS_POPUP) ? window->owner : nullptr;
}

extern "C" BOOL WINAPI IsChild(HWND hWndParent, HWND hWnd) {
    std::lock_guard guard(user::Lock());
    for (std::shared_ptr<user::Window> window = user::WindowOf(hWnd); window && (window->style & WS_CHILD);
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
    if (hWnd && !user::WindowOfThisThread(hWnd))
        return nullptr;
    HWND previous = queue->active;
    queue->active = TopLevelOf(hWnd);
    return previous;
}
