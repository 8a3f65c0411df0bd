/*
 * Exercises the bitmap and icon records by writing them to a memory stream and then comparing
 * bytes, reading them back, or damaging them first. The helpers paint GDI bitmaps with known
 * patterns and read their pixels again, so the comparisons do not depend on how a bitmap is
 * stored. Written and Holding turn the stream into a byte vector and back, which lets a test cut
 * or alter a record before it is read. The tests share one stream per fixture, so the position
 * must be put back to the start between writing and reading.
 */
#include "utility/bvbitmaprecord.h"
#include "utility/bvmemorystream.h"
#include "utility/testing/stream_testing.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace streamtesting;

namespace {

// Holds one memory stream for a test, and the helpers that move record bytes in and out of it.
class BitmapRecord : public testing::Test {
protected:
    void TearDown() override {
        memory->Release();
        // A count other than 0 tells of a COM object still alive, so a reader or writer that kept
        // a reference to the stream fails here.
        EXPECT_EQ(_Module.GetLockCount(), 0);
    }

    // The record bytes of the stream, and the stream back at its start.
    std::vector<BYTE> Written() {
        // The record ends where the writer stopped. The position is taken before the read, and the
        // resize then drops whatever the stream holds beyond it.
        const ULONGLONG end = Position(memory);
        std::vector<BYTE> bytes = ReadAll(memory);
        bytes.resize(end);
        SeekTo(memory, 0, STREAM_SEEK_SET);
        return bytes;
    }
    // A stream holding exactly the bytes, at its start.
    IbvStream* Holding(const std::vector<BYTE>& bytes) {
        // Emptying the stream first and fixing its size after the write leaves no bytes of an
        // earlier, longer record behind, so a cut record really ends at its last byte. The pointer
        // returned is the fixture's own stream, not to be released by the caller.
        memory->SetSize(Size(0));
        WriteBytes(memory, bytes);
        memory->SetSize(Size(bytes.size()));
        SeekTo(memory, 0, STREAM_SEEK_SET);
        return memory;
    }

    CbvMemoryStream* memory = bvCreateMemoryStream(false);
};

// A bitmap of the screen's format (32 bits) or a monochrome one, painted with a pattern.
HBITMAP NewBitmap(int width, int height, bool monochrome) {
    // The caller owns the bitmap returned and deletes it with DeleteObject.
    HDC screen = GetWindowDC(GetDesktopWindow());
    HDC memoryDC = CreateCompatibleDC(monochrome ? nullptr : screen);
    // A new memory DC has a 1 by 1 monochrome bitmap selected, so a bitmap compatible with it is
    // monochrome too. For the colour case the screen's DC must be passed instead.
    HBITMAP bitmap = CreateCompatibleBitmap(monochrome ? memoryDC : screen, width, height);
    HGDIOBJ previous = SelectObject(memoryDC, bitmap);
    // The colour pattern changes with x in red and with y in green, so swapped rows, columns or
    // channels show up. At 11 by 5 the largest values are 200, 120 and 14, all within a byte. The
    // monochrome pattern is black where x + y is a multiple of 3.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            SetPixel(memoryDC, x, y,
                     monochrome ? ((x + y) % 3 ? RGB(255, 255, 255) : 0) : RGB(x * 20, y * 30, x + y));
    // The bitmap must leave the DC before others use it: GetDIBits requires a bitmap that is not
    // selected, and a bitmap can be selected into only one DC at a time.
    SelectObject(memoryDC, previous);
    DeleteDC(memoryDC);
    ReleaseDC(GetDesktopWindow(), screen);
    return bitmap;
}

// The colours row by row from the top, read through GetPixel. The bitmap must not be selected into
// another DC meanwhile.
std::vector<COLORREF> PixelsOf(HBITMAP bitmap) {
    BITMAP info{};
    GetObjectA(bitmap, sizeof info, &info);
    HDC memoryDC = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(memoryDC, bitmap);
    std::vector<COLORREF> pixels;
    for (int y = 0; y < info.bmHeight; ++y)
        for (int x = 0; x < info.bmWidth; ++x)
            pixels.push_back(GetPixel(memoryDC, x, y));
    SelectObject(memoryDC, previous);
    DeleteDC(memoryDC);
    return pixels;
}

