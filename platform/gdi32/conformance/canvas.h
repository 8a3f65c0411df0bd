// A memory DC with a 32-bit bitmap of its own, filled black, for the GDI conformance tests.
#pragma once

#include <windows.h>

namespace conformance {

class Canvas {
public:
    Canvas(int width, int height)
        : dc(CreateCompatibleDC(nullptr)), bitmap(CreateBitmap(width, height, 1, 32, nullptr)),
          previous(SelectObject(dc, bitmap)) {
        Fill(RECT{0, 0, width, height}, RGB(0, 0, 0));
    }
    ~Canvas() {
        SelectObject(dc, previous);
        DeleteDC(dc);
        DeleteObject(bitmap);
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    void Fill(RECT rect, COLORREF color) {
        HBRUSH brush = CreateSolidBrush(color);
        HGDIOBJ old = SelectObject(dc, brush);
        PatBlt(dc, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, PATCOPY);
        SelectObject(dc, old);
        DeleteObject(brush);
    }
    COLORREF Pixel(int x, int y) const { return GetPixel(dc, x, y); }

    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ previous;
};

} // namespace conformance
