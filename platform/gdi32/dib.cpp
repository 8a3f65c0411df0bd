// Device-independent bitmaps: reading a bitmap's format and pixels, and writing pixels into it. A
// 32-bit device bitmap reports its format as BI_BITFIELDS with the masks of red, green and blue; its
// pixels read and write as BI_RGB or with those masks.
#include "gdi_state.h"

#include <algorithm>
#include <cstring>

namespace {

bool IsSupportedDepth(WORD bits) {
    return bits == 1 || bits == 24 || bits == 32;
}

constexpr DWORD colourMasks[3] = {0x00FF0000, 0x0000FF00, 0x000000FF};

// BI_RGB at any supported depth, or BI_BITFIELDS with the masks of red, green and blue at 32 bits (read
// from the colour table when asked, written there otherwise).
bool IsSupportedFormat(const BITMAPINFO& info, bool masksGiven) {
    const BITMAPINFOHEADER& header = info.bmiHeader;
    if (!IsSupportedDepth(header.biBitCount))
        return false;
    if (header.biCompression == BI_RGB)
        return true;
    return header.biCompression == BI_BITFIELDS && header.biBitCount == 32 &&
           (!masksGiven || std::memcmp(info.bmiColors, colourMasks, sizeof colourMasks) == 0);
}

// DIB rows are padded to whole 32-bit words.
DWORD Stride(LONG width, WORD bits) {
    return static_cast<DWORD>((width * bits + 31) / 32 * 4);
}

DWORD ImageSize(const BITMAPINFOHEADER& header) {
    const LONG height = header.biHeight < 0 ? -header.biHeight : header.biHeight;
    return Stride(header.biWidth, header.biBitCount) * static_cast<DWORD>(height);
}

// The row of the bitmap that a scan line of the DIB holds: bottom-up unless the height is negative.
int BitmapRow(const BITMAPINFOHEADER& header, int bitmapHeight, UINT scanLine) {
    return header.biHeight < 0 ? static_cast<int>(scanLine) : bitmapHeight - 1 - static_cast<int>(scanLine);
}

void FillFormat(BITMAPINFOHEADER& header, const gdi::Bitmap& bitmap) {
    header.biWidth = bitmap.width;
    header.biHeight = bitmap.height;
    header.biPlanes = 1;
    header.biBitCount = static_cast<WORD>(bitmap.bitsPixel);
    header.biCompression = bitmap.bitsPixel == 32 ? BI_BITFIELDS : BI_RGB;
    header.biSizeImage = ImageSize(header);
    header.biXPelsPerMeter = header.biYPelsPerMeter = 0;
    header.biClrUsed = header.biClrImportant = 0;
}

// A 1-bit DIB has a colour table of two entries: black and white; a BI_BITFIELDS one the three masks.
void FillColorTable(BITMAPINFO& info) {
    if (info.bmiHeader.biCompression == BI_BITFIELDS) {
        std::memcpy(info.bmiColors, colourMasks, sizeof colourMasks);
        return;
    }
    if (info.bmiHeader.biBitCount != 1)
        return;
    RGBQUAD* table = info.bmiColors;
    table[0] = RGBQUAD{0, 0, 0, 0};
    table[1] = RGBQUAD{0xFF, 0xFF, 0xFF, 0};
}

COLORREF ReadPixel(const BYTE* row, int x, WORD bits, const RGBQUAD* table) {
    switch (bits) {
    case 1: {
        const RGBQUAD entry = table[(row[x / 8] >> (7 - x % 8)) & 1];
        return RGB(entry.rgbRed, entry.rgbGreen, entry.rgbBlue);
    }
    case 24:
        return RGB(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
    default:
        return RGB(row[4 * x + 2], row[4 * x + 1], row[4 * x]);
    }
}

void WritePixel(BYTE* row, int x, WORD bits, COLORREF color) {
    switch (bits) {
    case 1:
        if (gdi::ToMonochrome(color) == gdi::white)
            row[x / 8] |= static_cast<BYTE>(0x80 >> (x % 8));
        else
            row[x / 8] &= static_cast<BYTE>(~(0x80 >> (x % 8)));
        break;
    case 24:
        row[3 * x] = GetBValue(color);
        row[3 * x + 1] = GetGValue(color);
        row[3 * x + 2] = GetRValue(color);
        break;
    default:
        row[4 * x] = GetBValue(color);
        row[4 * x + 1] = GetGValue(color);
        row[4 * x + 2] = GetRValue(color);
        row[4 * x + 3] = 0;
        break;
    }
}

} // namespace

// Without bits and with a bit count of 0, fills the header with the bitmap's own format; without bits
// and with a bit count, fills the image size (and a 1-bit colour table); with bits, copies the scan
// lines in the header's format and answers how many were copied.
extern "C" int WINAPI GetDIBits(HDC hdc, HBITMAP hbm, UINT start, UINT cLines, LPVOID lpvBits,
                                LPBITMAPINFO lpbmi, UINT usage) {
    std::lock_guard guard(gdi::Lock());
    gdi::Bitmap* bitmap = gdi::BitmapOf(hbm);
    if (!gdi::DCOf(hdc) || !bitmap || !lpbmi || lpbmi->bmiHeader.biSize < sizeof(BITMAPINFOHEADER) ||
        usage != DIB_RGB_COLORS) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    BITMAPINFOHEADER& header = lpbmi->bmiHeader;
    if (!lpvBits && header.biBitCount == 0) {
        FillFormat(header, *bitmap);
        return 1;
    }
    if (!IsSupportedFormat(*lpbmi, false)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (header.biWidth == 0)
        header.biWidth = bitmap->width;
    if (header.biHeight == 0)
        header.biHeight = bitmap->height;
    header.biSizeImage = ImageSize(header);
    FillColorTable(*lpbmi);
    if (!lpvBits)
        return 1;
    const DWORD stride = Stride(header.biWidth, header.biBitCount);
    const int width = std::min<int>(header.biWidth, bitmap->width);
    UINT copied = 0;
    for (UINT line = start; line < start + cLines && static_cast<int>(line) < bitmap->height;
         ++line, ++copied) {
        BYTE* row = static_cast<BYTE*>(lpvBits) + static_cast<size_t>(line - start) * stride;
        const int y = BitmapRow(header, bitmap->height, line);
        for (int x = 0; x < width; ++x)
            WritePixel(row, x, header.biBitCount, bitmap->At(x, y));
    }
    return static_cast<int>(copied);
}

extern "C" int WINAPI SetDIBits(HDC hdc, HBITMAP hbm, UINT start, UINT cLines, const void* lpBits,
                                const BITMAPINFO* lpbmi, UINT ColorUse) {
    std::lock_guard guard(gdi::Lock());
    gdi::Bitmap* bitmap = gdi::BitmapOf(hbm);
    if (!gdi::DCOf(hdc) || !bitmap || bitmap->system || !lpBits || !lpbmi ||
        lpbmi->bmiHeader.biSize < sizeof(BITMAPINFOHEADER) || ColorUse != DIB_RGB_COLORS ||
        !IsSupportedFormat(*lpbmi, true)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const BITMAPINFOHEADER& header = lpbmi->bmiHeader;
    const DWORD stride = Stride(header.biWidth, header.biBitCount);
    const int width = std::min<int>(header.biWidth, bitmap->width);
    UINT copied = 0;
    for (UINT line = start; line < start + cLines && static_cast<int>(line) < bitmap->height;
         ++line, ++copied) {
        const BYTE* row = static_cast<const BYTE*>(lpBits) + static_cast<size_t>(line - start) * stride;
        const int y = BitmapRow(header, bitmap->height, line);
        for (int x = 0; x < width; ++x) {
            const COLORREF color = ReadPixel(row, x, header.biBitCount, lpbmi->bmiColors);
            bitmap->At(x, y) = bitmap->IsMonochrome() ? gdi::ToMonochrome(color) : color;
        }
    }
    return static_cast<int>(copied);
}
