// GDI: memory device contexts and their saved states, mappings, clipping, pixel transfers, device
// independent bitmaps and objects.
#include <conformance.h>

#include "canvas.h"

#include <cstdlib>
#include <vector>

namespace {

// A COLORREF keeps red in its lowest byte, so this is 0x0000FF and the blue below is 0xFF0000. The
// bitmap bits further down have the opposite order, blue first.
constexpr COLORREF red = RGB(255, 0, 0);
constexpr COLORREF blue = RGB(0, 0, 255);

// A new memory DC starts with a 1 by 1 monochrome bitmap selected, and CreateCompatibleBitmap
// follows the selected bitmap, hence the one bit per pixel.
TEST(DeviceContexts, AFreshMemoryDCMakesMonochromeBitmapsAndHoldsOneBitmapAtATime) {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP mono = CreateCompatibleBitmap(dc, 8, 4);
    BITMAP format{};
    ASSERT_EQ(GetObjectA(mono, sizeof format, &format), static_cast<int>(sizeof(BITMAP)));
    EXPECT_EQ(format.bmBitsPixel, 1);
    EXPECT_EQ(format.bmWidth, 8);
    // Eight pixels of one bit fill one byte, which is rounded up to a 16-bit word.
    EXPECT_EQ(format.bmWidthBytes, 2) << "rows padded to 16 bits";

    // The stock bitmap is kept so that it can be selected back; until then `mono` is in use and
    // cannot be deleted.
    HGDIOBJ stock = SelectObject(dc, mono);
    ASSERT_NE(stock, nullptr);
    HDC other = CreateCompatibleDC(nullptr);
    EXPECT_EQ(SelectObject(other, mono), nullptr) << "one DC at a time";
    HBITMAP again = CreateCompatibleBitmap(dc, 2, 2);
    ASSERT_EQ(GetObjectA(again, sizeof format, &format), static_cast<int>(sizeof(BITMAP)));
    EXPECT_EQ(format.bmBitsPixel, 1) << "compatible with the selected monochrome bitmap";
    EXPECT_EQ(SelectObject(dc, stock), mono) << "SelectObject answers the previous bitmap";
    EXPECT_TRUE(DeleteObject(mono));
    EXPECT_TRUE(DeleteObject(again));
    DeleteDC(other);
    DeleteDC(dc);
}

TEST(DeviceContexts, ASelectedBitmapIsNotDeleted) {
    SKIP_WHERE_WINE_DIFFERS("DeleteObject of a selected bitmap succeeds and deletes it once deselected");
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 8, 4);
    HGDIOBJ stock = SelectObject(dc, bitmap);
    EXPECT_FALSE(DeleteObject(bitmap));
    // Once deselected, the same handle can be deleted, which also shows that the refused call left
    // the bitmap intact.
    SelectObject(dc, stock);
    EXPECT_TRUE(DeleteObject(bitmap));
    DeleteDC(dc);
}

TEST(DeviceContexts, SavedStatesComeBackWithTheirBitmapAndMapping) {
    conformance::Canvas canvas(4, 4);
    const int level = SaveDC(canvas.dc);
    EXPECT_EQ(level, 1);
    // The mode has to change first, because MM_TEXT ignores the window extents set next.
    SetMapMode(canvas.dc, MM_ANISOTROPIC);
    SetWindowExtEx(canvas.dc, 2, 2, nullptr);
    SetViewportOrgEx(canvas.dc, 3, 3, nullptr);
    SetBkColor(canvas.dc, red);
    HDC other = CreateCompatibleDC(nullptr);
    HBITMAP second = CreateCompatibleBitmap(canvas.dc, 1, 1);
    SelectObject(canvas.dc, second);
    // -1 names the state saved last, and restoring it takes it off the stack, so the second
    // RestoreDC below fails. It also selects the canvas's own bitmap again, which frees `second`
    // for deletion.
    ASSERT_TRUE(RestoreDC(canvas.dc, -1));
    EXPECT_EQ(GetMapMode(canvas.dc), MM_TEXT);
    POINT origin;
    SIZE extent;
    GetViewportOrgEx(canvas.dc, &origin);
    GetWindowExtEx(canvas.dc, &extent);
    EXPECT_EQ(origin.x, 0);
    EXPECT_EQ(extent.cx, 1);
    EXPECT_EQ(GetBkColor(canvas.dc), RGB(255, 255, 255));
    EXPECT_TRUE(DeleteObject(second)) << "the bitmap selected after the save is no longer selected";
    EXPECT_FALSE(RestoreDC(canvas.dc, -1)) << "nothing left to restore";
    DeleteDC(other);
}

