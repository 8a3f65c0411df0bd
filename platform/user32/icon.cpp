// Icons built from bitmaps: a mask and a colour bitmap, copied in at creation and copied out on
// request. DestroyIcon serves these and the icons of resource tables alike.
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