// The dimensions and bits per pixel as GDI holds them, for comparing a copy with its original.
BITMAP FormatOf(HBITMAP bitmap) {
    BITMAP info{};
    GetObjectA(bitmap, sizeof info, &info);
    return info;
}

TEST(ColourTableSize, FollowsBitCountCompressionAndColoursUsed) {
    struct Case {
        WORD bitCount;
        DWORD compression;
        DWORD coloursUsed;
        std::optional<DWORD> size;
    };
    // Up to 8 bits the table is full whatever biClrUsed says: 2, 16 or 256 entries of 4 bytes,
    // hence 8, 64 and 1024. Above that BI_RGB takes biClrUsed entries but at least one, so 0 gives
    // 4 and 5 gives 20. BI_BITFIELDS gives three 4-byte masks, 12, for 16 and 32 bits only. More
    // than 256 colours has no size; 0x40000001 times 4 would wrap to 4 in 32 bits, so the count
    // must be checked before it is multiplied.
    const Case cases[] = {
        {1, BI_RGB, 0, 8},         {1, BI_RGB, 2, 8},
        {4, BI_RGB, 0, 64},        {8, BI_RGB, 0, 1024},
        {8, BI_RGB, 16, 1024},     {16, BI_RGB, 0, 4},
        {16, BI_RGB, 3, 12},       {32, BI_RGB, 0, 4},
        {32, BI_RGB, 256, 1024},   {16, BI_BITFIELDS, 0, 12},
        {32, BI_BITFIELDS, 7, 12}, {24, BI_RGB, 0, 4},
        {24, BI_RGB, 5, 20},       {2, BI_RGB, 0, {}},
        {24, BI_BITFIELDS, 0, {}}, {8, 1 /* run lengths */, 0, {}},
        {32, BI_RGB, 257, {}},     {32, BI_RGB, 0x40000001, {}},
    };
    for (const Case& c : cases) {
        BITMAPINFOHEADER header{};
        header.biSize = sizeof header;
        header.biBitCount = c.bitCount;
        header.biCompression = c.compression;
        header.biClrUsed = c.coloursUsed;
        EXPECT_EQ(bvColourTableSize(header), c.size)
            << c.bitCount << " bits, compression " << c.compression << ", " << c.coloursUsed << " colours";
    }
}

