// Three-dimensional edges of rectangles in the system colours: each border (outer, then inner) is a
// line on each side asked for, lighter at the top and left of a raised border and darker there on a
// sunken one.
#include <windows.h>

namespace {

struct BorderColors {
    int topLeft;
    int bottomRight;
};

// The colours of the outer and the inner border of each kind.
BorderColors Outer(UINT edge) {
    if (edge & BDR_RAISEDOUTER)
        return {COLOR_3DLIGHT, COLOR_3DDKSHADOW};
    return {COLOR_3DSHADOW, COLOR_3DHIGHLIGHT};
}
BorderColors Inner(UINT edge) {
    if (edge & BDR_RAISEDINNER)
        return {COLOR_3DHIGHLIGHT, COLOR_3DSHADOW};
    return {COLOR_3DDKSHADOW, COLOR_3DLIGHT};
}

void Line(HDC hdc, int left, int top, int right, int bottom, int color) {
    const RECT line{left, top, right, bottom};
    if (line.right > line.left && line.bottom > line.top)
        FillRect(hdc, &line, GetSysColorBrush(color));
}

// One border around the rectangle, which then shrinks by its width on the sides drawn.
void Border(HDC hdc, RECT& rect, BorderColors colors, UINT sides) {
    if (sides & BF_TOP)
        Line(hdc, rect.left, rect.top, rect.right, rect.top + 1, colors.topLeft);
    if (sides & BF_LEFT)
        Line(hdc, rect.left, rect.top, rect.left + 1, rect.bottom, colors.topLeft);
    if (sides & BF_BOTTOM)
        Line(hdc, rect.left, rect.bottom - 1, rect.right, rect.bottom, colors.bottomRight);
    if (sides & BF_RIGHT)
        Line(hdc, rect.right - 1, rect.top, rect.right, rect.bottom, colors.bottomRight);
    rect.left += (sides & BF_LEFT) ? 1 : 0;
    rect.top += (sides & BF_TOP) ? 1 : 0;
    rect.right -= (sides & BF_RIGHT) ? 1 : 0;
    rect.bottom -= (sides & BF_BOTTOM) ? 1 : 0;
}

} // namespace

// BF_MIDDLE fills what the borders leave with the face colour; BF_ADJUST gives that rectangle back.
extern "C" BOOL WINAPI DrawEdge(HDC hdc, LPRECT qrc, UINT edge, UINT grfFlags) {
    if (!qrc)
        return FALSE;
    RECT rect = *qrc;
    if (edge & (BDR_RAISEDOUTER | BDR_SUNKENOUTER))
        Border(hdc, rect, Outer(edge), grfFlags);
    if (edge & (BDR_RAISEDINNER | BDR_SUNKENINNER))
        Border(hdc, rect, Inner(edge), grfFlags);
    if (grfFlags & BF_MIDDLE)
        FillRect(hdc, &rect, GetSysColorBrush(COLOR_3DFACE));
    if (grfFlags & BF_ADJUST)
        *qrc = rect;
    return TRUE;
}
