// The Windows bodies of a bitmap's pixels and whether a DC holds it, read through a memory DC of
// their own: a bitmap is selected into one DC at a time.
#include <windows.h>

#include <standin/gdi32.h>

namespace {

// Runs read with the bitmap selected into a memory DC; false when it cannot be selected.
template <typename Read> bool WithBitmapSelected(HBITMAP bitmap, Read read) {
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, bitmap);
    if (previous) {
        read(dc);
        SelectObject(dc, previous);
    }
    DeleteDC(dc);
    return previous != nullptr;
}

} // namespace

namespace standin {

COLORREF BitmapPixel(HBITMAP bitmap, int x, int y) {
    COLORREF pixel = CLR_INVALID;
    WithBitmapSelected(bitmap, [&](HDC dc) { pixel = GetPixel(dc, x, y); });
    return pixel;
}

bool IsBitmapSelected(HBITMAP bitmap) {
    return GetObjectType(bitmap) == OBJ_BITMAP && !WithBitmapSelected(bitmap, [](HDC) {});
}

} // namespace standin
