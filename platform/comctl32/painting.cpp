// The controls' shared painting: fonts by window, the common messages and the pieces of their look.
#include "painting.h"

#include "control_state.h"

#include <cstdlib>

namespace {

using Fonts = controls::StateTable<HFONT>;

// Keeps one font per window and draws the primitives the control procedures build on. A control
// procedure passes each message to CommonMessage first and goes on with its own handling only when
// that returns false; WM_PAINT comes back through the paint function it supplied. Colours are
// system colour indexes looked up at each drawing, so no brush or colour is kept here.
constexpr int kRadioSize = 12;

void Pixel(HDC dc, int x, int y, int colorIndex) {
    SetPixel(dc, x, y, GetSysColor(colorIndex));
}

} // namespace

namespace controls {

// A true return ends the message with the value in result. False means the caller must carry on,
// even where something was done here, as for WM_SETTEXT and WM_NCDESTROY.
bool CommonMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, PaintFunction paint,
                   LRESULT& result) {
    result = 0;
    switch (message) {
    case WM_SETFONT:
        Fonts::Of(hwnd) = reinterpret_cast<HFONT>(wParam);
        // The low word of lParam is the sender's request to redraw at once.
        if (LOWORD(lParam))
            InvalidateRect(hwnd, nullptr, TRUE);
        return true;
    case WM_GETFONT:
        result = reinterpret_cast<LRESULT>(FontOf(hwnd));
        // A window with no stored font answers 0, which callers of WM_GETFONT read as the system
        // font, although FontOf hands painting the stock font itself.
        if (!Fonts::Find(hwnd))
            result = 0;
        return true;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        RECT client{};
        GetClientRect(hwnd, &client);
        if (dc && paint)
            paint(hwnd, dc, client);
        // Runs even when nothing was painted: EndPaint must match BeginPaint.
        EndPaint(hwnd, &ps);
        return true;
    }
    case WM_SETTEXT:
    case WM_ENABLE:
        // Only marks the window for repainting. The false return lets the default procedure store
        // the new text, and the later WM_PAINT shows it.
        InvalidateRect(hwnd, nullptr, TRUE);
        return false;
    case WM_NCDESTROY:
        Fonts::Forget(hwnd);
        return false;
    }
    return false;
}

// A missing entry and a stored null font both fall back to the stock font, which must not be
// deleted.
HFONT FontOf(HWND control) {
    const HFONT* font = Fonts::Find(control);
    return font && *font ? *font : static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
}

int LineHeight(HWND control) {
    HDC dc = GetDC(control);
    HGDIOBJ previous = SelectObject(dc, FontOf(control));
    TEXTMETRICA metrics{};
    GetTextMetricsA(dc, &metrics);
    // The earlier font goes back in before the DC is released, so the control's font is not left
    // selected in it.
    SelectObject(dc, previous);
    ReleaseDC(control, dc);
    return metrics.tmHeight;
}

std::string WindowText(HWND control) {
    // One extra character leaves room for the terminating null that GetWindowTextA writes; the
    // resize then cuts the string to the count really copied, which is 0 for an empty text.
    std::string text(static_cast<size_t>(GetWindowTextLengthA(control)) + 1, '\0');
    text.resize(static_cast<size_t>(GetWindowTextA(control, text.data(), static_cast<int>(text.size()))));
    return text;
}

bool IsEnabled(HWND control) {
    return IsWindowEnabled(control) != FALSE;
}

void Fill(HDC dc, const RECT& rect, int colorIndex) {
    FillRect(dc, &rect, GetSysColorBrush(colorIndex));
}

void Frame(HDC dc, const RECT& rect, int colorIndex) {
    HBRUSH brush = GetSysColorBrush(colorIndex);
    // FillRect leaves out the right and bottom edges, so for a rectangle from 0 to 10 the last
    // strip covers 9 to 10 and stays inside.
    const RECT sides[] = {{rect.left, rect.top, rect.right, rect.top + 1},
                          {rect.left, rect.bottom - 1, rect.right, rect.bottom},
                          {rect.left, rect.top, rect.left + 1, rect.bottom},
                          {rect.right - 1, rect.top, rect.right, rect.bottom}};
    for (const RECT& side : sides)
        FillRect(dc, &side, brush);
}

