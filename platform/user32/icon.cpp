// Icons: a mask and a colour bitmap, built from bitmaps (copied in at creation and copied out on request)
// or from an icon resource's picture, and drawn through their mask. An icon loaded from a module's
// resources remembers the module and the resource id; a shared one belongs to the system and stays valid.
#include "user_state.h"

#include <standin/resources.h>

#include <cstring>

namespace {

struct PixelIcon {
    ICONINFO info; // owns both bitmaps
    std::string library;
    UINT id = 0;
    bool shared = false;
    SIZE mask{}; // the mask's size, which its bitmap, the icon's own, keeps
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

HICON Keep(std::unique_ptr<PixelIcon> icon) {
    BITMAP mask{};
    GetObjectA(icon->info.hbmMask, sizeof mask, &mask);
    icon->mask = {mask.bmWidth, mask.bmHeight};
    HICON handle = reinterpret_cast<HICON>(icon.get());
    std::lock_guard guard(iconLock);
    Icons()[handle] = std::move(icon);
    return handle;
}

// The picture of an icon resource: a bitmap header whose height counts the colour rows and the mask
// rows, the palette, the colour rows and the mask rows, each row bottom first and padded to 32 bits.
class IconPicture {
public:
    // False when the bytes are no picture of a depth this reads (1, 4, 8, 24 or 32 bits) or end early.
    bool Read(const BYTE* bits, DWORD size) {
        if (size < sizeof header_)
            return false;
        std::memcpy(&header_, bits, sizeof header_);
        const LONG rows = header_.biHeight / 2;
        const WORD depth = header_.biBitCount;
        if (header_.biSize < sizeof header_ || header_.biSize > size || header_.biWidth <= 0 ||
            header_.biWidth > kLargest || rows <= 0 || rows > kLargest || header_.biPlanes != 1 ||
            header_.biCompression != BI_RGB ||
            (depth != 1 && depth != 4 && depth != 8 && depth != 24 && depth != 32))
            return false;
        width_ = header_.biWidth;
        height_ = rows;
        const DWORD colours = depth > 8 ? 0 : header_.biClrUsed ? header_.biClrUsed : 1u << depth;
        if (colours > 1u << (depth > 8 ? 0 : depth))
            return false;
        colourStride_ = (static_cast<DWORD>(width_) * depth + 31) / 32 * 4;
        maskStride_ = (static_cast<DWORD>(width_) + 31) / 32 * 4;
        const size_t needed = header_.biSize + static_cast<size_t>(colours) * 4 +
                              static_cast<size_t>(colourStride_ + maskStride_) * static_cast<DWORD>(height_);
        if (needed > size)
            return false;
        palette_ = bits + header_.biSize;
        colourRows_ = palette_ + static_cast<size_t>(colours) * 4;
        maskRows_ = colourRows_ + static_cast<size_t>(colourStride_) * static_cast<DWORD>(height_);
        colours_ = colours;
        return true;
    }

    // The icon of the picture at cx x cy, the picture scaled to it.
    std::unique_ptr<PixelIcon> Icon(int cx, int cy) const {
        const WORD maskStride = static_cast<WORD>((cx + 15) / 16 * 2);
        std::vector<BYTE> colour(static_cast<size_t>(cx) * cy * 4);
        std::vector<BYTE> mask(static_cast<size_t>(maskStride) * cy);
        for (int y = 0; y < cy; ++y)
            for (int x = 0; x < cx; ++x) {
                const int sx = x * width_ / cx;
                const int sy = height_ - 1 - y * height_ / cy;
                const RGBQUAD pixel = Colour(sx, sy);
                BYTE* out = &colour[(static_cast<size_t>(y) * cx + x) * 4];
                out[0] = pixel.rgbBlue;
                out[1] = pixel.rgbGreen;
                out[2] = pixel.rgbRed;
                if (Bit(maskRows_ + static_cast<size_t>(sy) * maskStride_, sx, 1))
                    mask[static_cast<size_t>(y) * maskStride + x / 8] |= static_cast<BYTE>(0x80 >> (x % 8));
            }
        auto icon = std::make_unique<PixelIcon>();
        icon->info = {TRUE, static_cast<DWORD>(cx / 2), static_cast<DWORD>(cy / 2),
                      CreateBitmap(cx, cy, 1, 1, mask.data()), CreateBitmap(cx, cy, 1, 32, colour.data())};
        return icon;
    }

private:
    static constexpr LONG kLargest = 256;

