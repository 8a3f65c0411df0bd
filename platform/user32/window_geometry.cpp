// Window rectangles, coordinates, moving, sizing, z-order, showing and re-parenting.
#include "user_state.h"

#include <standin/gdi32.h>

#include <algorithm>

namespace {

// The standard scroll bars' thickness.
constexpr int scrollBarWidth = 17;

// The right and bottom edges lie outside the rectangle, so left 10 and right 50 give a width of
// 40.
LONG Width(const RECT& rect) {
    return rect.right - rect.left;
}
LONG Height(const RECT& rect) {
    return rect.bottom - rect.top;
}

// The window of the calling thread, with its rectangles as they were before a change.
struct Before {
    // In the parent's coordinates, or the screen's for a top-level window, as in the window
    // itself.
    RECT window;
    // Starts at 0, 0, so it only tells a change of size; a move shows in the window rectangle.
    RECT client;
};

// Places the window among its siblings: at the top (HWND_TOP), at the bottom (HWND_BOTTOM), or after
// a sibling. Call with the lock held.
void Reorder(const user::Window& window, HWND insertAfter) {
    std::shared_ptr<user::Window> parent = user::WindowOf(window.parent);
    // Order is kept only in a parent's list of children, whose front is the top. A window without
    // a parent has no such list and is left alone.
    if (!parent || insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST)
        return;
    std::vector<HWND>& siblings = parent->children;
    // An unknown sibling is turned down before the erase; otherwise the window would drop out of
    // its parent's list.
    if (insertAfter != HWND_TOP && insertAfter != HWND_BOTTOM &&
        std::find(siblings.begin(), siblings.end(), insertAfter) == siblings.end())
        return;
    // The handle is taken out first so that it is never listed twice, and the sibling is looked up
    // again because places shift. Moving A after C in A, B, C leaves B, C and then gives B, C, A.
    std::erase(siblings, window.handle);
    if (insertAfter == HWND_TOP)
        siblings.insert(siblings.begin(), window.handle);
    else if (insertAfter == HWND_BOTTOM)
        siblings.push_back(window.handle);
    else
        siblings.insert(std::find(siblings.begin(), siblings.end(), insertAfter) + 1, window.handle);
}

// Marks the window and its visible descendants for painting. Call with the lock held.
void UpdateAll(user::Window& window) {
    // A hidden child ends the descent, so its own children stay unmarked even when they have
    // WS_VISIBLE.
    user::AddUpdate(window, nullptr, true);
    for (HWND child : window.children)
        if (std::shared_ptr<user::Window> c = user::WindowOf(child); c && (c->style & WS_VISIBLE))
            UpdateAll(*c);
}

// Call after the rectangle was changed, with the old one passed in. The parent has to paint both
// the place left and the place taken; both rectangles are in its coordinates. Moving from 0..10 to
// 20..30 marks both stretches, not the gap between them.
void RepaintAfterMove(user::Window& window, const RECT& old) {
    if (std::shared_ptr<user::Window> parent = user::WindowOf(window.parent)) {
        user::AddUpdate(*parent, &old, true);
        user::AddUpdate(*parent, &window.rect, true);
    }
    UpdateAll(window);
}

} // namespace

