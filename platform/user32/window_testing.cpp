// The test interface of the window system: listings of window trees, pixels, and the user's actions.
#include "user_state.h"

#include <standin/gdi32.h>
#include <standin/user32.h>

namespace {

std::string TextOf(HWND hwnd) {
    // One extra character holds the terminator, which the count from GetWindowTextA leaves out:
    // "Top" needs a buffer of 4 and is cut back to 3.
    std::string text(static_cast<size_t>(GetWindowTextLengthA(hwnd)) + 1, '\0');
    text.resize(static_cast<size_t>(GetWindowTextA(hwnd, text.data(), static_cast<int>(text.size()))));
    return text;
}

std::string ClassNameOf(HWND hwnd) {
    char name[256];
    return GetClassNameA(hwnd, name, sizeof name) ? name : "";
}

void Collect(HWND hwnd, int depth, std::vector<standin::WindowRecord>& records) {
    // Asking for the text runs the window's procedure, so it happens before the lock is taken. The
    // zeros are filled in below.
    standin::WindowRecord record{hwnd, depth, ClassNameOf(hwnd), 0, {}, TextOf(hwnd), 0, 0};
    std::vector<HWND> children;
    {
        std::lock_guard guard(user::Lock());
        std::shared_ptr<user::Window> window = user::WindowOf(hwnd);
        // A window that no longer exists adds no record, and its branch ends here.
        if (!window)
            return;
        record.id = window->id;
        record.rect = window->rect;
        record.style = window->style;
        record.exStyle = window->exStyle;
        // The copy lets the recursion run with the lock released, even if a window procedure
        // changes the list meanwhile.
        children = window->children;
    }
    records.push_back(record);
    for (HWND child : children)
        Collect(child, depth + 1, records);
}

} // namespace

namespace standin {

std::vector<WindowRecord> WindowTree(HWND root) {
    std::vector<WindowRecord> records;
    Collect(root, 0, records);
    return records;
}

COLORREF WindowPixel(HWND hwnd, int x, int y) {
    HBITMAP surface;
    POINT origin;
    {
        std::lock_guard guard(user::Lock());
        std::shared_ptr<user::Window> window = user::WindowOf(hwnd);
        std::shared_ptr<user::Window> root = window ? user::RootOf(*window) : nullptr;
        if (!root)
            return CLR_INVALID;
        surface = root->surface;
        const POINT windowOrigin = user::ScreenOrigin(*window);
        const POINT rootOrigin = user::ScreenOrigin(*root);
        // Pixels live on the root's surface, so the window's offset within the root is added: for
        // a child at (10, 10), its pixel (0, 0) is read at (10, 10). For the root itself the
        // offset is zero.
        origin = POINT{windowOrigin.x - rootOrigin.x, windowOrigin.y - rootOrigin.y};
    }
    return BitmapPixel(surface, origin.x + x, origin.y + y);
}

void ClickWindow(HWND hwnd, int x, int y, bool rightButton) {
    HWND top = hwnd;
    // GetParent can also answer the owner of a top-level window; the WS_CHILD test stops the climb
    // before that.
    while (GetParent(top) && (GetWindowLongA(top, GWL_STYLE) & WS_CHILD))
        top = GetParent(top);
    const UINT down = rightButton ? WM_RBUTTONDOWN : WM_LBUTTONDOWN;
    const LRESULT answer =
        SendMessageA(hwnd, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(top), MAKELONG(HTCLIENT, down));
    if (answer == MA_ACTIVATE || answer == MA_ACTIVATEANDEAT)
        SetActiveWindow(top);
    // Activating and passing on the click are separate choices: MA_ACTIVATEANDEAT has activated
    // the window above but posts nothing, while MA_NOACTIVATE skips the activation and still posts
    // both button messages.
    if (answer == MA_ACTIVATEANDEAT || answer == MA_NOACTIVATEANDEAT)
        return;
    PostInputMessage(hwnd, down, 0, MAKELONG(x, y));
    PostInputMessage(hwnd, rightButton ? WM_RBUTTONUP : WM_LBUTTONUP, 0, MAKELONG(x, y));
}

void UseScrollBar(HWND hwnd, int bar, int code, int thumbPosition) {
    const bool thumb = code == SB_THUMBTRACK || code == SB_THUMBPOSITION;
    if (thumb) {
        std::lock_guard guard(user::Lock());
        // The message has only 16 bits for the thumb, so 70000 would arrive as 4464; the full
        // value is kept here, before the handler runs.
        if (std::shared_ptr<user::Window> window = user::WindowOf(hwnd))
            (bar == SB_HORZ ? window->horizontal : window->vertical).trackPosition = thumbPosition;
    }
    SendMessageA(hwnd, bar == SB_HORZ ? WM_HSCROLL : WM_VSCROLL, MAKELONG(code, thumb ? thumbPosition : 0),
                 0);
}

void PressHelp(HWND hwnd) {
    RECT rect{};
    GetWindowRect(hwnd, &rect);
    HELPINFO help{sizeof help, HELPINFO_WINDOW, GetDlgCtrlID(hwnd), hwnd, 0, POINT{rect.left, rect.top}};
    // SendMessageA returns after the handler is done, so the structure can live on the stack.
    SendMessageA(hwnd, WM_HELP, 0, reinterpret_cast<LPARAM>(&help));
}

} // namespace standin
