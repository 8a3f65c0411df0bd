// GDI objects: bitmaps, brushes and regions; selecting them into device contexts and deleting them.
#include "gdi_state.h"

#include <standin/gdi32.h>

#include <algorithm>
#include <cstring>

namespace {

gdi::Bitmap MakeBitmap(int width, int height, int bitsPixel) {
    gdi::Bitmap bitmap;
    bitmap.width = std::max(width, 0);
    bitmap.height = std::max(height, 0);
    bitmap.bitsPixel = bitsPixel;
    bitmap.pixels.assign(static_cast<size_t>(bitmap.width) * bitmap.height, gdi::black);
    return bitmap;
}

// The rows of a device-dependent bitmap are padded to whole 16-bit words.
LONG WidthBytes(const gdi::Bitmap& bitmap) {
    return (bitmap.width * bitmap.bitsPixel + 15) / 16 * 2;
}

// Initial pixels in the device-dependent layout: top row first; 32-bit pixels as blue, green, red and
// an unused byte; 1-bit pixels most significant bit first, 1 for white.
void LoadPixels(gdi::Bitmap& bitmap, const BYTE* bits) {
    const LONG stride = WidthBytes(bitmap);
    for (int y = 0; y < bitmap.height; ++y) {
        const BYTE* row = bits + static_cast<size_t>(y) * stride;
        for (int x = 0; x < bitmap.width; ++x) {
            if (bitmap.IsMonochrome())
                bitmap.At(x, y) = (row[x / 8] & (0x80 >> (x % 8))) ? gdi::white : gdi::black;
            else
                bitmap.At(x, y) = RGB(row[4 * x + 2], row[4 * x + 1], row[4 * x]);
        }
    }
}

HGDIOBJ SelectBitmap(gdi::DC& dc, HDC hdc, HGDIOBJ handle, gdi::Bitmap& bitmap) {
    if (!dc.memory || (bitmap.selectedInto && bitmap.selectedInto != hdc) ||
        (bitmap.system && handle != gdi::StockBitmap()))
        return nullptr;
    HGDIOBJ previous = dc.state.bitmap;
    if (gdi::Bitmap* old = gdi::BitmapOf(previous); old && !old->system)
        old->selectedInto = nullptr;
    if (!bitmap.system)
        bitmap.selectedInto = hdc;
    dc.state.bitmap = handle;
    return previous;
}

} // namespace

namespace standin {

HBITMAP CreateSurface(int width, int height) {
    gdi::Bitmap bitmap = MakeBitmap(width, height, 32);
    bitmap.system = true;
    std::lock_guard guard(gdi::Lock());
    return static_cast<HBITMAP>(gdi::AddObject(std::move(bitmap)));
}

void ResizeSurface(HBITMAP surface, int width, int height) {
    std::lock_guard guard(gdi::Lock());
    gdi::Bitmap* bitmap = gdi::BitmapOf(surface);
    if (!bitmap)
        return;
    gdi::Bitmap resized = MakeBitmap(width, height, bitmap->bitsPixel);
    for (int y = 0; y < std::min(resized.height, bitmap->height); ++y)
        for (int x = 0; x < std::min(resized.width, bitmap->width); ++x)
            resized.At(x, y) = bitmap->At(x, y);
    bitmap->width = resized.width;
    bitmap->height = resized.height;
    bitmap->pixels = std::move(resized.pixels);
}

void DestroySurface(HBITMAP surface) {
    std::lock_guard guard(gdi::Lock());
    gdi::EraseObject(surface);
}

HBRUSH CreateSystemBrush(COLORREF color) {
    std::lock_guard guard(gdi::Lock());
    return static_cast<HBRUSH>(gdi::AddObject(gdi::Brush{color, true}));
}

COLORREF BitmapPixel(HBITMAP handle, int x, int y) {
    std::lock_guard guard(gdi::Lock());
    gdi::Bitmap* bitmap = gdi::BitmapOf(handle);
    return bitmap && bitmap->Contains(x, y) ? bitmap->At(x, y) : CLR_INVALID;
}

bool IsBitmapSelected(HBITMAP handle) {
    std::lock_guard guard(gdi::Lock());
    gdi::Bitmap* bitmap = gdi::BitmapOf(handle);
    return bitmap && bitmap->selectedInto;
}

} // namespace standin

extern "C" HBRUSH WINAPI CreateSolidBrush(COLORREF color) {
    std::lock_guard guard(gdi::Lock());
    return static_cast<HBRUSH>(gdi::AddObject(gdi::Brush{color & 0xFFFFFF}));
}

extern "C" HRGN WINAPI CreateRectRgn(int x1, int y1, int x2, int y2) {
    std::lock_guard guard(gdi::Lock());
    return static_cast<HRGN>(gdi::AddObject(gdi::Region{gdi::Normalised(RECT{x1, y1, x2, y2})}));
}

