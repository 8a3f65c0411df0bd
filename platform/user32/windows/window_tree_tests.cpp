// The Windows bodies of the window listings and the icon descriptions, on real windows and on the
// icons compiled into this program from the module's icon table.
#include <windows.h>

#include <standin/resources.h>
#include <standin/user32.h>

#include <gtest/gtest.h>

namespace {

// Three different channel values make a mix-up of red and blue show in the comparison.
constexpr COLORREF kBackground = RGB(0x12, 0x34, 0x56);

// A top-level window with a child and a grandchild; the top-level window's class paints its client
// area in kBackground.
class WindowTree : public testing::Test {
protected:
    void SetUp() override {
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = DefWindowProcA;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.hbrBackground = CreateSolidBrush(kBackground);
        windowClass.lpszClassName = "WindowTreeTest";
        // The class stays registered after a test, so when both tests run in one process the later
        // call fails and the windows use the first registration, whose brush has the same colour.
        RegisterClassA(&windowClass);
        // WS_POPUP without a border or caption makes the client area as large as the window, 200
        // by 100, which the pixel test counts on.
        top_ = CreateWindowExA(0, "WindowTreeTest", "Top", WS_POPUP | WS_VISIBLE, 10, 20, 200, 100, nullptr,
                               nullptr, GetModuleHandleA(nullptr), nullptr);
        // For a child window the menu argument carries the control id.
        child_ = CreateWindowExA(0, "Static", "Name", WS_CHILD | WS_VISIBLE, 5, 6, 50, 20, top_,
                                 reinterpret_cast<HMENU>(7), nullptr, nullptr);
        // Without WS_VISIBLE this window stays hidden, yet the listing must still include it.
        grandchild_ = CreateWindowExA(WS_EX_TRANSPARENT, "Button", "OK", WS_CHILD, 1, 2, 30, 10, child_,
                                      reinterpret_cast<HMENU>(IDOK), nullptr, nullptr);
        ASSERT_TRUE(top_ && child_ && grandchild_);
    }
    // Destroying the top-level window destroys its descendants too.
    void TearDown() override { DestroyWindow(top_); }

    HWND top_ = nullptr;
    HWND child_ = nullptr;
    HWND grandchild_ = nullptr;
};

TEST_F(WindowTree, ListsTheWindowsDepthFirstInTheirParentsCoordinates) {
    const std::vector<standin::WindowRecord> records = standin::WindowTree(top_);
    // The loop below indexes the expected rows by the number of records, so a wrong count has to
    // end the test here.
    ASSERT_EQ(records.size(), 3u);
    // Edges count from the parent's client area: the child's right edge is 5 + 50 = 55 and the
    // grandchild's is 1 + 30 = 31.
    const struct {
        HWND handle;
        int depth;
        const char* className;
        UINT id;
        RECT rect;
        const char* text;
    } expected[] = {
        {top_, 0, "WindowTreeTest", 0, {10, 20, 210, 120}, "Top"},
        {child_, 1, "Static", 7, {5, 6, 55, 26}, "Name"},
        {grandchild_, 2, "Button", IDOK, {1, 2, 31, 12}, "OK"},
    };
    for (size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(records[i].handle, expected[i].handle) << i;
        EXPECT_EQ(records[i].depth, expected[i].depth) << i;
        EXPECT_STRCASEEQ(records[i].className.c_str(), expected[i].className) << i;
        EXPECT_EQ(records[i].id, expected[i].id) << i;
        EXPECT_TRUE(EqualRect(&records[i].rect, &expected[i].rect)) << i;
        EXPECT_EQ(records[i].text, expected[i].text) << i;
    }
    // Only these two bits are compared, as the control may carry other style bits.
    EXPECT_EQ(records[2].style & (WS_CHILD | WS_VISIBLE), DWORD{WS_CHILD});
    EXPECT_EQ(records[2].exStyle & WS_EX_TRANSPARENT, DWORD{WS_EX_TRANSPARENT});
    // The root of a listing has depth 0, so the grandchild is not indented, though its rectangle
    // stays relative to its parent. Its style is formatted from the record instead of being fixed;
    // eight digits and a terminator fill the nine characters.
    EXPECT_EQ(
        standin::DescribeWindowTree(grandchild_), "Button id 1 (1, 2, 31, 12) \"OK\" style 0x" +
                                                      [](DWORD style) {
                                                          char hex[9];
                                                          wsprintfA(hex, "%08x", style);
                                                          return std::string(hex);
                                                      }(records[2].style) +
                                                      " ex 0x00000020\n");
}

TEST_F(WindowTree, ReadsThePixelsAWindowDraws) {
    // This delivers a pending WM_PAINT at once, so the background is drawn before the pixel is
    // read.
    UpdateWindow(top_);
    // The point lies clear of the child, which ends at (55, 26).
    EXPECT_EQ(standin::WindowPixel(top_, 100, 90), kBackground);
    // With a width of 200 the last column is 199, so 200 is the first one outside.
    EXPECT_EQ(standin::WindowPixel(top_, 200, 0), CLR_INVALID) << "outside the client area";
    EXPECT_EQ(standin::WindowPixel(top_, -1, 0), CLR_INVALID);
}

TEST(IconDescription, TellsTheModuleTheIdAndTheSize) {
    char program[MAX_PATH];
    GetModuleFileNameA(nullptr, program, MAX_PATH);
    for (int size : {16, 32}) {
        // A shared icon belongs to the system, so the test does not destroy it.
        auto icon = static_cast<HICON>(
            LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(103), IMAGE_ICON, size, size, LR_SHARED));
        ASSERT_NE(icon, nullptr) << size;
        standin::IconDescription description;
        ASSERT_TRUE(standin::DescribeIcon(icon, description));
        EXPECT_STRCASEEQ(description.library.c_str(), program);
        EXPECT_EQ(description.id, 103u);
        EXPECT_EQ(description.width, size);
        EXPECT_EQ(description.height, size);
    }
    standin::IconDescription none;
    // A null handle is turned down before the description is written.
    EXPECT_FALSE(standin::DescribeIcon(nullptr, none));
}

} // namespace
