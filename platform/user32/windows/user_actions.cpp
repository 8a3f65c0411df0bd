// The Windows bodies of the user working a window's scroll bar and pressing F1 in it: the window gets
// the message the system sends for them. The system keeps a bar's track position only while the user
// drags its thumb; the message carries the thumb's position, as it does during a drag.
#include <windows.h>

#include <standin/user32.h>

namespace standin {

void UseScrollBar(HWND hwnd, int bar, int code, int thumbPosition) {
    const bool thumb = code == SB_THUMBTRACK || code == SB_THUMBPOSITION;
    SendMessageA(hwnd, bar == SB_HORZ ? WM_HSCROLL : WM_VSCROLL, MAKELONG(code, thumb ? thumbPosition : 0),
                 0);
}

void PressHelp(HWND hwnd) {
    RECT rect{};
    GetWindowRect(hwnd, &rect);
    HELPINFO help{sizeof help,
                  HELPINFO_WINDOW,
                  GetDlgCtrlID(hwnd),
                  hwnd,
                  GetWindowContextHelpId(hwnd),
                  POINT{rect.left, rect.top}};
    SendMessageA(hwnd, WM_HELP, 0, reinterpret_cast<LPARAM>(&help));
}

} // namespace standin