    static unsigned Bit(const BYTE* row, int x, int depth) {
        const size_t bit = static_cast<size_t>(x) * depth;
        return (row[bit / 8] >> (8 - depth - bit % 8)) & ((1u << depth) - 1);
    }

    RGBQUAD Colour(int x, int y) const {
        const BYTE* row = colourRows_ + static_cast<size_t>(y) * colourStride_;
        const WORD depth = header_.biBitCount;
        if (depth > 8) {
            const BYTE* pixel = row + static_cast<size_t>(x) * (depth / 8);
            return {pixel[0], pixel[1], pixel[2], 0};
        }
        const unsigned index = Bit(row, x, depth);
        RGBQUAD entry{};
        if (index < colours_)
            std::memcpy(&entry, palette_ + index * 4, sizeof entry);
        return entry;
    }

    BITMAPINFOHEADER header_{};
    LONG width_ = 0;
    LONG height_ = 0;
    DWORD colours_ = 0;
    DWORD colourStride_ = 0;
    DWORD maskStride_ = 0;
    const BYTE* palette_ = nullptr;
    const BYTE* colourRows_ = nullptr;
    const BYTE* maskRows_ = nullptr;
};

} // namespace

HICON user::IconFromResource(const BYTE* bits, DWORD size, int cx, int cy, const IconOrigin& origin) {
    IconPicture picture;
    if (!bits || cx <= 0 || cy <= 0 || !picture.Read(bits, size))
        return nullptr;
    std::unique_ptr<PixelIcon> icon = picture.Icon(cx, cy);
    icon->library = origin.library;
    icon->id = origin.id;
    icon->shared = origin.shared;
    return Keep(std::move(icon));
}

// The mask is required; without a colour bitmap the icon is monochrome.
extern "C" HICON WINAPI CreateIconIndirect(PICONINFO piconinfo) {
    if (!piconinfo || !piconinfo->hbmMask) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto icon = std::make_unique<PixelIcon>();
    icon->info = *piconinfo;
    icon->info.hbmMask = CopyBitmap(piconinfo->hbmMask);
    icon->info.hbmColor = CopyBitmap(piconinfo->hbmColor);
    if (!icon->info.hbmMask)
        return nullptr;
    return Keep(std::move(icon));
}

// The caller owns the bitmaps it receives.
extern "C" BOOL WINAPI GetIconInfo(HICON hIcon, PICONINFO piconinfo) {
    if (!piconinfo)
        return FALSE;
    ICONINFO info;
    {
        std::lock_guard guard(iconLock);
        auto found = Icons().find(hIcon);
        if (found == Icons().end()) {
            SetLastError(ERROR_INVALID_CURSOR_HANDLE);
            return FALSE;
        }
        info = found->second->info;
    }
    *piconinfo = info;
    piconinfo->hbmMask = CopyBitmap(info.hbmMask);
    piconinfo->hbmColor = CopyBitmap(info.hbmColor);
    return TRUE;
}

// A shared icon is the system's: destroying it does nothing.
extern "C" BOOL WINAPI DestroyIcon(HICON hIcon) {
    std::unique_ptr<PixelIcon> icon;
    {
        std::lock_guard guard(iconLock);
        auto found = Icons().find(hIcon);
        if (found == Icons().end()) {
            SetLastError(ERROR_INVALID_CURSOR_HANDLE);
            return FALSE;
        }
        if (found->second->shared)
            return TRUE;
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

namespace standin {

bool DescribeIcon(HICON icon, IconDescription& description) {
    std::lock_guard guard(iconLock);
    auto found = Icons().find(icon);
    if (found == Icons().end() || found->second->library.empty())
        return false;
    const PixelIcon& pixels = *found->second;
    // Field by field, so that a description asked for again keeps its text's storage.
    description.library.assign(pixels.library);
    description.id = pixels.id;
    description.width = pixels.mask.cx;
    description.height = pixels.mask.cy;
    description.shared = pixels.shared;
    return true;
}

long LiveIcons() {
    std::lock_guard guard(iconLock);
    return static_cast<long>(Icons().size());
}

} // namespace standin
