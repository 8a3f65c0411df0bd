#include "page_picture.h"

#include "png_file.h"

#include <standin/user32.h>

namespace ombrio::pages {

namespace {

constexpr COLORREF kOutside = RGB(255, 255, 255);

// Parents first, so that children are drawn over them.
void PaintTree(HWND page) {
    RedrawWindow(page, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    for (const standin::WindowRecord& window : standin::WindowTree(page))
        UpdateWindow(window.handle);
}

} // namespace

Picture PaintPage(HWND page) {
    Picture picture;
    RECT client{};
    if (!IsWindow(page) || !GetClientRect(page, &client))
        return picture;
    PaintTree(page);
    picture.width = client.right - client.left;
    picture.height = client.bottom - client.top;
    picture.pixels.reserve(static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height));
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const COLORREF pixel = standin::WindowPixel(page, x, y);
            picture.pixels.push_back(pixel == CLR_INVALID ? kOutside : pixel);
        }
    return picture;
}

bool WritePagePicture(HWND page, const std::string& posixPath) {
    const Picture picture = PaintPage(page);
    return WritePng(posixPath, picture.width, picture.height, picture.pixels);
}

} // namespace ombrio::pages
