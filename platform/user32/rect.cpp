// Rectangle arithmetic. A rectangle includes its left and top edges and excludes its right and bottom.
#include <windows.h>

#include <algorithm>

namespace {

// Computes on RECT values for moving, comparing and combining rectangles, and treats a rectangle
// without positive width and height as empty. The combining functions build their result before
// they write the destination, so a caller may pass one rectangle as both source and destination. A
// null pointer gives FALSE, except in IsRectEmpty, which counts null as empty. Coordinates are
// added and subtracted without a check for overflow.
bool Empty(const RECT& rect) {
    return rect.right <= rect.left || rect.bottom <= rect.top;
}

} // namespace

extern "C" BOOL WINAPI SetRect(LPRECT lprc, int xLeft, int yTop, int xRight, int yBottom) {
    if (!lprc)
        return FALSE;
    *lprc = RECT{xLeft, yTop, xRight, yBottom};
    return TRUE;
}

extern "C" BOOL WINAPI SetRectEmpty(LPRECT lprc) {
    return SetRect(lprc, 0, 0, 0, 0);
}

extern "C" BOOL WINAPI OffsetRect(LPRECT lprc, int dx, int dy) {
    if (!lprc)
        return FALSE;
    *lprc = RECT{lprc->left + dx, lprc->top + dy, lprc->right + dx, lprc->bottom + dy};
    return TRUE;
}

// Each side moves, so the width changes by twice dx: 10 to 20 with dx 2 becomes 8 to 22. Negative
// amounts shrink, and a rectangle shrunk past nothing is stored with its edges crossed.
extern "C" BOOL WINAPI InflateRect(LPRECT lprc, int dx, int dy) {
    if (!lprc)
        return FALSE;
    *lprc = RECT{lprc->left - dx, lprc->top - dy, lprc->right + dx, lprc->bottom + dy};
    return TRUE;
}

extern "C" BOOL WINAPI IsRectEmpty(const RECT* lprc) {
    return !lprc || Empty(*lprc);
}

extern "C" BOOL WINAPI PtInRect(const RECT* lprc, POINT pt) {
    return lprc && pt.x >= lprc->left && pt.x < lprc->right && pt.y >= lprc->top && pt.y < lprc->bottom;
}

// Compares edges, not areas: two empty rectangles with different edges are not equal.
extern "C" BOOL WINAPI EqualRect(const RECT* lprc1, const RECT* lprc2) {
    return lprc1 && lprc2 && lprc1->left == lprc2->left && lprc1->top == lprc2->top &&
           lprc1->right == lprc2->right && lprc1->bottom == lprc2->bottom;
}

// An empty intersection gives the empty rectangle (0, 0, 0, 0) and FALSE.
extern "C" BOOL WINAPI IntersectRect(LPRECT lprcDst, const RECT* lprcSrc1, const RECT* lprcSrc2) {
    if (!lprcDst || !lprcSrc1 || !lprcSrc2)
        return FALSE;
    // Rectangles that only touch do not intersect: 0 to 10 and 10 to 20 give 10 to 10, which is
    // empty.
    const RECT result{std::max(lprcSrc1->left, lprcSrc2->left), std::max(lprcSrc1->top, lprcSrc2->top),
                      std::min(lprcSrc1->right, lprcSrc2->right),
                      std::min(lprcSrc1->bottom, lprcSrc2->bottom)};
    *lprcDst = Empty(result) ? RECT{0, 0, 0, 0} : result;
    return !Empty(result);
}

// Empty rectangles take no part.
extern "C" BOOL WINAPI UnionRect(LPRECT lprcDst, const RECT* lprcSrc1, const RECT* lprcSrc2) {
    if (!lprcDst || !lprcSrc1 || !lprcSrc2)
        return FALSE;
    if (Empty(*lprcSrc1) || Empty(*lprcSrc2)) {
        const RECT& other = Empty(*lprcSrc1) ? *lprcSrc2 : *lprcSrc1;
        *lprcDst = Empty(other) ? RECT{0, 0, 0, 0} : other;
        // This holds even when the destination is the rectangle just read, since the zeros written
        // for an empty one are empty too.
        return !Empty(other);
    }
    *lprcDst = RECT{std::min(lprcSrc1->left, lprcSrc2->left), std::min(lprcSrc1->top, lprcSrc2->top),
                    std::max(lprcSrc1->right, lprcSrc2->right), std::max(lprcSrc1->bottom, lprcSrc2->bottom)};
    return TRUE;
}

// The first rectangle less the second, where the rest is a rectangle: the second must span the
// first's whole width or height; otherwise the first is kept.
extern "C" BOOL WINAPI SubtractRect(LPRECT lprcDst, const RECT* lprcSrc1, const RECT* lprcSrc2) {
    if (!lprcDst || !lprcSrc1 || !lprcSrc2)
        return FALSE;
    RECT result = *lprcSrc1;
    const RECT& cut = *lprcSrc2;
    const bool spansWidth = cut.left <= result.left && cut.right >= result.right;
    const bool spansHeight = cut.top <= result.top && cut.bottom >= result.bottom;
    RECT overlap;
    // Only the return value matters here. For (0, 0, 10, 10), a cut of (0, 0, 10, 4) moves the top
    // to 4, while the band (0, 3, 10, 6) would leave two pieces, matches no branch and keeps the
    // whole.
    if (IntersectRect(&overlap, &result, &cut)) {
        if (spansWidth && spansHeight)
            result = RECT{0, 0, 0, 0};
        else if (spansWidth && cut.top <= result.top)
            result.top = cut.bottom;
        else if (spansWidth && cut.bottom >= result.bottom)
            result.bottom = cut.top;
        else if (spansHeight && cut.left <= result.left)
            result.left = cut.right;
        else if (spansHeight && cut.right >= result.right)
            result.right = cut.left;
    }
    *lprcDst = result;
    return !Empty(result);
}
