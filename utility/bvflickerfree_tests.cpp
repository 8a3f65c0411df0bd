/*
 * Runs the flicker-free window and the paint cache behind it on real windows: a control class that
 * draws itself on WM_PRINTCLIENT is subclassed, painted and read back pixel by pixel. The map of
 * drawings, keyed by window handle, lets a test change a control's colour or run code in the
 * middle of its drawing. A paint is forced and has ended when the helper returns, so the tests can
 * then inspect the thread's buffers and window extents. Teardown destroys the host and with it the
 * remaining controls, and frees their window objects after that.
 */
#include "utility/bvflickerfree.h"

#include <standin/gdi32.h>

#include <conformance.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>

namespace {

// Three distinct colours let one pixel tell whether it came from the background fill, a first
// drawing or a later one.
constexpr COLORREF background = RGB(10, 20, 30);
constexpr COLORREF blue = RGB(0, 0, 255);
constexpr COLORREF red = RGB(255, 0, 0);

// A control that draws itself on WM_PRINTCLIENT: its colour everywhere but its first row and column,
// where the background stays seen; a hook may run while it draws.
struct Drawing {
    COLORREF color = blue;
    // Runs after the fill and before the control's procedure returns, so the paint's buffer is
    // still in use.
    std::function<void()> whileDrawing;
    // Counts the erase messages that get past the flicker-free window to the control's own
    // procedure.
    int erased = 0;
};
// Map nodes keep their address when others are added; ControlProc relies on this, as it holds a
// reference to one entry while a hook may paint other controls.
std::map<HWND, Drawing> drawings;

LRESULT CALLBACK ControlProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PRINTCLIENT) {
        Drawing& drawing = drawings[hwnd];
        RECT client;
        GetClientRect(hwnd, &client);
        // Row 0 and column 0 stay unpainted, so (0, 50) shows the background fill where (50, 50)
        // shows the control's colour.
        client.left = client.top = 1;
        HBRUSH brush = CreateSolidBrush(drawing.color);
        FillRect(reinterpret_cast<HDC>(wParam), &client, brush);
        DeleteObject(brush);
        if (drawing.whileDrawing)
            drawing.whileDrawing();
        return 0;
    }
    if (message == WM_ERASEBKGND)
        ++drawings[hwnd].erased;
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

class FlickerFree : public ::testing::Test {
protected:
    // The classes are registered once for the suite, because registering the same name again would
    // fail and return 0.
    static void SetUpTestSuite() {
        WNDCLASSA control{};
        control.lpfnWndProc = ControlProc;
        control.lpszClassName = "Swatch";
        ASSERT_NE(RegisterClassA(&control), 0);
        WNDCLASSA host{};
        host.lpfnWndProc = DefWindowProcA;
        host.lpszClassName = "Host";
        ASSERT_NE(RegisterClassA(&host), 0);
    }
    void SetUp() override {
        // The system may give a handle value out again; an entry left by an earlier test could
        // then bring a hook whose captured locals are gone.
        drawings.clear();
        host = CreateWindowExA(0, "Host", "", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 800, 600, nullptr, nullptr,
                               nullptr, nullptr);
    }
    void TearDown() override {
        // The host goes first: its children get their last messages while the window objects still
        // exist, which detaches the objects before they are freed.
        DestroyWindow(host);
        windows.clear();
    }

    // A control of the host taken over by a flicker-free window.
    HWND Control(int x, int y, int width, int height) {
        HWND control = CreateWindowExA(0, "Swatch", "", WS_CHILD | WS_VISIBLE, x, y, width, height, host,
                                       nullptr, nullptr, nullptr);
        // On the heap, because the subclassed control keeps calling this object and its address
        // must not change when the vector grows.
        auto window = std::make_unique<CbvFlickerFreeWnd>();
        window->SetBackgroundRGB(background);
        EXPECT_TRUE(window->SubclassWindow(control));
        windows.push_back(std::move(window));
        return control;
    }
    static void Paint(HWND control, const RECT* part = nullptr) {
        // TRUE asks for an erase as well, which gives the count of erase messages its meaning.
        // UpdateWindow sends WM_PAINT directly, so no message loop is needed; a null part means
        // the whole client area.
        InvalidateRect(control, part, TRUE);
        UpdateWindow(control);
    }
    // A pixel of the window as it shows on the screen.
    static COLORREF ScreenPixel(HWND window, int x, int y) {
        HDC dc = GetDC(window);
        const COLORREF pixel = GetPixel(dc, x, y);
        ReleaseDC(window, dc);
        return pixel;
    }
    static CbvPaintCache& Cache() { return bvPaintCacheRegistry.GetThreadCache(); }
    // The index must be less than the number of buffers; an outermost paint uses the one at 0.
    static const CbvBackBuffer& Buffer(size_t index = 0) {
        auto buffer = Cache().Buffers().begin();
        std::advance(buffer, index);
        return **buffer;
    }
    static const CbvWindowExtent& Extent(HWND window) { return *Cache().Windows().at(window); }

