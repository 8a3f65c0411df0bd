// A memory DC with a 32-bit bitmap of its own, for the GDI tests.
#pragma once

#include <standin/gdi32.h>

namespace gdi_testing {

// A memory DC with a 32-bit bitmap of its own, filled black.
class Canvas {
public:
    Canvas(int width, int height) : dc(CreateCompatibleDC(nullptr)) {
        HDC screen = standin::CreateDeviceDC(standin::CreateSurface(1, 1), POINT{0, 0}, RECT{0, 0, 1, 1});
        bitmap = CreateCompatibleBitmap(screen, width, height);
        DeleteDC(screen);
        previous = SelectObject(dc, bitmap);
    }
    ~Canvas() {
        SelectObject(dc, previous);
        DeleteDC(dc);
        DeleteObject(bitmap);
    }
    void Fill(RECT rect, COLORREF color) {
        HBRUSH brush = CreateSolidBrush(color);
        HGDIOBJ old = SelectObject(dc, brush);
        PatBlt(dc, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, PATCOPY);
        SelectObject(dc, old);
        DeleteObject(brush);
    }
    COLORREF Pixel(int x, int y) const { return standin::BitmapPixel(bitmap, x, y); }
    // The smallest rectangle around the pixels of the area that are not the colour; empty when none are.
    RECT InkBox(RECT area, COLORREF background) const {
        RECT box{area.right, area.bottom, area.left, area.top};
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                if (Pixel(x, y) != background) {
                    box.left = box.left < x ? box.left : x;
                    box.top = box.top < y ? box.top : y;
                    box.right = box.right > x + 1 ? box.right : x + 1;
                    box.bottom = box.bottom > y + 1 ? box.bottom : y + 1;
                }
        return box.left < box.right ? box : RECT{0, 0, 0, 0};
    }

    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ previous;
};

} // namespace gdi_testing
