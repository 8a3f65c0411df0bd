// Test interface of the user stand-in: the user's input, the cursor, the window tree and its pixels.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace standin {

// The user presses a key or uses the mouse: a keyboard (WM_KEYFIRST..WM_KEYLAST) or mouse
// (WM_MOUSEMOVE..WM_MBUTTONDBLCLK, WM_NCMOUSEMOVE..WM_NCMBUTTONDBLCLK) message arrives as input in the
// queue of the window's thread (the calling thread's for no window). Input sets QS_KEY, QS_MOUSEMOVE
// or QS_MOUSEBUTTON, where PostMessageA sets QS_POSTMESSAGE. False for another message or no window.
bool PostInputMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// The user holds a key down or lets it go: GetKeyState answers it from then on.
void SetKeyDown(int virtualKey, bool down);

// The sound of every MessageBeep call (its MB_ICON value), in order.
std::vector<UINT> BeepLog();
void ClearBeepLog();

// Every cursor passed to SetCursor, in order.
std::vector<HCURSOR> CursorLog();
void ClearCursorLog();

// A window as listings show it; its rectangle is in its parent's client coordinates (on the screen for a
// top-level window).
struct WindowRecord {
    HWND handle;
    int depth; // 0 for the window listed first
    std::string className;
    UINT id;
    RECT rect;
    std::string text;
    DWORD style;
    DWORD exStyle;
};
// The window and its descendants, depth first in z-order.
std::vector<WindowRecord> WindowTree(HWND root);
// One line per window, indented by depth: class, id, rectangle, "text", style and extended style; a
// dialog then gives its base units ("units 6 x 13"), in which its controls are placed.
std::string DescribeWindowTree(HWND root);

// A pixel of the window's client area as drawn on the surface of its top-level window (CLR_INVALID
// outside it).
COLORREF WindowPixel(HWND hwnd, int x, int y);

// The user clicks at a point of the client area: WM_MOUSEACTIVATE goes to the window (its default
// handling asks the parents first); unless the answer eats the click, the top-level window becomes
// active and the button's down and up messages arrive as input.
void ClickWindow(HWND hwnd, int x, int y, bool rightButton);
// The user works a standard scroll bar (SB_HORZ or SB_VERT): the bar sends the window WM_HSCROLL or
// WM_VSCROLL with the code (and, for SB_THUMBTRACK and SB_THUMBPOSITION, the thumb position, which
// becomes the bar's track position). As on the platform, the bar's position is the window's to set.
void UseScrollBar(HWND hwnd, int bar, int code, int thumbPosition);
// The user presses F1 in the window: WM_HELP with the window's help information.
void PressHelp(HWND hwnd);

} // namespace standin