    HWND host = nullptr;
    std::vector<std::unique_ptr<CbvFlickerFreeWnd>> windows;
};

TEST_F(FlickerFree, WindowsOfAThreadShareOneBitmapSizedToTheLargestOfThem) {
    HWND first = Control(0, 0, 300, 200);
    HWND second = Control(0, 250, 500, 100);
    Paint(first);
    Paint(second);
    ASSERT_EQ(Cache().Buffers().size(), 1u);
    // The width comes from the second window and the height from the first: max(300, 500) by
    // max(200, 100).
    EXPECT_EQ(Buffer().bitmapSize, CbvSize(500, 200));
    EXPECT_TRUE(Extent(first).holdsLargestHeight);
    EXPECT_TRUE(Extent(second).holdsLargestWidth);
    EXPECT_FALSE(Extent(first).holdsLargestWidth);
    // The last pixel of the 500 by 100 client area, so the copy reaches the far corner.
    EXPECT_EQ(ScreenPixel(second, 499, 99), blue);
    EXPECT_EQ(ScreenPixel(second, 0, 50), background) << "each paint fills the background first";
    EXPECT_EQ(Buffer().bitsPerPixel, 32u);

    // The widest window shrinks: its next paint records its new width and the bitmap is made for the new
    // widest. (A window whose class does not ask to be redrawn when it is sized keeps its pixels.)
    HBITMAP before = *Buffer().bitmap;
    MoveWindow(second, 0, 250, 200, 100, TRUE);
    Paint(second);
    EXPECT_EQ(Extent(second).width, 200);
    EXPECT_NE(static_cast<HBITMAP>(*Buffer().bitmap), before);
    // The widths are now 300 and 200 and the heights 200 and 100, so the first window sets both
    // sides.
    EXPECT_EQ(Buffer().bitmapSize, CbvSize(300, 200));
    EXPECT_TRUE(Extent(first).holdsLargestWidth);
    EXPECT_FALSE(Extent(second).holdsLargestWidth);
}

// The lower handle is made the taller one, so that its paint makes the bitmap again.
TEST_F(FlickerFree, OfEqualWidthsTheLowerHandleHoldsTheMark) {
    HWND a = Control(0, 0, 300, 50);
    HWND b = Control(0, 200, 300, 50);
    // Handle values need not follow the order of creation, so the test looks up which is lower.
    const bool aIsLower = reinterpret_cast<ULONG_PTR>(a) < reinterpret_cast<ULONG_PTR>(b);
    HWND lower = aIsLower ? a : b;
    HWND higher = aIsLower ? b : a;
    // SWP_NOREDRAW keeps the resize from causing a paint of its own; the order of the two paints
    // below stays under the test's control.
    SetWindowPos(lower, nullptr, 0, 0, 300, 100, SWP_NOMOVE | SWP_NOZORDER | SWP_NOREDRAW);
    // The higher handle paints first, so a rule of first come, first kept would leave the mark
    // with it and fail the checks.
    Paint(higher);
    Paint(lower);
    EXPECT_TRUE(Extent(lower).holdsLargestWidth);
    EXPECT_FALSE(Extent(higher).holdsLargestWidth);
    EXPECT_TRUE(Extent(lower).holdsLargestHeight);
}

TEST_F(FlickerFree, TheLastWindowToGoTakesTheCacheAndItsBitmapAlong) {
    // Counted before the control is made, so an equal count at the end shows that no GDI object is
    // left over.
    const long objects = standin::LiveGdiObjects();
    HWND control = Control(0, 0, 50, 40);
    Paint(control);
    ASSERT_TRUE(bvPaintCacheRegistry.HasThreadCache());
    HBITMAP bitmap = *Buffer().bitmap;
    DestroyWindow(control);
    EXPECT_FALSE(bvPaintCacheRegistry.HasThreadCache());
    BITMAP format;
    // GetObjectA answers 0 for a handle that no longer names a GDI object.
    EXPECT_EQ(GetObjectA(bitmap, sizeof format, &format), 0) << "the bitmap is deleted";
    EXPECT_EQ(standin::LiveGdiObjects(), objects);
    EXPECT_EQ(standin::LiveDeviceContexts(), 0);
    EXPECT_EQ(windows.front()->m_hWnd, nullptr) << "the window object let go at WM_NCDESTROY";
}