// GetDIBits reports a 32-bit device bitmap as BI_BITFIELDS: its record carries the three colour masks.
TEST_F(BitmapRecord, ThirtyTwoBitRecordCarriesTheColourMasks) {
    HBITMAP bitmap = NewBitmap(3, 2, false);
    ASSERT_EQ(FormatOf(bitmap).bmBitsPixel, 32);
    bvWriteBitmapRecord(memory, bitmap);
    const std::vector<BYTE> bytes = Written();
    // The parts are the stream header, N, the BITMAPINFOHEADER, the masks and the pixels, 93 bytes
    // in all. N therefore starts at offset 13, the header at 17, the masks at 57 and the pixels at
    // 69.
    ASSERT_EQ(bytes.size(), 13u + 4 + 40 + 12 + 3 * 2 * 4);
    EXPECT_EQ(std::vector<BYTE>(bytes.begin(), bytes.begin() + 13),
              (std::vector<BYTE>{0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    DWORD colourTableSize = 0;
    // Offsets 13 and 17 are not multiples of four, so the values are copied out rather than read
    // through a cast pointer.
    std::memcpy(&colourTableSize, &bytes[13], 4);
    EXPECT_EQ(colourTableSize, 12u);
    BITMAPINFOHEADER header{};
    std::memcpy(&header, &bytes[17], sizeof header);
    EXPECT_EQ(header.biSize, 40u);
    EXPECT_EQ(header.biWidth, 3);
    EXPECT_EQ(header.biHeight, 2);
    EXPECT_EQ(header.biBitCount, 32);
    EXPECT_EQ(header.biCompression, static_cast<DWORD>(BI_BITFIELDS));
    // Two rows of three 4-byte pixels; rows of 32-bit pixels need no padding.
    EXPECT_EQ(header.biSizeImage, 24u);
    DWORD masks[3] = {};
    std::memcpy(masks, &bytes[57], sizeof masks);
    EXPECT_EQ(masks[0], 0x00FF0000u) << "red";
    EXPECT_EQ(masks[1], 0x0000FF00u) << "green";
    EXPECT_EQ(masks[2], 0x000000FFu) << "blue";
    DeleteObject(bitmap);
}

TEST_F(BitmapRecord, BitmapsRoundTripWithTheirPixels) {
    // The monochrome pass covers a real colour table and padded scan lines: 11 pixels take 2
    // bytes, padded to 4. The stream is emptied first so that the second record does not follow
    // the first.
    for (bool monochrome : {false, true}) {
        memory->SetSize(Size(0));
        HBITMAP original = NewBitmap(11, 5, monochrome);
        bvWriteBitmapRecord(memory, original);
        const ULONGLONG end = Position(memory);
        SeekTo(memory, 0, STREAM_SEEK_SET);
        HBITMAP copy = bvReadBitmapRecord(memory);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(Position(memory), end) << "the whole record was read";
        EXPECT_EQ(FormatOf(copy).bmBitsPixel, FormatOf(original).bmBitsPixel);
        EXPECT_EQ(FormatOf(copy).bmWidth, 11);
        EXPECT_EQ(FormatOf(copy).bmHeight, 5);
        EXPECT_EQ(PixelsOf(copy), PixelsOf(original)) << (monochrome ? "monochrome" : "colour");
        DeleteObject(copy);
        DeleteObject(original);
    }
}

TEST_F(BitmapRecord, TruncatedRecordsMeetTheEndOfTheStream) {
    HBITMAP bitmap = NewBitmap(4, 4, false);
    bvWriteBitmapRecord(memory, bitmap);
    DeleteObject(bitmap);
    const std::vector<BYTE> record = Written();
    // The cuts fall in different parts of the record: before anything, one byte short of the
    // 13-byte stream header, inside N, inside the BITMAPINFOHEADER, inside the masks, and one byte
    // short of the last pixel.
    for (size_t length : {size_t{0}, size_t{12}, size_t{15}, size_t{40}, size_t{60}, record.size() - 1}) {
        EXPECT_THROW(bvReadBitmapRecord(Holding({record.begin(), record.begin() + length})),
                     CbvEndOfStreamException)
            << "cut at " << length << " of " << record.size();
    }
}

TEST_F(BitmapRecord, InconsistentRecordsAreRefused) {
    HBITMAP bitmap = NewBitmap(4, 4, false);
    bvWriteBitmapRecord(memory, bitmap);
    DeleteObject(bitmap);
    const std::vector<BYTE> record = Written();
    constexpr size_t colourTableSizeAt = 13;
    constexpr size_t headerAt = 17;
    // One field to overwrite: value's low width bytes replace those at offset, which works because
    // the record and the machine are both little-endian. WORD fields take a width of 2 so that the
    // field after them stays intact.
    struct Change {
        const char* what;
        size_t offset;
        DWORD value;
        size_t width;
    };
    // The untouched record has N 12 and 64 bytes of pixels (4 rows of 16), so 63 is the nearest
    // size that is too small. The width 0x40000000 times 4 bytes is 2 to the 32nd, which wraps to
    // 0 in 32-bit arithmetic. The height 0xFFFFFFFC is -4 as a signed value.
    const Change changes[] = {
        {"N larger than the format's", colourTableSizeAt, 8, 4},
        {"N far too large", colourTableSizeAt, 0x7FFFFFFF, 4},
        {"N of none", colourTableSizeAt, 0, 4},
        {"a short header size", headerAt + offsetof(BITMAPINFOHEADER, biSize), 12, 4},
        {"no width", headerAt + offsetof(BITMAPINFOHEADER, biWidth), 0, 4},
        {"a huge width", headerAt + offsetof(BITMAPINFOHEADER, biWidth), 0x40000000, 4},
        {"a negative height", headerAt + offsetof(BITMAPINFOHEADER, biHeight), 0xFFFFFFFC, 4},
        {"two planes", headerAt + offsetof(BITMAPINFOHEADER, biPlanes), 2, 2},
        {"an undefined bit count", headerAt + offsetof(BITMAPINFOHEADER, biBitCount), 7, 2},
        {"a compression of run lengths", headerAt + offsetof(BITMAPINFOHEADER, biCompression), 2, 4},
        {"fewer pixels than the format needs", headerAt + offsetof(BITMAPINFOHEADER, biSizeImage), 63, 4},
        {"pixels beyond any bound", headerAt + offsetof(BITMAPINFOHEADER, biSizeImage), 0xFFFFFFF0, 4},
    };
    for (const Change& change : changes) {
        // Each case starts from a fresh copy, so exactly one field is wrong at a time.
        std::vector<BYTE> bytes = record;
        std::memcpy(&bytes[change.offset], &change.value, change.width);
        EXPECT_THROW(bvReadBitmapRecord(Holding(bytes)), CbvStreamException) << change.what;
    }
}

TEST_F(BitmapRecord, IconsRoundTripWithHotSpotAndBothBitmaps) {
    HBITMAP mask = NewBitmap(8, 8, true);
    HBITMAP colour = NewBitmap(8, 8, false);
    // FALSE makes a cursor: for an icon Windows ignores the hot spot given and uses the centre, so
    // 3 and 5 could not be checked.
    ICONINFO info{FALSE, 3, 5, mask, colour};
    HICON icon = CreateIconIndirect(&info);
    ASSERT_NE(icon, nullptr);
    bvWriteIconRecord(memory, icon);
    SeekTo(memory, 0, STREAM_SEEK_SET);
    HICON copy = bvReadIconRecord(memory);
    ASSERT_NE(copy, nullptr);

    ICONINFO read{};
    // GetIconInfo makes new bitmaps for the mask and the colours, which the test has to delete.
    // CreateIconIndirect likewise copies the bitmaps it is given, so mask and colour remain the
    // test's own.
    ASSERT_TRUE(GetIconInfo(copy, &read));
    EXPECT_EQ(read.fIcon, FALSE);
    EXPECT_EQ(read.xHotspot, 3u);
    EXPECT_EQ(read.yHotspot, 5u);
    EXPECT_EQ(PixelsOf(read.hbmMask), PixelsOf(mask));
    EXPECT_EQ(PixelsOf(read.hbmColor), PixelsOf(colour));
    DeleteObject(read.hbmMask);
    DeleteObject(read.hbmColor);
    DestroyIcon(copy);
    DestroyIcon(icon);
    DeleteObject(mask);
    DeleteObject(colour);
}

TEST_F(BitmapRecord, OwnersReadAndWriteTheirRecords) {
    CbvBitmap original(NewBitmap(4, 3, false), true);
    original.WriteTo(memory);
    CbvIcon absent;
    // The second record follows the first directly, so the icon can be read only if the bitmap's
    // reader stops exactly at the end of its own record.
    absent.WriteTo(memory);
    SeekTo(memory, 0, STREAM_SEEK_SET);
    CbvBitmap copy;
    copy.ReadFrom(memory);
    ASSERT_NE(static_cast<HBITMAP>(copy), nullptr);
    EXPECT_EQ(PixelsOf(copy), PixelsOf(original));
    // The value 0x1234 is no real icon, just a mark to recognise: had the null of the absent
    // record been stored, the comparison would fail.
    CbvIcon icon(reinterpret_cast<HICON>(0x1234), false);
    icon.ReadFrom(memory);
    EXPECT_EQ(static_cast<HICON>(icon), reinterpret_cast<HICON>(0x1234))
        << "an absent icon leaves the owner alone";
}

TEST_F(BitmapRecord, AbsentIconIsTheHeaderAndOneZeroByte) {
    bvWriteIconRecord(memory, nullptr);
    const std::vector<BYTE> bytes = Written();
    EXPECT_EQ(bytes, (std::vector<BYTE>{0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(bvReadIconRecord(memory), nullptr);
    // The 13 header bytes and the present byte are consumed, so a following record would start at
    // the right place.
    EXPECT_EQ(Position(memory), 14u);
}

} // namespace
