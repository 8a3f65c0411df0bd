/*
 * Stores GDI bitmaps and icons in a stream and rebuilds them. A bitmap record holds the byte size
 * N of the colour table, a BITMAPINFOHEADER followed by N bytes of table, and then the pixels; an
 * icon record holds a presence flag, the icon's fields and two bitmap records, mask before colour.
 * Writer and reader both derive N from bvColourTableSize, so changing its rules changes which
 * records can be read. CbvBitmap and CbvIcon replace their handle only after the whole record has
 * been read, so an exception leaves the old one in place.
 */
#include "utility/bvbitmaprecord.h"

#include "utility/bvdc.h"
#include "utility/bvgdiobj.h"

#include <vector>

namespace {

constexpr DWORD recordHeaderValue1 = 1;
constexpr DWORD bitmapHeaderSize = sizeof(BITMAPINFOHEADER);
// The largest colour table the record defines (256 entries), and the largest pixel data accepted.
constexpr DWORD largestColourTable = 1024;
constexpr ULONGLONG largestImage = 64 * 1024 * 1024;
// In the table below: four bytes for each colour used, or 4 when none is given.
constexpr DWORD perColourUsed = 0;

struct ColourTableRule {
    WORD bitCount;
    DWORD compression;
    DWORD size;
};
constexpr ColourTableRule colourTableRules[] = {
    {1, BI_RGB, 8},
    {4, BI_RGB, 64},
    {8, BI_RGB, 1024},
    {16, BI_RGB, perColourUsed},
    {16, BI_BITFIELDS, 12},
    {24, BI_RGB, perColourUsed},
    {32, BI_RGB, perColourUsed},
    {32, BI_BITFIELDS, 12},
};

// The header is stored as raw bytes, so its size is part of the record format.
static_assert(sizeof(BITMAPINFOHEADER) == 40);

// The screen's DC with a black background and white text, through which the DIBs are transferred.
class TransferDC : public CbvScreenDC {
public:
    TransferDC() {
        SetBkColor(*this, RGB(0, 0, 0));
        SetTextColor(*this, RGB(0xFF, 0xFF, 0xFF));
    }
};

BITMAPINFO* InfoOf(std::vector<BYTE>& block) {
    return reinterpret_cast<BITMAPINFO*>(block.data());
}

// Reads exactly count bytes.
void ReadExactly(CbvInStream& in, void* buffer, ULONG count) {
    const HRESULT hr = in.ReadRaw(buffer, count);
    // The end of the data gets its own exception type, so a caller can tell it from other read
    // failures.
    if (hr == STG_E_NOMOREFILES)
        throw CbvEndOfStreamException();
    if (FAILED(hr))
        throw CbvStreamException("the bitmap record cannot be read");
}

ULONGLONG PixelBytesNeeded(const BITMAPINFOHEADER& header) {
    // Rows are padded to 32 bits: 10 pixels of 24 bits make 240 bits, (240 + 31) / 32 = 8 units,
    // so 32 bytes. With positive dimensions and at most 32 bits per pixel the result fits in 64
    // bits.
    const ULONGLONG stride = (ULONGLONG(header.biWidth) * header.biBitCount + 31) / 32 * 4;
    return stride * ULONGLONG(header.biHeight);
}

// A record whose header does not describe the colour table and pixels that follow is refused before
// anything is allocated for it or handed to GDI.
void CheckBitmapHeader(const BITMAPINFOHEADER& header, DWORD colourTableSize) {
    const std::optional<DWORD> expected = bvColourTableSize(header);
    // These tests must precede PixelBytesNeeded, whose unsigned casts would turn a negative
    // dimension into a huge one.
    if (header.biSize != bitmapHeaderSize || header.biPlanes != 1 || header.biWidth <= 0 ||
        header.biHeight <= 0 || !expected || *expected != colourTableSize)
        throw CbvStreamException("the bitmap record's header is inconsistent");
    const ULONGLONG needed = PixelBytesNeeded(header);
    // SetDIBits takes all lines from a buffer of biSizeImage bytes, so that size may exceed the
    // computed need but not fall short of it.
    if (needed > largestImage || header.biSizeImage < needed || header.biSizeImage > largestImage)
        throw CbvStreamException("the bitmap record's pixels do not match its format");
}

HBITMAP NewBitmapFrom(const BITMAPINFO* info, const std::vector<BYTE>& pixels) {
    const BITMAPINFOHEADER& header = info->bmiHeader;
    const UINT lines = static_cast<UINT>(header.biHeight);
    if (header.biBitCount == 1) {
        // A new memory DC holds a monochrome bitmap, so a bitmap compatible with it has one bit
        // per pixel. The screen DC would give the display's colour format instead, and a 1-bit
        // icon mask would not come back monochrome.
        HDC memory = CreateCompatibleDC(nullptr);
        HBITMAP bitmap = CreateCompatibleBitmap(memory, header.biWidth, header.biHeight);
        SetDIBits(memory, bitmap, 0, lines, pixels.data(), info, DIB_RGB_COLORS);
        DeleteDC(memory);
        return bitmap;
    }
    CbvScreenDC screen;
    HBITMAP bitmap = CreateCompatibleBitmap(screen, header.biWidth, header.biHeight);
    SetDIBits(screen, bitmap, 0, lines, pixels.data(), info, DIB_RGB_COLORS);
    return bitmap;
}

} // namespace

std::optional<DWORD> bvColourTableSize(const BITMAPINFOHEADER& header) {
    for (const ColourTableRule& rule : colourTableRules) {
        if (rule.bitCount != header.biBitCount || rule.compression != header.biCompression)
            continue;
        if (rule.size != perColourUsed)
            return rule.size;
        // The limit of 256 colours also keeps the multiplication below from overflowing. A 24-bit
        // header with biClrUsed 10 gives 40 bytes, with 0 it gives 4.
        if (header.biClrUsed > largestColourTable / 4)
            return std::nullopt;
        return header.biClrUsed ? 4 * header.biClrUsed : 4;
    }
    return std::nullopt;
}

