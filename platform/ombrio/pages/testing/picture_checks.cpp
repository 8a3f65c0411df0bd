/*
 * Looks for the traces that visible controls should leave in a page's picture. MissingInk walks
 * the window tree, brings each control's rectangle into page coordinates, and asks TextArea where
 * text should be and MissingLines whether the expected edges are there. Both work from the class
 * name and style bits, and the pixels are then judged by colour alone.
 */
#include "picture_checks.h"

#include <standin/user32.h>

#include <commctrl.h>

namespace ombrio::pages::testing {

namespace {

// No bounds are checked: x and y must lie inside the picture. MissingInk drops controls that stick
// out of it before anything is sampled.
COLORREF At(const Picture& picture, int x, int y) {
    return picture
        .pixels[static_cast<size_t>(y) * static_cast<size_t>(picture.width) + static_cast<size_t>(x)];
}

// Text is drawn in the window text, button text or grey text colour: darker than half.
bool IsTextPixel(COLORREF pixel) {
    // The weights add up to 1000, so a grey keeps its own value: 127 counts as text and 128 does
    // not. Pure blue gives 29 and counts, pure green gives 149 and does not.
    return (299 * GetRValue(pixel) + 587 * GetGValue(pixel) + 114 * GetBValue(pixel)) / 1000 < 128;
}

// A line of a frame or an edge on the page: not the face colour.
bool IsLinePixel(COLORREF pixel) {
    return pixel != GetSysColor(COLOR_3DFACE);
}

bool HasTextPixel(const Picture& picture, const RECT& area) {
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (IsTextPixel(At(picture, x, y)))
                return true;
    return false;
}

// Most of a row (or a column) of the area is line pixels.
bool HasLine(const Picture& picture, int fromX, int fromY, int length, bool across) {
    int line = 0;
    for (int i = 0; i < length; ++i)
        line += IsLinePixel(across ? At(picture, fromX + i, fromY) : At(picture, fromX, fromY + i));
    // Three quarters are enough, so a line may have gaps: a length of 40 needs 30 line pixels. A
    // length of zero or less never has a line.
    return length > 0 && line * 4 >= length * 3;
}

struct Control {
    std::string className;
    DWORD style;
    DWORD exStyle;
    std::string text;
    RECT rect; // in the page's client coordinates
};

std::string Named(const Control& control) {
    return control.className + " \"" + control.text + "\" at (" + std::to_string(control.rect.left) + ", " +
           std::to_string(control.rect.top) + ")";
}

int LineHeight(HWND control) {
    HDC dc = GetDC(control);
    // A null answer to WM_GETFONT means that the control uses the system font.
    HGDIOBJ font = reinterpret_cast<HGDIOBJ>(SendMessageA(control, WM_GETFONT, 0, 0));
    HGDIOBJ previous = SelectObject(dc, font ? font : GetStockObject(SYSTEM_FONT));
    TEXTMETRICA metrics{};
    GetTextMetricsA(dc, &metrics);
    // The old font goes back before the device context is released, so the control's font is not
    // left selected in it.
    SelectObject(dc, previous);
    ReleaseDC(control, dc);
    return metrics.tmHeight;
}

// Where the control's text is drawn (empty when it shows none), and whether it draws lines at its
// edges.
RECT TextArea(HWND handle, const Control& control) {
    RECT area = control.rect;
    // The low five bits hold the type of a static control; they mean something else for other
    // classes, so type is used for Static only.
    const DWORD type = control.style & 0x1F;
    const bool bordered = (control.style & WS_BORDER) || (control.exStyle & WS_EX_CLIENTEDGE);
    // A header control keeps its labels in its items and not in its window text, so an empty text
    // says nothing about it.
    if (control.text.empty() && control.className != "SysHeader32")
        return RECT{0, 0, 0, 0};
    if (control.className == "Static")
        return type <= SS_RIGHT || type == SS_SIMPLE || type == SS_LEFTNOWORDWRAP ? area : RECT{0, 0, 0, 0};
    if (control.className == "Button") {
        const DWORD kind = control.style & BS_TYPEMASK;
        // The title sits on the top edge of the frame, so one line of text from the top is
        // searched, with the corners left out.
        if (kind == BS_GROUPBOX)
            return RECT{area.left + 6, area.top, area.right - 6, area.top + LineHeight(handle)};
        // Any dark pixel counts as text, so the border of a push button is cut off. For check
        // boxes and radio buttons the 15 pixels on the left, where the mark is, are skipped.
        if (kind == BS_PUSHBUTTON || kind == BS_DEFPUSHBUTTON)
            InflateRect(&area, -3, -3);
        else
            area.left += 15;
        return area;
    }
    if (control.className == "Edit") {
        InflateRect(&area, bordered ? -3 : 0, bordered ? -3 : 0);
        return area;
    }
    // The drop-down arrow is dark as well, so the width of a scroll bar is left out on the right.
    // The height is held to one line of text.
    if (control.className == "ComboBox")
        return RECT{area.left + 3, area.top + 3, area.right - GetSystemMetrics(SM_CXVSCROLL) - 3,
                    std::min(area.bottom, area.top + LineHeight(handle) + 5)};
    if (control.className == "SysHeader32")
        return SendMessageA(handle, HDM_GETITEMCOUNT, 0, 0) > 0
                   ? RECT{area.left + 3, area.top + 3, area.right, area.bottom - 3}
                   : RECT{0, 0, 0, 0};
    return RECT{0, 0, 0, 0};
}

// The lines a control draws: the top edge of a frame or a bordered control (a list view's left edge),
// the left side of a group box.
std::string MissingLines(HWND handle, const Picture& picture, const Control& control) {
    const RECT& r = control.rect;
    const DWORD type = control.style & 0x1F;
    const bool bordered = (control.style & WS_BORDER) || (control.exStyle & WS_EX_CLIENTEDGE);
    const bool frame = control.className == "Static" &&
                       ((type >= SS_BLACKFRAME && type <= SS_WHITEFRAME) ||
                        (type >= SS_ETCHEDHORZ && type <= SS_ETCHEDFRAME) || (control.style & SS_SUNKEN));
    const bool groupBox = control.className == "Button" && (control.style & BS_TYPEMASK) == BS_GROUPBOX;
    const bool edged =
        bordered && (control.className == "Edit" || control.className == "ListBox" ||
                     control.className == "SysListView32" || control.className == "SysTreeView32");
    if (groupBox) {
        // The search starts below the title. With a top of 10, a bottom of 60 and a line height of
        // 13 it covers 36 pixels from y = 23, of which 27 must be line pixels.
        const int top = r.top + LineHeight(handle);
        return HasLine(picture, r.left, top, r.bottom - top - 1, false)
                   ? ""
                   : "no frame of the group box " + Named(control);
    }
    // A list view's header covers the top of its border: its left side shows.
    const bool top = control.className != "SysListView32";
    // A combo box is expected to have a line whatever its border styles say, while the other
    // controls need a frame type or a border style.
    if ((frame || edged || control.className == "ComboBox") &&
        !(top ? HasLine(picture, r.left, r.top, r.right - r.left, true)
              : HasLine(picture, r.left, r.top, r.bottom - r.top, false)))
        return "no lines of " + Named(control);
    return "";
}

} // namespace

std::vector<std::string> MissingInk(HWND page, const Picture& picture) {
    std::vector<std::string> missing;
    const RECT whole{0, 0, picture.width, picture.height};
    for (const standin::WindowRecord& record : standin::WindowTree(page)) {
        if (record.depth == 0 || !IsWindowVisible(record.handle))
            continue;
        Control control{record.className, record.style, record.exStyle, record.text, {}};
        GetWindowRect(record.handle, &control.rect);
        // A RECT is passed as two points. The null source window stands for screen coordinates,
        // which is what GetWindowRect gives.
        MapWindowPoints(nullptr, page, reinterpret_cast<LPPOINT>(&control.rect), 2);
        RECT inside{};
        IntersectRect(&inside, &control.rect, &whole);
        // The intersection equals the rectangle only when the control lies wholly inside the
        // picture.
        if (!EqualRect(&inside, &control.rect) || IsRectEmpty(&control.rect))
            continue;
        const RECT text = TextArea(record.handle, control);
        // An empty area means that no text is expected. One control can be reported twice, for its
        // text and for its lines.
        if (!IsRectEmpty(&text) && !HasTextPixel(picture, text))
            missing.push_back("no text in " + Named(control));
        if (std::string lines = MissingLines(record.handle, picture, control); !lines.empty())
            missing.push_back(lines);
    }
    return missing;
}

} // namespace ombrio::pages::testing