namespace user {

int ScrollBarWidth() {
    return scrollBarWidth;
}

// The client area is the window without its scroll bars; windows have no other frame.
RECT ClientRectOf(const Window& window) {
    // A window 640 wide with WS_VSCROLL has a client width of 623. One only 10 wide would get -7,
    // which the clamp below turns into 0.
    const LONG width = Width(window.rect) - ((window.style & WS_VSCROLL) ? scrollBarWidth : 0);
    const LONG height = Height(window.rect) - ((window.style & WS_HSCROLL) ? scrollBarWidth : 0);
    return RECT{0, 0, std::max(width, 0L), std::max(height, 0L)};
}

// Each rectangle is relative to its parent, so the places are added up along the parents: a child
// at 10, 20 in a window at 100, 50 starts at 110, 70. As scroll bars take space only at the right
// and bottom, this is the origin of the client area too. Call with the lock held.
POINT ScreenOrigin(const Window& window) {
    POINT origin{window.rect.left, window.rect.top};
    for (std::shared_ptr<Window> parent = WindowOf(window.parent); parent;
         parent = WindowOf(parent->parent)) {
        origin.x += parent->rect.left;
        origin.y += parent->rect.top;
    }
    return origin;
}

// The window and each of its ancestors need WS_VISIBLE; a hidden parent hides a child that keeps
// its own style bit. Owners are not considered. Call with the lock held.
bool IsShown(const Window& window) {
    if (!(window.style & WS_VISIBLE))
        return false;
    std::shared_ptr<Window> parent = WindowOf(window.parent);
    return !parent || IsShown(*parent);
}

// Looks the window up by its handle to get a shared pointer, then follows parents, not owners.
// Null when the window is no longer in the table. Call with the lock held.
std::shared_ptr<Window> RootOf(const Window& window) {
    std::shared_ptr<Window> root = WindowOf(window.handle);
    while (root && root->parent)
        root = WindowOf(root->parent);
    return root;
}

// Call without the lock and after the change. It compares the present state with the old
// rectangles, then releases the lock before sending, because SendMessageA takes the lock itself
// and runs the window's procedure.
void NotifyPositionChanged(HWND hwnd, const RECT& oldWindow, const RECT& oldClient, UINT flags) {
    WINDOWPOS position{hwnd, nullptr, 0, 0, 0, 0, flags};
    {
        std::lock_guard guard(Lock());
        std::shared_ptr<Window> window = WindowOf(hwnd);
        if (!window)
            return;
        const RECT client = ClientRectOf(*window);
        position.x = window->rect.left;
        position.y = window->rect.top;
        position.cx = Width(window->rect);
        position.cy = Height(window->rect);
        // The two flags decide what AnnouncePosition sends later: a window that only moved gets
        // SWP_NOCLIENTSIZE and so hears WM_MOVE but no WM_SIZE.
        if (Width(client) == Width(oldClient) && Height(client) == Height(oldClient))
            position.flags |= SWP_NOCLIENTSIZE;
        if (window->rect.left == oldWindow.left && window->rect.top == oldWindow.top)
            position.flags |= SWP_NOCLIENTMOVE;
    }
    SendMessageA(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&position));
}

} // namespace user

extern "C" BOOL WINAPI GetWindowRect(HWND hWnd, LPRECT lpRect) {
    std::lock_guard guard(user::Lock());
    std::shared_ptr<user::Window> window = user::WindowOf(hWnd);
    // A null rectangle is reported with the same error as an unknown window.
    if (!window || !lpRect) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    const POINT origin = user::ScreenOrigin(*window);
    *lpRect = RECT{origin.x, origin.y, origin.x + Width(window->rect), origin.y + Height(window->rect)};
    return TRUE;
}

extern "C" BOOL WINAPI GetClientRect(HWND hWnd, LPRECT lpRect) {
    std::lock_guard guard(user::Lock());
    std::shared_ptr<user::Window> window = user::WindowOf(hWnd);
    if (!window || !lpRect) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    *lpRect = user::ClientRectOf(*window);
    return TRUE;
}

