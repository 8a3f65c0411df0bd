// Listings of real windows: the window tree in z-order and the pixels of a window as drawn.
#include <windows.h>

#include <standin/user32.h>

namespace {

std::string TextOf(HWND hwnd) {
    std::string text(static_cast<size_t>(GetWindowTextLengthA(hwnd)) + 1, '\0');
    text.resize(static_cast<size_t>(GetWindowTextA(hwnd, text.data(), static_cast<int>(text.size()))));
    return text;
}

std::string ClassNameOf(HWND hwnd) {
    char name[256];
    return GetClassNameA(hwnd, name, sizeof name) ? name : "";
}

// The window's rectangle in its parent's client coordinates, on the screen for a top-level window.
RECT RectOf(HWND hwnd) {
    RECT rect{};
    GetWindowRect(hwnd, &rect);
    if (HWND parent = (GetWindowLongA(hwnd, GWL_STYLE) & WS_CHILD) ? GetParent(hwnd) : nullptr)
        MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

void Collect(HWND hwnd, int depth, std::vector<standin::WindowRecord>& records) {
    if (!IsWindow(hwnd))
        return;
    records.push_back({hwnd, depth, ClassNameOf(hwnd), static_cast<UINT>(GetDlgCtrlID(hwnd)), RectOf(hwnd),
                       TextOf(hwnd), static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE)),
                       static_cast<DWORD>(GetWindowLongA(hwnd, GWL_EXSTYLE))});
    for (HWND child = GetWindow(hwnd, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        Collect(child, depth + 1, records);
}

} // namespace

namespace standin {

std::vector<WindowRecord> WindowTree(HWND root) {
    std::vector<WindowRecord> records;
    Collect(root, 0, records);
    return records;
}

// The pixel is read from the surface of the top-level window, where the window and its descendants
// have drawn, through a DC of the whole top-level window that clips none of its children.
COLORREF WindowPixel(HWND hwnd, int x, int y) {
    HWND root = GetAncestor(hwnd, GA_ROOT);
    RECT rootRect, clientRect;
    if (!root || !GetWindowRect(root, &rootRect) || !GetClientRect(hwnd, &clientRect) || x < 0 || y < 0 ||
        x >= clientRect.right || y >= clientRect.bottom)
        return CLR_INVALID;
    POINT origin{0, 0};
    ClientToScreen(hwnd, &origin);
    HDC surface = GetDCEx(root, nullptr, DCX_WINDOW | DCX_CACHE);
    const COLORREF pixel = GetPixel(surface, origin.x - rootRect.left + x, origin.y - rootRect.top + y);
    ReleaseDC(root, surface);
    return pixel;
}

} // namespace standin
