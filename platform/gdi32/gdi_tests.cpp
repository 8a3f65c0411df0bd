// The GDI stand-in's test interface: which bitmaps are selected, the objects alive, the system's
// brushes and the display's format.
#include "conformance/canvas.h"

#include <standin/gdi32.h>

#include <gtest/gtest.h>

namespace {

using conformance::Canvas;

constexpr COLORREF red = RGB(255, 0, 0);
constexpr COLORREF blue = RGB(0, 0, 255);

TEST(DeviceContexts, ARestoredStateSelectsItsBitmapAgain) {
    Canvas canvas(4, 4);
    // The saved state holds the canvas's bitmap, so RestoreDC with -1, the latest save, has a
    // selection to bring back.
    SaveDC(canvas.dc);
    HBITMAP second = CreateCompatibleBitmap(canvas.dc, 1, 1);
    SelectObject(canvas.dc, second);
    EXPECT_TRUE(standin::IsBitmapSelected(second));
    ASSERT_TRUE(RestoreDC(canvas.dc, -1));
    EXPECT_TRUE(standin::IsBitmapSelected(canvas.bitmap)) << "the saved bitmap is selected again";
    EXPECT_FALSE(standin::IsBitmapSelected(second));
    // This has to follow the restore, because DeleteObject refuses a bitmap that a DC still holds.
    DeleteObject(second);
}

TEST(Objects, DeletingFreesAndSystemObjectsStay) {
    const long before = standin::LiveGdiObjects();
    HBRUSH brush = CreateSolidBrush(red);
    // The corners come in reverse order: (4, 4, 0, 0) is stored as (0, 0, 4, 4), hence the left
    // edge of 0 below.
    HRGN region = CreateRectRgn(4, 4, 0, 0);
    RECT box;
    EXPECT_EQ(GetRgnBox(region, &box), SIMPLEREGION);
    EXPECT_EQ(box.left, 0) << "normalised";
    EXPECT_EQ(standin::LiveGdiObjects(), before + 2);
    EXPECT_TRUE(DeleteObject(brush));
    EXPECT_TRUE(DeleteObject(region));
    EXPECT_FALSE(DeleteObject(brush));
    // DeleteObject answers TRUE for a system brush yet leaves it alive, so the last count equals
    // the first only if system objects are not counted.
    HBRUSH system = standin::CreateSystemBrush(blue);
    EXPECT_TRUE(DeleteObject(system));
    HDC dc = CreateCompatibleDC(nullptr);
    EXPECT_NE(SelectObject(dc, system), nullptr) << "still a brush";
    DeleteDC(dc);
    EXPECT_EQ(standin::LiveGdiObjects(), before);
}

TEST(DeviceContexts, DisplayFormatIsReportedByEveryDC) {
    HDC dc = CreateCompatibleDC(nullptr);
    EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), 32);
    EXPECT_EQ(GetDeviceCaps(dc, PLANES), 1);
    standin::SetScreenBitsPerPixel(16);
    EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), 16);
    // The depth is shared state that outlives this DC, so it is put back for later tests.
    standin::SetScreenBitsPerPixel(32);
    DeleteDC(dc);
}

} // namespace
