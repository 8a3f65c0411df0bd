// Icons built from bitmaps: a mask and a colour bitmap, copied in at creation and copied out on
// request, and drawn through their mask. DestroyIcon serves these and the icons of resource tables alike.
#include "user_state.h"

#include <standin/resources.h>

namespace {

struct PixelIcon {
    ICONINFO info; // owns both bitmaps
};

std::mutex iconLock;
std::map<HICON, std::unique_ptr<PixelIcon>>& Icons() {
    static auto* icons = new std::map<HICON, std::unique_ptr<PixelIcon>>;
    return *icons;
}

// A bitmap of the same size and format with the same pixels; null for no bitmap.
HBITMAP CopyBitmap(HBITMAP source) {
    BITMAP format;
    if (!source || !GetObjectA(source, sizeof format, &format))
        return nullptr;
    HBITMAP copy = CreateBitmap(format.bmWidth, format.bmHeight, 1, format.bmBitsPixel, nullptr);
    HDC from = CreateCompatibleDC(nullptr);
    HDC to = CreateCompatibleDC(nullptr);
    HGDIOBJ oldFrom = SelectObject(from, source);
    HGDIOBJ oldTo = SelectObject(to, copy);
    BitBlt(to, 0, 0, format.bmWidth, format.bmHeight, from, 0, 0, SRCCOPY);
    SelectObject(from, oldFrom);
    SelectObject(to, oldTo);
    DeleteDC(from);
    DeleteDC(to);
    return copy;
}

// An icon of a resource table has no pixels of its own: it answers a black picture of its size with an
// opaque mask.
bool ResourceIconInfo(HICON icon, ICONINFO& info) {
    standin::IconDescription description;
    if (!standin::DescribeIcon(icon, description))
        return false;
    info.fIcon = TRUE;
    info.xHotspot = static_cast<DWORD>(description.width / 2);
    info.yHotspot = static_cast<DWORD>(description.height / 2);
    info.hbmMask = CreateBitmap(description.width, description.height, 1, 1, nullptr);
    HDC screen = GetDC(nullptr);
    info.hbmColor = CreateCompatibleBitmap(screen, description.width, description.height);
    ReleaseDC(nullptr, screen);
    return true;
}

} // namespace

// The mask is required; without a colour bitmap the icon is monochrome.
extern "C" HICON WINAPI CreateIconIndirect(PICONINFO piconinfo) {
    if (!piconinfo || !piconinfo->hbmMask) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto icon = std::make_unique<PixelIcon>(PixelIcon{*piconinfo});
    icon->info.hbmMask = CopyBitmap(piconinfo->hbmMask);
    icon->info.hbmColor = CopyBitmap(piconinfo->hbmColor);
    if (!icon->info.hbmMask)
        return nullptr;
    HICON handle = reinterpret_cast<HICON>(icon.get());
    std::lock_guard guard(iconLock);
    Icons()[handle] = std::move(icon);
    return handle;
}

// The caller owns the bitmaps it receives.
extern "C" BOOL WINAPI GetIconInfo(HICON hIcon, PICONINFO piconinfo) {
    if (!piconinfo)
        return FALSE;
    ICONINFO info;
    {
        std::lock_guard guard(iconLock);
        auto found = Icons().find(hIcon);
        if (found == Icons().end())
            return ResourceIconInfo(hIcon, *piconinfo);
        info = found->second->info;
    }
    *piconinfo = info;
    piconinfo->hbmMask = CopyBitmap(info.hbmMask);
    piconinfo->hbmColor = CopyBitmap(info.hbmColor);
    return TRUE;
}

extern "C" BOOL WINAPI DestroyIcon(HICON hIcon) {
    std::unique_ptr<PixelIcon> icon;
    {
        std::lock_guard guard(iconLock);
        auto found = Icons().find(hIcon);
        if (found == Icons().end())
            return user::DestroyResourceIcon(hIcon);
        icon = std::move(found->second);
        Icons().erase(found);
    }
    DeleteObject(icon->info.hbmMask);
    if (icon->info.hbmColor)
        DeleteObject(icon->info.hbmColor);
    return TRUE;
}

namespace {

// The pixels of a bitmap as 32-bit values, top row first; empty when it has none.
std::vector<RGBQUAD> PixelsOf(HBITMAP bitmap, int width, int height) {
    std::vector<RGBQUAD> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    HDC screen = GetDC(nullptr);
    const int rows =
        bitmap ? GetDIBits(screen, bitmap, 0, static_cast<UINT>(height), pixels.data(), &info, DIB_RGB_COLORS)
               : 0;
    ReleaseDC(nullptr, screen);
    if (rows != height)
        pixels.clear();
    return pixels;
}

} // namespace

// The icon at its own size (no size given) or the size asked for: its colour pixels where the mask is
// black. A monochrome icon's mask holds the AND rows over the XOR rows.
extern "C" BOOL WINAPI DrawIconEx(HDC hdc, int xLeft, int yTop, HICON hIcon, int cxWidth, int cyWidth, UINT,
                                  HBRUSH, UINT diFlags) {
    ICONINFO info{};
    if (!GetIconInfo(hIcon, &info))
        return FALSE;
    BITMAP mask{};
    GetObjectA(info.hbmMask, sizeof mask, &mask);
    const int width = static_cast<int>(mask.bmWidth);
    const int height = static_cast<int>(info.hbmColor ? mask.bmHeight : mask.bmHeight / 2);
    const std::vector<RGBQUAD> masks = PixelsOf(info.hbmMask, mask.bmWidth, mask.bmHeight);
    const std::vector<RGBQUAD> colors =
        info.hbmColor
            ? PixelsOf(info.hbmColor, width, height)
            : std::vector<RGBQUAD>(masks.begin() + static_cast<long>(masks.size() / 2), masks.end());
    const int cx = cxWidth > 0 ? cxWidth : width;
    const int cy = cyWidth > 0 ? cyWidth : height;
    if (!masks.empty() && colors.size() == static_cast<size_t>(width) * height && width > 0 && height > 0)
        for (int y = 0; y < cy; ++y)
            for (int x = 0; x < cx; ++x) {
                const size_t at =
                    static_cast<size_t>(y * height / cy) * width + static_cast<size_t>(x * width / cx);
                const bool transparent = masks[at].rgbRed != 0;
                if ((diFlags & DI_IMAGE) && (!(diFlags & DI_MASK) || !transparent))
                    SetPixel(hdc, xLeft + x, yTop + y,
                             RGB(colors[at].rgbRed, colors[at].rgbGreen, colors[at].rgbBlue));
            }
    DeleteObject(info.hbmMask);
    if (info.hbmColor)
        DeleteObject(info.hbmColor);
    return TRUE;
}