TEST(DeviceContexts, AMemoryDCReportsTheDisplayFormat) {
    HDC dc = CreateCompatibleDC(nullptr);
    EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), 32);
    EXPECT_EQ(GetDeviceCaps(dc, PLANES), 1);
    DeleteDC(dc);
}

// One conversion from logical to device units: device = (logical - windowOrg) * viewportExt /
// windowExt + viewportOrg, for each axis. In the fifth row x is (7 - 2) * -10 / 10 + 1 = -4.
struct Mapping {
    POINT windowOrg;
    SIZE windowExt;
    POINT viewportOrg;
    SIZE viewportExt;
    POINT logical;
    POINT device;
};

TEST(DeviceContexts, AnisotropicMappingConvertsBothWays) {
    const Mapping cases[] = {
        {{0, 0}, {1, 1}, {0, 0}, {1, 1}, {5, 7}, {5, 7}},
        {{10, 20}, {1, 1}, {0, 0}, {1, 1}, {15, 25}, {5, 5}},
        {{0, 0}, {1, 1}, {-30, 40}, {1, 1}, {5, 5}, {-25, 45}},
        {{0, 0}, {100, 100}, {0, 0}, {200, 50}, {10, 10}, {20, 5}},
        {{2, 0}, {10, 10}, {1, 0}, {-10, 10}, {7, 3}, {-4, 3}},
        {{0, 0}, {3, 3}, {0, 0}, {1, 1}, {4, 5}, {1, 2}}, // 1.33 and 1.67 rounded
    };
    HDC dc = CreateCompatibleDC(nullptr);
    for (const Mapping& mapping : cases) {
        // Every row sets the mode, both origins and both extents, so nothing carries over from the
        // row before.
        SetMapMode(dc, MM_ANISOTROPIC);
        SetWindowOrgEx(dc, mapping.windowOrg.x, mapping.windowOrg.y, nullptr);
        SetWindowExtEx(dc, mapping.windowExt.cx, mapping.windowExt.cy, nullptr);
        SetViewportOrgEx(dc, mapping.viewportOrg.x, mapping.viewportOrg.y, nullptr);
        SetViewportExtEx(dc, mapping.viewportExt.cx, mapping.viewportExt.cy, nullptr);
        POINT point = mapping.logical;
        LPtoDP(dc, &point, 1);
        EXPECT_EQ(point.x, mapping.device.x);
        EXPECT_EQ(point.y, mapping.device.y);
        // The way back is checked only where the x axis does not shrink, as rounding loses the
        // original otherwise: in the last row (4, 5) becomes (1, 2), which would return as (3, 6).
        // The absolute value admits the row with a negative extent.
        if (mapping.windowExt.cx <= std::abs(mapping.viewportExt.cx)) {
            DPtoLP(dc, &point, 1);
            EXPECT_EQ(point.x, mapping.logical.x);
            EXPECT_EQ(point.y, mapping.logical.y);
        }
    }
    SetMapMode(dc, MM_TEXT);
    SIZE extent;
    // The call succeeds in MM_TEXT although it changes nothing, so the extent is read back to show
    // it.
    EXPECT_TRUE(SetWindowExtEx(dc, 5, 5, &extent));
    GetWindowExtEx(dc, &extent);
    EXPECT_EQ(extent.cx, 1) << "MM_TEXT ignores extents";
    DeleteDC(dc);
}

TEST(Drawing, FillsAndTransfersAreClippedToTheSelectedRegion) {
    conformance::Canvas canvas(10, 10);
    HRGN region = CreateRectRgn(2, 2, 6, 6);
    EXPECT_EQ(SelectClipRgn(canvas.dc, region), SIMPLEREGION);
    // SelectClipRgn works on a copy of the region, so the original can be deleted at once.
    DeleteObject(region);
    RECT box;
    EXPECT_EQ(GetClipBox(canvas.dc, &box), SIMPLEREGION);
    EXPECT_EQ(box.left, 2);
    EXPECT_EQ(box.right, 6);
    // The fill covers the whole canvas, but only pixels from 2 up to and including 5 on each axis
    // turn red.
    canvas.Fill(RECT{0, 0, 10, 10}, red);
    // The clipping is removed before the pixels are read, because GetPixel gives CLR_INVALID
    // outside the clipping region.
    SelectClipRgn(canvas.dc, nullptr);
    EXPECT_EQ(GetClipBox(canvas.dc, &box), SIMPLEREGION);
    EXPECT_EQ(box.right, 10) << "a memory DC's clip box is its bitmap";
    EXPECT_EQ(canvas.Pixel(1, 1), RGB(0, 0, 0));
    EXPECT_EQ(canvas.Pixel(2, 2), red);
    EXPECT_EQ(canvas.Pixel(5, 5), red);
    EXPECT_EQ(canvas.Pixel(6, 6), RGB(0, 0, 0)) << "right and bottom edges excluded";
}