// A format without a defined colour table is written with none (N = 0); such a record is refused
// when it is read.
void bvWriteBitmapRecord(IbvStream* stream, HBITMAP bitmap) {
    CbvOutStream out(stream, recordHeaderValue1, 0, 0);
    TransferDC screen;
    BITMAPINFO format{};
    format.bmiHeader.biSize = bitmapHeaderSize;
    // With biBitCount 0 and no pixel buffer GetDIBits fills in only the header, so a plain
    // BITMAPINFO is large enough. The format found here fixes the size of the full block.
    GetDIBits(screen, bitmap, 0, 0, nullptr, &format, DIB_RGB_COLORS);
    const DWORD colourTableSize = bvColourTableSize(format.bmiHeader).value_or(0);

    std::vector<BYTE> info(bitmapHeaderSize + colourTableSize, 0);
    InfoOf(info)->bmiHeader.biSize = bitmapHeaderSize;
    // Fills the header again, now inside the full block; its biSizeImage sizes the pixel buffer,
    // and the last call adds pixels and colour table.
    GetDIBits(screen, bitmap, 0, 0, nullptr, InfoOf(info), DIB_RGB_COLORS);
    const BITMAPINFOHEADER& header = InfoOf(info)->bmiHeader;
    std::vector<BYTE> pixels(header.biSizeImage);
    GetDIBits(screen, bitmap, 0, static_cast<UINT>(header.biHeight), pixels.data(), InfoOf(info),
              DIB_RGB_COLORS);

    out.WriteRaw(&colourTableSize, sizeof colourTableSize);
    out.WriteRaw(info.data(), static_cast<ULONG>(info.size()));
    out.WriteRaw(pixels.data(), static_cast<ULONG>(pixels.size()));
}

HBITMAP bvReadBitmapRecord(IbvStream* stream) {
    CbvInStream in(stream);
    DWORD colourTableSize = 0;
    ReadExactly(in, &colourTableSize, sizeof colourTableSize);
    // N comes from the stream, so it is bounded before it sizes a buffer; CheckBitmapHeader later
    // compares it with the header's format.
    if (colourTableSize > largestColourTable)
        throw CbvStreamException("the bitmap record's colour table is too large");
    std::vector<BYTE> info(bitmapHeaderSize + colourTableSize);
    ReadExactly(in, info.data(), static_cast<ULONG>(info.size()));
    CheckBitmapHeader(InfoOf(info)->bmiHeader, colourTableSize);
    std::vector<BYTE> pixels(InfoOf(info)->bmiHeader.biSizeImage);
    ReadExactly(in, pixels.data(), static_cast<ULONG>(pixels.size()));
    return NewBitmapFrom(InfoOf(info), pixels);
}

void bvWriteIconRecord(IbvStream* stream, HICON icon) {
    CbvOutStream out(stream, recordHeaderValue1, 0, 0);
    out << (icon != nullptr);
    if (!icon)
        return;
    ICONINFO info{};
    GetIconInfo(icon, &info);
    // GetIconInfo creates both bitmaps for the caller to delete, hence the owning wrappers.
    const CbvBitmap mask(info.hbmMask, true);
    const CbvBitmap colour(info.hbmColor, true);
    out << info.fIcon << info.xHotspot << info.yHotspot;
    bvWriteBitmapRecord(stream, mask);
    bvWriteBitmapRecord(stream, colour);
}

HICON bvReadIconRecord(IbvStream* stream) {
    CbvInStream in(stream);
    bool present = false;
    in >> present;
    if (!present)
        return nullptr;
    ICONINFO info{};
    in >> info.fIcon >> info.xHotspot >> info.yHotspot;
    const CbvBitmap mask(bvReadBitmapRecord(stream), true);
    const CbvBitmap colour(bvReadBitmapRecord(stream), true);
    info.hbmMask = mask;
    info.hbmColor = colour;
    // CreateIconIndirect copies the two bitmaps, so the wrappers can delete theirs on return. The
    // caller owns the new icon.
    return CreateIconIndirect(&info);
}

void CbvBitmap::ReadFrom(IbvStream* stream) {
    HBITMAP bitmap = bvReadBitmapRecord(stream);
    // A handle that is not owned is dropped without being deleted; the new one is always owned.
    if (m_owning && m_handle)
        ::DeleteObject(m_handle);
    m_handle = bitmap;
    m_owning = true;
}

void CbvBitmap::WriteTo(IbvStream* stream) const {
    bvWriteBitmapRecord(stream, static_cast<HBITMAP>(m_handle));
}

void CbvIcon::ReadFrom(IbvStream* stream) {
    HICON icon = bvReadIconRecord(stream);
    // Null, from a record without an icon or a failed creation, keeps the current icon.
    if (!icon)
        return;
    if (m_destroyAsIcon && m_handle)
        ::DestroyIcon(static_cast<HICON>(m_handle));
    m_handle = icon;
    m_destroyAsIcon = true;
}

void CbvIcon::WriteTo(IbvStream* stream) const {
    bvWriteIconRecord(stream, static_cast<HICON>(m_handle));
}

CbvInStream& operator>>(CbvInStream& in, CbvBitmap& bitmap) {
    bitmap.ReadFrom(in.GetStream());
    return in;
}

CbvOutStream& operator<<(CbvOutStream& out, const CbvBitmap& bitmap) {
    bitmap.WriteTo(out.GetStream());
    return out;
}