TEST_F(FlickerFree, NestedPaintsTakeFurtherBuffersAndTheLargestWindowsGoingLeavesOne) {
    HWND outer = Control(0, 0, 100, 100);
    HWND middle = Control(0, 150, 400, 50);
    HWND inner = Control(0, 250, 200, 300);
    std::vector<size_t> inUse;
    std::vector<HBITMAP> selected;
    // Records how many buffers are in use and the bitmap of the innermost paint, found at that
    // count minus 1.
    auto note = [&] {
        inUse.push_back(Cache().BuffersInUse());
        selected.push_back(*Buffer(inUse.back() - 1).bitmap);
    };
    // Notes once before and once after the nested paint: 1 here, 2 in the middle control, 3 in the
    // inner one, then 1 again when both have returned.
    drawings[outer].whileDrawing = [&] {
        note();
        Paint(middle);
        note();
    };
    drawings[middle].whileDrawing = [&] {
        note();
        Paint(inner);
    };
    // The hook is a copy of the lambda, but its captures are references, so it fills the same two
    // vectors.
    drawings[inner].whileDrawing = note;
    Paint(outer);
    EXPECT_EQ(inUse, (std::vector<size_t>{1, 2, 3, 1}));
    EXPECT_EQ(selected[0], selected[3]) << "the outer paint keeps the first buffer";
    EXPECT_NE(selected[0], selected[1]);
    // Buffers outlive the paints that needed them: three are kept while none is in use.
    ASSERT_EQ(Cache().Buffers().size(), 3u);
    EXPECT_EQ(Cache().BuffersInUse(), 0u);
    EXPECT_EQ(ScreenPixel(outer, 50, 50), blue);
    EXPECT_EQ(ScreenPixel(inner, 150, 250), blue);

    DestroyWindow(middle); // the widest
    ASSERT_EQ(Cache().Buffers().size(), 1u);
    // Without the 400 wide window the widths are 100 and 200 and the heights 100 and 300, so the
    // inner window sets both sides.
    EXPECT_EQ(Buffer().bitmapSize, CbvSize(200, 300));
    EXPECT_TRUE(Extent(inner).holdsLargestWidth);
}

TEST_F(FlickerFree, AWindowDestroyedDuringAPaintLeavesTheBuffersInUseAlone) {
    HWND small = Control(0, 0, 100, 100);
    HWND large = Control(0, 150, 400, 300);
    // Makes the bitmap 400 by 300, which the small window's paints then share.
    Paint(large);
    Paint(small);
    drawings[small].color = red;
    // The window that set the bitmap's size goes while the small one is drawing into it. Replacing
    // the bitmap at this moment would lose the red drawing before it is copied.
    drawings[small].whileDrawing = [&] { DestroyWindow(large); };
    HBITMAP inUse = *Buffer().bitmap;
    Paint(small);
    EXPECT_EQ(ScreenPixel(small, 50, 50), red);
    ASSERT_EQ(Cache().Buffers().size(), 1u);
    EXPECT_EQ(static_cast<HBITMAP>(*Buffer().bitmap), inUse);
    // GDI does not delete a bitmap that is selected into a device context, so the end of the paint
    // has to take it out.
    EXPECT_FALSE(standin::IsBitmapSelected(inUse));
}

TEST_F(FlickerFree, EraseDoesNothingAndAPartialPaintCopiesOnlyItsPart) {
    HWND control = Control(10, 10, 60, 40);
    Paint(control);
    EXPECT_EQ(drawings[control].erased, 0) << "the erase never reaches the control";
    HDC dc = GetDC(control);
    // An answer of 0 tells the sender that the background was not erased.
    EXPECT_EQ(SendMessageA(control, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0), 0);
    ReleaseDC(control, dc);
    EXPECT_EQ(ScreenPixel(control, 30, 20), blue) << "the screen is untouched";

    // The control now draws red all over, so red outside the invalid part would show a copy that
    // is too large.
    drawings[control].color = red;
    // Right and bottom are exclusive: (29, 24) is the last pixel inside, (30, 24) and (25, 25) are
    // just outside.
    RECT part{20, 10, 30, 25};
    Paint(control, &part);
    EXPECT_EQ(ScreenPixel(control, 20, 10), red);
    EXPECT_EQ(ScreenPixel(control, 29, 24), red);
    EXPECT_EQ(ScreenPixel(control, 30, 24), blue) << "drawing outside the invalid part is clipped";
    EXPECT_EQ(ScreenPixel(control, 19, 10), blue);
    EXPECT_EQ(ScreenPixel(control, 25, 25), blue);
    EXPECT_EQ(Buffer().deviceRect.left, 20);
    EXPECT_EQ(Buffer().deviceRect.Width(), 10);
}