TEST(Drawing, APixelOutsideTheClippingRegionIsNotRead) {
    SKIP_WHERE_WINE_DIFFERS("GetPixel reads a pixel outside the clipping region");
    conformance::Canvas canvas(10, 10);
    HRGN region = CreateRectRgn(2, 2, 6, 6);
    SelectClipRgn(canvas.dc, region);
    DeleteObject(region);
    // The canvas is black throughout, so only the clipping can make the two pixels differ.
    EXPECT_EQ(canvas.Pixel(1, 1), CLR_INVALID);
    EXPECT_EQ(canvas.Pixel(2, 2), RGB(0, 0, 0));
}

TEST(Drawing, BitBltCopiesPixelsThroughBothMappings) {
    conformance::Canvas source(8, 8);
    conformance::Canvas target(8, 8);
    source.Fill(RECT{0, 0, 8, 8}, blue);
    source.Fill(RECT{2, 2, 4, 4}, red);
    // The origin moves the target one pixel to the right: target pixel (x, y) comes from source
    // pixel (x + 1, y + 2). So (2, 1) comes from (3, 3), which is red, and (3, 2) from (4, 4),
    // just past the red square.
    SetViewportOrgEx(target.dc, 1, 0, nullptr);
    ASSERT_TRUE(BitBlt(target.dc, 0, 0, 3, 3, source.dc, 2, 2, SRCCOPY));
    // Pixel also goes through the mapping, so the origin is put back before the device positions
    // are checked.
    SetViewportOrgEx(target.dc, 0, 0, nullptr);
    EXPECT_EQ(target.Pixel(0, 0), RGB(0, 0, 0));
    EXPECT_EQ(target.Pixel(1, 0), red);
    EXPECT_EQ(target.Pixel(2, 1), red);
    EXPECT_EQ(target.Pixel(3, 2), blue);
    EXPECT_EQ(target.Pixel(4, 0), RGB(0, 0, 0));

    // Overlapping copy within one DC.
    ASSERT_TRUE(BitBlt(source.dc, 3, 3, 2, 2, source.dc, 2, 2, SRCCOPY));
    // The copy moves the red square one pixel down and right. Pixel (3, 3) is both source and
    // target, and (4, 4) was blue before.
    EXPECT_EQ(source.Pixel(4, 4), red);
    EXPECT_EQ(source.Pixel(3, 3), red);
    EXPECT_EQ(GetPixel(source.dc, 0, 0), blue);
    // The canvas is 8 wide, so its last column is 7.
    EXPECT_EQ(GetPixel(source.dc, 8, 0), CLR_INVALID);
}

TEST(Drawing, MonochromeTransfersFollowTheColoursOfTheDCs) {
    conformance::Canvas colour(2, 1);
    HDC monoDC = CreateCompatibleDC(nullptr);
    HBITMAP mono = CreateCompatibleBitmap(monoDC, 2, 1);
    HGDIOBJ old = SelectObject(monoDC, mono);
    SetPixel(colour.dc, 0, 0, red);
    SetPixel(colour.dc, 1, 0, blue);
    // Going to monochrome, pixels equal to the source DC's background colour become white and all
    // others black, so the colour is set on the colour DC.
    SetBkColor(colour.dc, red);
    BitBlt(monoDC, 0, 0, 2, 1, colour.dc, 0, 0, SRCCOPY);
    EXPECT_EQ(GetPixel(monoDC, 0, 0), RGB(255, 255, 255)) << "the background colour becomes white";
    EXPECT_EQ(GetPixel(monoDC, 1, 0), RGB(0, 0, 0));
    // Going back, the target DC's colours count, and that is the colour DC again. Green is in
    // neither original pixel, so finding it shows that the copy wrote it.
    SetTextColor(colour.dc, blue);
    SetBkColor(colour.dc, RGB(0, 255, 0));
    BitBlt(colour.dc, 0, 0, 2, 1, monoDC, 0, 0, SRCCOPY);
    EXPECT_EQ(colour.Pixel(0, 0), RGB(0, 255, 0)) << "white takes the background colour";
    EXPECT_EQ(colour.Pixel(1, 0), blue) << "black takes the text colour";
    SelectObject(monoDC, old);
    DeleteObject(mono);
    DeleteDC(monoDC);
}

