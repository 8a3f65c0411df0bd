// What the controls share in painting themselves: the font each is given (WM_SETFONT), the messages
// every control answers alike (WM_SETFONT, WM_GETFONT, WM_PAINT, and repainting after its text or
// enabled state changes), and the pieces of Windows' own look in the system colours.
#pragma once

#include <commctrl.h>

#include <string>

namespace controls {

using PaintFunction = void (*)(HWND control, HDC dc, const RECT& client);

// Answers the messages every control shares; true when the message is answered (result holds the
// answer). WM_PAINT paints the whole client area through the function.
bool CommonMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, PaintFunction paint,
                   LRESULT& result);

// The control's font: the one it was given, or the system font.
HFONT FontOf(HWND control);
// The height of a line of the control's font.
int LineHeight(HWND control);
std::string WindowText(HWND control);
bool IsEnabled(HWND control);

void Fill(HDC dc, const RECT& rect, int colorIndex);
// A line of one pixel around the rectangle, inside it.
void Frame(HDC dc, const RECT& rect, int colorIndex);
// The sunken border of a control with WS_BORDER or WS_EX_CLIENTEDGE, as dialogs draw it; the
// rectangle inside it. A control without either has no border.
RECT ClientEdge(HWND control, HDC dc, const RECT& client);
// Text in the control's font and the colour (COLOR_GRAYTEXT when the control is disabled), over what is
// there.
void Text(HWND control, HDC dc, const std::string& text, RECT rect, UINT format, int colorIndex);
// The square box of a check box (checked or not) and the round mark of a radio button, at their
// top-left corner.
constexpr int kCheckBoxSize = 13;
void CheckBox(HDC dc, POINT at, bool checked, bool enabled);
void RadioMark(HDC dc, POINT at, bool checked, bool enabled);
// A small triangle pointing down, centred in the rectangle (drop-down buttons).
void DownArrow(HDC dc, const RECT& rect, bool enabled);

} // namespace controls