// Converts points from one window's client coordinates to another's (no window: the screen) and
// answers the shift, the horizontal part in the low word.
extern "C" int WINAPI MapWindowPoints(HWND hWndFrom, HWND hWndTo, LPPOINT lpPoints, UINT cPoints) {
    std::lock_guard guard(user::Lock());
    std::shared_ptr<user::Window> from = user::WindowOf(hWndFrom);
    std::shared_ptr<user::Window> to = user::WindowOf(hWndTo);
    // A null handle stands for the screen with origin 0, 0, while a handle that names no window is
    // an error. Both look up as null, so the handle itself has to be tested.
    if ((hWndFrom && !from) || (hWndTo && !to)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    const POINT fromOrigin = from ? user::ScreenOrigin(*from) : POINT{0, 0};
    const POINT toOrigin = to ? user::ScreenOrigin(*to) : POINT{0, 0};
    // From an origin of 110, 70 to one of 100, 50 the shift is 10, 20: the point 5, 5 becomes 15,
    // 25 and the answer is 0x0014000A.
    const LONG dx = fromOrigin.x - toOrigin.x;
    const LONG dy = fromOrigin.y - toOrigin.y;
    for (UINT i = 0; i < cPoints; ++i) {
        lpPoints[i].x += dx;
        lpPoints[i].y += dy;
    }
    // A shift of 0 is a valid answer, so the cleared error is what tells it from a failure.
    SetLastError(ERROR_SUCCESS);
    return MAKELONG(dx, dy);
}

extern "C" BOOL WINAPI ClientToScreen(HWND hWnd, LPPOINT lpPoint) {
    // The comma drops the shift, which may be 0 on success, and answers TRUE instead.
    return IsWindow(hWnd) && (MapWindowPoints(hWnd, nullptr, lpPoint, 1), TRUE);
}

extern "C" BOOL WINAPI ScreenToClient(HWND hWnd, LPPOINT lpPoint) {
    return IsWindow(hWnd) && (MapWindowPoints(nullptr, hWnd, lpPoint, 1), TRUE);
}

// Changes place, size, z-order and visibility; then WM_WINDOWPOSCHANGED, whose default handling sends
// WM_SIZE and WM_MOVE when the client area changed size or place.
extern "C" BOOL WINAPI SetWindowPos(HWND hWnd, HWND hWndInsertAfter, int X, int Y, int cx, int cy,
                                    UINT uFlags) {
    Before before;
    bool showing = false;
    {
        std::lock_guard guard(user::Lock());
        std::shared_ptr<user::Window> window = user::WindowOfThisThread(hWnd);
        if (!window)
            return FALSE;
        // Taken before anything changes, since the repaint, the surface and the notification below
        // all compare against it.
        before = {window->rect, user::ClientRectOf(*window)};
        RECT rect = window->rect;
        // Moving keeps the size, and sizing then starts from the new corner: 10, 10, 50, 40 moved
        // to 100, 100 is 100, 100, 140, 130, and a size of 20 by 5 makes it 100, 100, 120, 105.
        if (!(uFlags & SWP_NOMOVE))
            OffsetRect(&rect, X - rect.left, Y - rect.top);
        if (!(uFlags & SWP_NOSIZE)) {
            rect.right = rect.left + std::max(cx, 0);
            rect.bottom = rect.top + std::max(cy, 0);
        }
        window->rect = rect;
        if (!(uFlags & SWP_NOZORDER))
            Reorder(*window, hWndInsertAfter);
        // Children have no surface of their own, and a mere move leaves the surface as it is.
        if (window->surface && (Width(rect) != Width(before.window) || Height(rect) != Height(before.window)))
            standin::ResizeSurface(window->surface, Width(rect), Height(rect));
        // SWP_FRAMECHANGED asks for a repaint even when the rectangle stayed the same.
        const bool changed = !EqualRect(&rect, &before.window) || (uFlags & SWP_FRAMECHANGED);
        if (changed && !(uFlags & SWP_NOREDRAW))
            RepaintAfterMove(*window, before.window);
        if ((uFlags & SWP_HIDEWINDOW) && (window->style & WS_VISIBLE)) {
            window->style &= ~WS_VISIBLE;
            if (std::shared_ptr<user::Window> parent = user::WindowOf(window->parent))
                user::AddUpdate(*parent, &window->rect, true);
        }
        // Read after the hiding step, so with both flags set a visible window is hidden and then
        // shown again.
        showing = (uFlags & SWP_SHOWWINDOW) && !(window->style & WS_VISIBLE);
        if (showing) {
            window->style |= WS_VISIBLE;
            UpdateAll(*window);
        }
    }
    // Sent even when nothing changed; the flags then say so. Flags outside this list are not
    // passed on.
    user::NotifyPositionChanged(hWnd, before.window, before.client,
                                uFlags &
                                    (SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOREDRAW | SWP_NOACTIVATE |
                                     SWP_FRAMECHANGED | SWP_SHOWWINDOW | SWP_HIDEWINDOW));
    return TRUE;
}

extern "C" BOOL WINAPI MoveWindow(HWND hWnd, int X, int Y, int nWidth, int nHeight, BOOL bRepaint) {
    // The null sibling equals HWND_TOP, so SWP_NOZORDER is needed to keep the window's place among
    // its siblings.
    return SetWindowPos(hWnd, nullptr, X, Y, nWidth, nHeight,
                        SWP_NOZORDER | SWP_NOACTIVATE | (bRepaint ? 0 : SWP_NOREDRAW));
}

extern "C" BOOL WINAPI BringWindowToTop(HWND hWnd) {
    return SetWindowPos(hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

// WM_SHOWWINDOW goes out before the change; a shown window and its visible children are painted again,
// a hidden one leaves its place in the parent to be painted. Answers whether it was visible.
extern "C" BOOL WINAPI ShowWindow(HWND hWnd, int nCmdShow) {
    // Every command except SW_HIDE counts as showing; none of them changes the rectangle here.
    const bool show = nCmdShow != SW_HIDE;
    bool wasVisible;
    {
        std::lock_guard guard(user::Lock());
        std::shared_ptr<user::Window> window = user::WindowOfThisThread(hWnd);
        if (!window)
            return FALSE;
        wasVisible = (window->style & WS_VISIBLE) != 0;
    }
    // Without a change there is no message, no repaint and no activation.
    if (show == wasVisible)
        return wasVisible;
    SendMessageA(hWnd, WM_SHOWWINDOW, show, 0);
    bool activate = false;
    {
        std::lock_guard guard(user::Lock());
        // Looked up again because the WM_SHOWWINDOW handler may have destroyed the window.
        std::shared_ptr<user::Window> window = user::WindowOf(hWnd);
        if (!window)
            return wasVisible;
        if (show) {
            window->style |= WS_VISIBLE;
            UpdateAll(*window);
        } else {
            window->style &= ~WS_VISIBLE;
            if (std::shared_ptr<user::Window> parent = user::WindowOf(window->parent))
                user::AddUpdate(*parent, &window->rect, true);
        }
        activate = show && !window->parent && nCmdShow != SW_SHOWNA && nCmdShow != SW_SHOWNOACTIVATE &&
                   nCmdShow != SW_SHOWMINNOACTIVE;
    }
    // Done after the lock is released, as SetActiveWindow takes it itself.
    if (activate)
        SetActiveWindow(hWnd);
    return wasVisible;
}

extern "C" BOOL WINAPI IsWindowVisible(HWND hWnd) {
    std::lock_guard guard(user::Lock());
    std::shared_ptr<user::Window> window = user::WindowOf(hWnd);
    return window && user::IsShown(*window);
}

// The window keeps its rectangle, now in the new parent's coordinates, and goes on top of its new
// siblings. No parent (or the desktop) makes it a top-level window. Answers the previous parent (the
// desktop for a top-level window).
extern "C" HWND WINAPI SetParent(HWND hWndChild, HWND hWndNewParent) {
    // Fetched before locking, because the first call creates the desktop window and takes the lock
    // itself.
    HWND desktop = GetDesktopWindow();
    if (hWndNewParent == desktop)
        hWndNewParent = nullptr;
    HBITMAP oldSurface = nullptr;
    HWND previous;
    {
        std::lock_guard guard(user::Lock());
        std::shared_ptr<user::Window> window = user::WindowOfThisThread(hWndChild);
        std::shared_ptr<user::Window> parent =
            hWndNewParent ? user::WindowOfThisThread(hWndNewParent) : nullptr;
        if (!window || (hWndNewParent && !parent))
            return nullptr;
        // A window must not go under itself or a descendant: the loops that follow parents upward
        // would never end.
        for (std::shared_ptr<user::Window> ancestor = parent; ancestor;
             ancestor = user::WindowOf(ancestor->parent))
            if (ancestor == window) {
                SetLastError(ERROR_INVALID_PARAMETER);
                return nullptr;
            }
        previous = window->parent ? window->parent : desktop;
        if (std::shared_ptr<user::Window> old = user::WindowOf(window->parent)) {
            std::erase(old->children, hWndChild);
            if (window->style & WS_VISIBLE)
                user::AddUpdate(*old, &window->rect, true);
        }
        // The style is left alone, and GetParent and IsChild go by WS_CHILD, so changing that bit
        // is up to the caller.
        window->parent = hWndNewParent;
        if (parent) {
            parent->children.insert(parent->children.begin(), hWndChild);
            window->owner = nullptr;
            // A child needs no surface, so its old one is carried out of the locked block and
            // destroyed afterwards.
            std::swap(oldSurface, window->surface);
        } else if (!window->surface) {
            window->surface = standin::CreateSurface(Width(window->rect), Height(window->rect));
        }
        if (window->style & WS_VISIBLE)
            UpdateAll(*window);
    }
    if (oldSurface)
        standin::DestroySurface(oldSurface);
    return previous;
}
