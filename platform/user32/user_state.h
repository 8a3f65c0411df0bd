// The user library's shared state: every thread's message queue and the window table, under one lock.
// Shared by the user32 sources only.
#pragma once

#include <windows.h>

#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace user {

// The lock of every queue and window. It may be taken inside a kernel wait's wake condition, so no
// kernel function that waits or wakes waiters may be called while it is held; window procedures are
// never called while it is held either.
std::mutex& Lock();

// A thread's message queue: posted messages, the user's input, the quit request, and the QS_ bits of
// what arrived since the thread last looked at its queue; the thread's active and focus windows.
struct Queue {
    DWORD thread = 0;
    std::deque<MSG> posted;
    std::deque<MSG> input;
    bool quit = false;
    int quitCode = 0;
    DWORD arrived = 0;
    HWND active = nullptr;
    HWND focus = nullptr;
};

// The calling thread's queue, made on first use (as on the real platform, any user function of a
// thread gives it a queue). Never call it with the lock held.
std::shared_ptr<Queue> ThisThreadQueue();
// The queue of a thread (call with the lock held); null when the thread has none.
std::shared_ptr<Queue> QueueOfThread(DWORD thread);

struct WindowClass {
    std::string name;
    WNDPROC procedure;
    HINSTANCE instance;
    UINT style;
    int windowExtraBytes;
    HBRUSH background;
    HCURSOR cursor;
    HICON icon;
};

// A window's own scroll bar; it is shown when the window has the WS_HSCROLL or WS_VSCROLL style.
struct ScrollBar {
    int minimum = 0;
    int maximum = 100;
    UINT page = 0;
    int position = 0;
    int trackPosition = 0;
};

struct Window {
    HWND handle = nullptr;
    std::shared_ptr<WindowClass> windowClass;
    WNDPROC procedure = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    HWND parent = nullptr;      // a child's parent window; null for a top-level window
    HWND owner = nullptr;       // a top-level window's owner
    std::vector<HWND> children; // in z-order: the first is on top
    DWORD thread = 0;
    bool destroying = false;
    RECT rect{}; // the window rectangle: in the parent's client coordinates, or on the screen
    UINT id = 0; // a child's identifier
    LONG_PTR userData = 0;
    HINSTANCE instance = nullptr;
    std::string text; // kept by the default window procedure
    std::vector<BYTE> extraBytes;
    ScrollBar horizontal;
    ScrollBar vertical;
    RECT update{};             // the bounding box of what needs painting, in client coordinates
    bool erase = false;        // the background is erased at the next BeginPaint
    HBITMAP surface = nullptr; // the pixels of a top-level window and of everything in it
};

// The window table (call with the lock held).
std::shared_ptr<Window> WindowOf(HWND hwnd);
std::shared_ptr<WindowClass> ClassNamed(const char* name);
// The windows of the table in handle order (call with the lock held).
std::vector<std::shared_ptr<Window>> AllWindows();

// The window of the calling thread, or null after setting the error (call with the lock held).
std::shared_ptr<Window> WindowOfThisThread(HWND hwnd);

// Geometry, with the lock held.
int ScrollBarWidth();
RECT ClientRectOf(const Window& window); // in the window's own client coordinates
// Where the window (and its client area: windows have no frame) starts on the screen.
POINT ScreenOrigin(const Window& window);
// Whether the window and all its ancestors are visible.
bool IsShown(const Window& window);
// The top-level window that holds a window's pixels.
std::shared_ptr<Window> RootOf(const Window& window);

// Painting, with the lock held: adds a rectangle of the client area (null for all of it) to what needs
// painting, and wakes the thread for WM_PAINT.
void AddUpdate(Window& window, const RECT* rect, bool erase);
// A visible window of the thread (the wanted one, or any for null) that needs painting; null when there
// is none.
HWND WindowToPaint(DWORD thread, HWND wanted);

// Sends WM_WINDOWPOSCHANGED after a change of place, size or frame (never with the lock held).
void NotifyPositionChanged(HWND hwnd, const RECT& oldWindow, const RECT& oldClient, UINT flags);

// Icons (icon.cpp): one made of an icon resource's picture at cx x cy, remembering where it came from;
// null when the bytes are no picture.
struct IconOrigin {
    std::string library;
    UINT id;
    bool shared;
};
HICON IconFromResource(const BYTE* bits, DWORD size, int cx, int cy, const IconOrigin& origin);

} // namespace user
