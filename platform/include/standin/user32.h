// Test interface of the user stand-in: the user's input and the cursor.
#pragma once

#include <windows.h>

#include <vector>

namespace standin {

// The user presses a key or uses the mouse: a keyboard (WM_KEYFIRST..WM_KEYLAST) or mouse
// (WM_MOUSEMOVE..WM_MBUTTONDBLCLK, WM_NCMOUSEMOVE..WM_NCMBUTTONDBLCLK) message arrives as input in the
// queue of the window's thread (the calling thread's for no window). Input sets QS_KEY, QS_MOUSEMOVE
// or QS_MOUSEBUTTON, where PostMessageA sets QS_POSTMESSAGE. False for another message or no window.
bool PostInputMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Every cursor passed to SetCursor, in order.
std::vector<HCURSOR> CursorLog();
void ClearCursorLog();

} // namespace standin