TEST(DeviceIndependentBitmaps, TheThreeFormsOfGetDIBitsAndSetDIBits) {
    conformance::Canvas canvas(3, 2);
    SetPixel(canvas.dc, 0, 0, red);  // top left
    SetPixel(canvas.dc, 2, 1, blue); // bottom right
    // GetDIBits and SetDIBits need a bitmap that is not selected into a DC, so the stock bitmap
    // takes its place until the end of the test.
    SelectObject(canvas.dc, canvas.previous);

    // The three entries leave room for what GetDIBits writes after the header; a bare BITMAPINFO
    // has room for only one.
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colors[3]; // two colours, or the three masks of BI_BITFIELDS
    } info{};
    info.header.biSize = sizeof(BITMAPINFOHEADER);
    // With a bit count of 0 and no buffer, the call only describes the bitmap in the header. The
    // buffer below is sized from that answer.
    ASSERT_TRUE(GetDIBits(canvas.dc, canvas.bitmap, 0, 0, nullptr, reinterpret_cast<BITMAPINFO*>(&info),
                          DIB_RGB_COLORS));
    EXPECT_EQ(info.header.biBitCount, 32);
    EXPECT_EQ(info.header.biCompression, static_cast<DWORD>(BI_BITFIELDS)) << "a 32-bit device bitmap";
    EXPECT_EQ(info.header.biClrUsed, 0u);
    EXPECT_EQ(info.header.biSizeImage, 3u * 2u * 4u);
    EXPECT_EQ(info.header.biHeight, 2);

    std::vector<BYTE> bits(info.header.biSizeImage);
    ASSERT_EQ(GetDIBits(canvas.dc, canvas.bitmap, 0, 2, bits.data(), reinterpret_cast<BITMAPINFO*>(&info),
                        DIB_RGB_COLORS),
              2);
    // Bottom-up: the first scan line is the bottom row; pixels are blue, green, red, unused.
    EXPECT_EQ(bits[8], 0xFF) << "bottom right is blue";
    // A row is 3 pixels of 4 bytes, 12 in all. Byte 8 is the blue of the bottom row's third pixel,
    // and byte 14 the red of the top row's first.
    EXPECT_EQ(bits[12 + 2], 0xFF) << "top left is red";

    // Byte 16 is the blue of the top row's second pixel, so the canvas should show RGB(0, 0, 0x10)
    // at (1, 0).
    bits[12 + 4] = 0x10; // top middle: blue 0x10
    ASSERT_EQ(SetDIBits(canvas.dc, canvas.bitmap, 0, 2, bits.data(), reinterpret_cast<BITMAPINFO*>(&info),
                        DIB_RGB_COLORS),
              2);

    // A 1-bit read with its colour table.
    info.header.biBitCount = 1;
    // Bit fields apply only to 16 and 32 bits per pixel, so the compression left by the first call
    // has to be reset.
    info.header.biCompression = BI_RGB;
    // Cleared so that the size checked below can only come from this call. Three pixels of one bit
    // are padded to 4 bytes, and two rows make 8.
    info.header.biSizeImage = 0;
    ASSERT_TRUE(GetDIBits(canvas.dc, canvas.bitmap, 0, 2, nullptr, reinterpret_cast<BITMAPINFO*>(&info),
                          DIB_RGB_COLORS));
    EXPECT_EQ(info.header.biSizeImage, 8u) << "two rows of one 32-bit word";
    EXPECT_EQ(info.colors[1].rgbRed, 0xFF);
    // The canvas gets its bitmap back, as Pixel reads through the DC. `previous` receives the
    // stock bitmap again, which the canvas's destructor selects before it deletes its own.
    canvas.previous = SelectObject(canvas.dc, canvas.bitmap);
    EXPECT_EQ(canvas.Pixel(1, 0), RGB(0, 0, 0x10)) << "written by SetDIBits";
    EXPECT_EQ(canvas.Pixel(0, 0), red);
}

TEST(Objects, DeletedObjectsAreGone) {
    HBRUSH brush = CreateSolidBrush(red);
    // The corners are given in reverse, and the region orders them, so its box starts at 0.
    HRGN region = CreateRectRgn(4, 4, 0, 0);
    RECT box;
    EXPECT_EQ(GetRgnBox(region, &box), SIMPLEREGION);
    EXPECT_EQ(box.left, 0) << "normalised";
    EXPECT_TRUE(DeleteObject(brush));
    EXPECT_TRUE(DeleteObject(region));
    // The test creates nothing between the two deletions, so the old handle is not given to a new
    // object of its own.
    EXPECT_FALSE(DeleteObject(brush));
}

} // namespace