TEST_F(FlickerFree, ADisplayFormatChangeMakesTheBitmapAgain) {
    SKIP_WHERE_WINE_DIFFERS("its null display driver accepts a mode of 16 bits per pixel but keeps 32");
    HWND control = Control(0, 0, 40, 40);
    Paint(control);
    HBITMAP before = *Buffer().bitmap;
    Paint(control);
    EXPECT_EQ(static_cast<HBITMAP>(*Buffer().bitmap), before) << "no new bitmap in the steady state";
    standin::SetScreenBitsPerPixel(16);
    Paint(control);
    // The checks below read what the buffer recorded at its last paint, so the screen can go back
    // to 32 bits before them.
    standin::SetScreenBitsPerPixel(32);
    EXPECT_NE(static_cast<HBITMAP>(*Buffer().bitmap), before);
    EXPECT_EQ(Buffer().bitsPerPixel, 16u);
}

TEST_F(FlickerFree, TheTargetsMappingIsRestoredAfterThePaint) {
    HWND control = Control(0, 0, 100, 100);
    HDC targetHandle = CreateCompatibleDC(nullptr);
    HBITMAP pixels = CreateBitmap(100, 100, 1, 32, nullptr);
    HGDIOBJ old = SelectObject(targetHandle, pixels);
    // Has to come before the extents, which GDI ignores in the fixed mapping modes such as
    // MM_TEXT.
    SetMapMode(targetHandle, MM_ANISOTROPIC);
    SetWindowExtEx(targetHandle, 1, 1, nullptr);
    SetViewportExtEx(targetHandle, 2, 2, nullptr);
    // A device coordinate is now (logical - 5) * 2, so logical 5 lies at pixel 0.
    SetWindowOrgEx(targetHandle, 5, 5, nullptr);
    HRGN clip = CreateRectRgn(20, 20, 60, 60);
    SelectClipRgn(targetHandle, clip);
    // SelectClipRgn works with a copy, so the region can be deleted at once.
    DeleteObject(clip);
    {
        CbvDC target(targetHandle);
        CbvMemoryDC& memory = Cache().GetBackBuffer(control, target);
        HBRUSH brush = CreateSolidBrush(red);
        RECT logical{0, 0, 100, 100};
        // The fill is in the target's logical units and covers more than the clip region, so the
        // clip alone decides which pixels arrive.
        FillRect(memory, &logical, brush);
        DeleteObject(brush);
        Cache().ReleaseBackBuffer();
        // The clip region is in device units: 20 / 2 + 5 = 15 and 60 / 2 + 5 = 35.
        EXPECT_EQ(Buffer().logicalRect, CbvRect(15, 15, 35, 35));
        EXPECT_EQ(target.GetWindowOrg().x, 5);
        EXPECT_EQ(target.GetViewportExt(), CbvSize(2, 2));
        EXPECT_EQ(GetMapMode(targetHandle), MM_ANISOTROPIC);
    }
    // The bitmap must be out of the context before it can be deleted.
    SelectObject(targetHandle, old);
    EXPECT_EQ(standin::BitmapPixel(pixels, 20, 20), red);
    EXPECT_EQ(standin::BitmapPixel(pixels, 59, 59), red);
    EXPECT_EQ(standin::BitmapPixel(pixels, 60, 60), RGB(0, 0, 0));
    EXPECT_EQ(standin::BitmapPixel(pixels, 19, 30), RGB(0, 0, 0));
    DeleteObject(pixels);
    DeleteDC(targetHandle);
}

TEST(Rectangles, NormaliseMeasureAndIntersect) {
    CbvRect rect(10, 20, 0, 5);
    // The measures are absolute: |0 - 10| = 10 and |5 - 20| = 15, even with the corners out of
    // order.
    EXPECT_EQ(rect.Width(), 10);
    EXPECT_EQ(rect.Height(), 15);
    rect.Normalize();
    EXPECT_EQ(rect, CbvRect(0, 5, 10, 20));
    EXPECT_TRUE(rect.IntersectWith(CbvRect(5, 0, 50, 10)));
    // Left and top are the larger ones, max(0, 5) and max(5, 0); right and bottom the smaller,
    // min(10, 50) and min(20, 10).
    EXPECT_EQ(rect, CbvRect(5, 5, 10, 10));
    EXPECT_FALSE(rect.IntersectWith(CbvRect(20, 20, 30, 30)));
    // IntersectRect sets the result to all zeros when the rectangles do not meet.
    EXPECT_EQ(rect.Size(), CbvSize(0, 0));
}

} // namespace