RECT ClientEdge(HWND control, HDC dc, const RECT& client) {
    RECT inside = client;
    const auto style = static_cast<DWORD>(GetWindowLongA(control, GWL_STYLE));
    const auto exStyle = static_cast<DWORD>(GetWindowLongA(control, GWL_EXSTYLE));
    // BF_ADJUST shrinks the rectangle by the edge drawn, two pixels a side: 0 to 100 becomes 2 to
    // 98.
    if ((style & WS_BORDER) || (exStyle & WS_EX_CLIENTEDGE))
        DrawEdge(dc, &inside, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    return inside;
}

void Text(HWND control, HDC dc, const std::string& text, RECT rect, UINT format, int colorIndex) {
    HGDIOBJ previous = SelectObject(dc, FontOf(control));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(IsEnabled(control) ? colorIndex : COLOR_GRAYTEXT));
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &rect, format);
    SelectObject(dc, previous);
}

void CheckBox(HDC dc, POINT at, bool checked, bool enabled) {
    RECT box{at.x, at.y, at.x + kCheckBoxSize, at.y + kCheckBoxSize};
    DrawEdge(dc, &box, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    Fill(dc, box, enabled ? COLOR_WINDOW : COLOR_3DFACE);
    if (!checked)
        return;
    // The tick: a stroke three pixels thick, down to the right, then up to the right.
    const int color = enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT;
    const int left = box.left + 1, top = box.top + 3;
    for (int i = 0; i < 7; ++i) {
        // Offsets from top run 2, 3, 4, then 3, 2, 1, 0, so the stroke turns at the third column.
        const int y = i < 3 ? top + 2 + i : top + 4 - (i - 2);
        for (int thickness = 0; thickness < 3; ++thickness)
            Pixel(dc, left + i, y + thickness, color);
    }
}

// A ring of the sunken colours around a white disc, with a dot in the middle when checked.
void RadioMark(HDC dc, POINT at, bool checked, bool enabled) {
    // With 12 pixels the centre is 5.5, between the two middle pixels, which keeps the circle
    // symmetrical.
    const double centre = (kRadioSize - 1) / 2.0;
    for (int y = 0; y < kRadioSize; ++y)
        for (int x = 0; x < kRadioSize; ++x) {
            const double dx = x - centre, dy = y - centre;
            // The squared distance, compared with squared radii to avoid a square root. The radii
            // are 6, 5 and 4; the corner pixel gives 60.5, above 36, and stays unpainted.
            const double distance = dx * dx + dy * dy;
            const double outer = centre + 0.5, inner = centre - 0.5, face = centre - 1.5;
            int color = -1;
            if (distance <= face * face)
                color = enabled ? COLOR_WINDOW : COLOR_3DFACE;
            else if (distance <= inner * inner)
                color = dx + dy < 0 ? COLOR_3DDKSHADOW : COLOR_3DLIGHT;
            else if (distance <= outer * outer)
                color = dx + dy < 0 ? COLOR_3DSHADOW : COLOR_3DHIGHLIGHT;
            // Comes after the ring tests so that the dot replaces the face colour.
            if (checked && distance <= 2.5 * 2.5)
                color = enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT;
            if (color >= 0)
                Pixel(dc, at.x + x, at.y + y, color);
        }
}

void DownArrow(HDC dc, const RECT& rect, bool enabled) {
    const int width = 7;
    const int left = (rect.left + rect.right - width) / 2;
    const int top = (rect.top + rect.bottom - 4) / 2;
    // Rows are 7, 5, 3 and 1 pixels wide. In a 17 by 17 rectangle the first spans x 5 to 12 at y
    // 6.
    for (int row = 0; row < 4; ++row) {
        const RECT line{left + row, top + row, left + width - row, top + row + 1};
        Fill(dc, line, enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
    }
}

} // namespace controls