extern "C" HRGN WINAPI CreateRectRgnIndirect(const RECT* lprect) {
    if (!lprect) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return CreateRectRgn(lprect->left, lprect->top, lprect->right, lprect->bottom);
}

extern "C" int WINAPI GetRgnBox(HRGN hrgn, LPRECT lprc) {
    std::lock_guard guard(gdi::Lock());
    gdi::Region* region = gdi::RegionOf(hrgn);
    if (!region || !lprc)
        return ERROR;
    *lprc = region->rect;
    return gdi::IsEmpty(region->rect) ? NULLREGION : SIMPLEREGION;
}

// Only the device-dependent formats of this display: 1 bit (monochrome) or the display's colour depth.
extern "C" HBITMAP WINAPI CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitCount,
                                       const void* lpBits) {
    if (nWidth < 0 || nHeight < 0 || nPlanes != 1 ||
        (nBitCount != 1 && nBitCount != 16 && nBitCount != 24 && nBitCount != 32)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    gdi::Bitmap bitmap = MakeBitmap(nWidth, nHeight, static_cast<int>(nBitCount));
    if (lpBits && (nBitCount == 1 || nBitCount == 32))
        LoadPixels(bitmap, static_cast<const BYTE*>(lpBits));
    std::lock_guard guard(gdi::Lock());
    return static_cast<HBITMAP>(gdi::AddObject(std::move(bitmap)));
}

// The format of the bitmap selected into a memory DC (monochrome in a new one), or the display's; no
// area gives the stock 1 x 1 monochrome bitmap.
extern "C" HBITMAP WINAPI CreateCompatibleBitmap(HDC hdc, int cx, int cy) {
    std::lock_guard guard(gdi::Lock());
    gdi::DC* dc = gdi::DCOf(hdc);
    if (!dc || cx < 0 || cy < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (cx == 0 || cy == 0)
        return gdi::StockBitmap();
    const gdi::Bitmap* selected = dc->memory ? gdi::BitmapOf(dc->state.bitmap) : nullptr;
    const int bitsPixel = selected ? selected->bitsPixel : gdi::ScreenBitsPerPixel();
    return static_cast<HBITMAP>(gdi::AddObject(MakeBitmap(cx, cy, bitsPixel)));
}

// A bitmap goes only into a memory DC and only into one at a time; selecting a region selects it as
// the clipping region and answers the region's kind.
extern "C" HGDIOBJ WINAPI SelectObject(HDC hdc, HGDIOBJ h) {
    std::unique_lock guard(gdi::Lock());
    gdi::DC* dc = gdi::DCOf(hdc);
    gdi::Object* object = gdi::ObjectOf(h);
    if (!dc || !object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    if (auto* bitmap = std::get_if<gdi::Bitmap>(object))
        return SelectBitmap(*dc, hdc, h, *bitmap);
    if (std::holds_alternative<gdi::Brush>(*object)) {
        HGDIOBJ previous = dc->state.brush;
        dc->state.brush = h;
        return previous;
    }
    if (std::holds_alternative<gdi::Font>(*object)) {
        HGDIOBJ previous = dc->state.font;
        dc->state.font = h;
        return previous;
    }
    guard.unlock();
    return reinterpret_cast<HGDIOBJ>(static_cast<ULONG_PTR>(SelectClipRgn(hdc, static_cast<HRGN>(h))));
}

// A bitmap selected into a device context cannot be deleted; the system's objects stay. A DC whose
// font is deleted draws with the system font.
extern "C" BOOL WINAPI DeleteObject(HGDIOBJ ho) {
    std::lock_guard guard(gdi::Lock());
    gdi::Object* object = gdi::ObjectOf(ho);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (std::visit([](const auto& o) { return o.system; }, *object))
        return TRUE;
    if (auto* bitmap = std::get_if<gdi::Bitmap>(object); bitmap && bitmap->selectedInto)
        return FALSE;
    gdi::EraseObject(ho);
    return TRUE;
}

namespace {

// Describes bitmaps and fonts.
int Describe(HANDLE h, int c, LPVOID pv, bool wide) {
    std::lock_guard guard(gdi::Lock());
    if (int answer = 0; gdi::DescribeFont(h, c, pv, wide, answer))
        return answer;
    gdi::Bitmap* bitmap = gdi::BitmapOf(h);
    if (!bitmap) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    if (!pv)
        return sizeof(BITMAP);
    if (c < static_cast<int>(sizeof(BITMAP)))
        return 0;
    BITMAP description{
        0,      bitmap->width, bitmap->height, WidthBytes(*bitmap), 1, static_cast<WORD>(bitmap->bitsPixel),
        nullptr};
    std::memcpy(pv, &description, sizeof description);
    return sizeof(BITMAP);
}

} // namespace

extern "C" int WINAPI GetObjectA(HANDLE h, int c, LPVOID pv) {
    return Describe(h, c, pv, false);
}

extern "C" int WINAPI GetObjectW(HANDLE h, int c, LPVOID pv) {
    return Describe(h, c, pv, true);
}
