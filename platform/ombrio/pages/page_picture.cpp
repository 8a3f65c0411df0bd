/*
 * Paints a window tree on demand and reads its client area back as a list of colours, which can
 * then be written as a PNG file. PaintPage forces the painting first, then goes through a memory
 * bitmap to get at the pixels.
 */
#include "page_picture.h"

#include "png_file.h"

#include <standin/user32.h>

namespace ombrio::pages {

namespace {

constexpr COLORREF kOutside = RGB(255, 255, 255);

// Parents first, so that children are drawn over them.
void PaintTree(HWND page) {
    // This only marks the windows as needing paint; UpdateWindow then paints them at once, and
    // would send nothing to a window with no invalid area.
    RedrawWindow(page, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    for (const standin::WindowRecord& window : standin::WindowTree(page))
        UpdateWindow(window.handle);
}

} // namespace

// The client area copied at once from the window's device context into a bitmap of white, whose bits
// are then read row by row from the top.
Picture PaintPage(HWND page) {
    Picture picture;
    RECT client{};
    // A handle that is no window gives an empty picture, with width and height 0.
    if (!IsWindow(page) || !GetClientRect(page, &client))
        return picture;
    PaintTree(page);
    picture.width = client.right - client.left;
    picture.height = client.bottom - client.top;
    if (picture.width <= 0 || picture.height <= 0)
        return picture;
    HDC window = GetDC(page);
    HDC memory = CreateCompatibleDC(window);
    HBITMAP bitmap = CreateCompatibleBitmap(window, picture.width, picture.height);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    HBRUSH outside = CreateSolidBrush(kOutside);
    // Filled before the copy, so that white remains wherever the copy brings no pixels.
    FillRect(memory, &client, outside);
    DeleteObject(outside);
    BitBlt(memory, 0, 0, picture.width, picture.height, window, 0, 0, SRCCOPY);
    // GetDIBits needs a bitmap that is not selected into a device context, so the old one is put
    // back first.
    SelectObject(memory, previous);
    BITMAPINFOHEADER info{};
    info.biSize = sizeof info;
    info.biWidth = picture.width;
    // A negative height asks for rows from the top; a positive one would give the picture upside
    // down.
    info.biHeight = -picture.height;
    info.biPlanes = 1;
    info.biBitCount = 32;
    info.biCompression = BI_RGB;
    // At 32 bits a pixel the rows need no padding, so width times height elements are enough.
    std::vector<RGBQUAD> bits(static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height));
    GetDIBits(memory, bitmap, 0, static_cast<UINT>(picture.height), bits.data(),
              reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(page, window);
    picture.pixels.reserve(bits.size());
    for (const RGBQUAD& bit : bits)
        picture.pixels.push_back(RGB(bit.rgbRed, bit.rgbGreen, bit.rgbBlue));
    return picture;
}

bool WritePicture(const Picture& picture, const std::string& posixPath) {
    return WritePng(posixPath, picture.width, picture.height, picture.pixels);
}

} // namespace ombrio::pages
