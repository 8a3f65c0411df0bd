// Value types over the platform's point, size and rectangle.
#pragma once

#include <windows.h>

#include <cstdlib>
#include <utility>

class CbvPoint : public POINT {
public:
    CbvPoint() : POINT{0, 0} {}
    CbvPoint(LONG x, LONG y) : POINT{x, y} {}
    CbvPoint(const POINT& point) : POINT(point) {}
};

class CbvSize : public SIZE {
public:
    CbvSize() : SIZE{0, 0} {}
    CbvSize(LONG cx, LONG cy) : SIZE{cx, cy} {}
    CbvSize(const SIZE& size) : SIZE(size) {}
    bool operator==(const CbvSize& other) const { return cx == other.cx && cy == other.cy; }
};

class CbvRect : public RECT {
public:
    CbvRect() : RECT{0, 0, 0, 0} {}
    CbvRect(LONG left, LONG top, LONG right, LONG bottom) : RECT{left, top, right, bottom} {}
    CbvRect(const RECT& rect) : RECT(rect) {}
    bool operator==(const CbvRect& other) const { return ::EqualRect(this, &other) != FALSE; }

    LONG Width() const { return std::labs(right - left); }
    LONG Height() const { return std::labs(bottom - top); }
    CbvSize Size() const { return CbvSize(Width(), Height()); }
    CbvPoint TopLeft() const { return CbvPoint(left, top); }

    // Swaps left and right when right is less than left, and top and bottom likewise.
    void Normalize() {
        if (right < left)
            std::swap(left, right);
        if (bottom < top)
            std::swap(top, bottom);
    }
    // Keeps the part that the other rectangle shares (empty when they do not meet).
    BOOL IntersectWith(const RECT& other) { return ::IntersectRect(this, this, &other); }

    // The two corners as the points that the platform's conversions take.
    LPPOINT Points() { return reinterpret_cast<LPPOINT>(this); }
};
