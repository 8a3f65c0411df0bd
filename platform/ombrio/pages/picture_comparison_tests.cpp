/*
 * Checks the listing parser and the picture comparison on small made-up data. The listing test
 * feeds printed lines to the parser and looks at depths and places. The comparison tests paint
 * rectangles on two plain pages, describe one control over them, and look for the wording of the
 * one difference expected, or for none.
 */
#include "picture_comparison.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using ombrio::pages::ComparePictures;
using ombrio::pages::ListedWindow;
using ombrio::pages::ParseWindowListing;
using ombrio::pages::Picture;

constexpr COLORREF kFace = RGB(240, 240, 240);
constexpr COLORREF kText = RGB(0, 0, 0);
constexpr COLORREF kLine = RGB(160, 160, 160);

// A blank page, 100 by 60 pixels of the face colour, so that whatever is painted afterwards is the
// only thing that stands out.
Picture Page() {
    return Picture{100, 60, std::vector<COLORREF>(100 * 60, kFace)};
}

// Right and bottom are exclusive, so {0, 0, 0, 0} paints nothing. The row length is fixed at 100
// and nothing is clipped: the rectangle must lie inside a picture from Page().
void Paint(Picture& picture, RECT rect, COLORREF color) {
    for (int y = rect.top; y < rect.bottom; ++y)
        for (int x = rect.left; x < rect.right; ++x)
            picture.pixels[static_cast<size_t>(y) * 100 + x] = color;
}

TEST(PictureComparison, ListingsGiveEachWindowItsPlaceOnThePage) {
    // Depth counts from the first line's indent: the Static has 8 spaces against 4, which makes (8
    // - 4) / 2 = 2. The Toolbar line has another form and ends the listing, so the well-formed
    // Static after it must not be counted.
    const std::vector<ListedWindow> windows = ParseWindowListing({
        "    AfxWnd42 id 0 (0, 0, 640, 480) \"\" style 0x56000000 ex 0x00000000",
        "      #32770 id 0 (5, 6, 600, 400) \"\" style 0x50000400 ex 0x00000000",
        "        Static id 1052 (10, 10, 50, 20) \"Type of settings:\" style 0x50000000 ex 0x00000000",
        "      Button id -1 (20, 30, 60, 40) \"OK\" style 0x50010000 ex 0x00000000",
        "  Toolbar (S_FALSE): none",
        "      Static id 7 (0, 0, 1, 1) \"after the listing\" style 0x50000000 ex 0x00000000",
    });
    ASSERT_EQ(windows.size(), 4u);
    EXPECT_EQ(windows[2].className, "Static");
    EXPECT_EQ(windows[2].depth, 2);
    EXPECT_EQ(windows[2].id, 1052);
    EXPECT_EQ(windows[2].text, "Type of settings:");
    // Printed places are relative to the parent: 5 + 10 = 15 here, and 6 + 20 = 26 for the bottom.
    EXPECT_EQ(windows[2].rect.left, 15) << "inside the dialog at (5, 6)";
    EXPECT_EQ(windows[2].rect.bottom, 26);
    EXPECT_EQ(windows[3].rect.left, 20) << "back at the first level";
    EXPECT_EQ(windows[3].id, -1);
    EXPECT_EQ(windows[0].rect.right, 640);
}

struct Case {
    const char* what;
    RECT drawn; // what this picture draws, in the colour
    COLORREF color;
    RECT otherDrawn;      // what the other picture draws in text colour (empty for nothing)
    DWORD style;          // the control's
    const char* expected; // a part of the one difference, or null for none
};

TEST(PictureComparison, ControlsMustBeDrawnWhereTheOtherDrawsThemWithTextWhereItHasText) {
    // The control covers (10, 10) to (60, 30), and all that is painted lies inside it. With a
    // tolerance of 4, starting at (14, 13) instead of (12, 12) passes, while 20 against 12 across
    // or 19 against 12 down does not. Ink that only this picture has is no difference.
    const Case cases[] = {
        {"the same", {12, 12, 30, 20}, kText, {12, 12, 30, 20}, WS_VISIBLE, nullptr},
        {"a few pixels off, and narrower", {14, 13, 26, 20}, kText, {12, 12, 30, 20}, WS_VISIBLE, nullptr},
        {"too far right", {20, 12, 38, 20}, kText, {12, 12, 30, 20}, WS_VISIBLE, "drawn from (20, 12)"},
        {"too far down", {12, 19, 30, 27}, kText, {12, 12, 30, 20}, WS_VISIBLE, "the other from (12, 12)"},
        {"nothing drawn", {0, 0, 0, 0}, kText, {12, 12, 30, 20}, WS_VISIBLE, "nothing drawn"},
        {"lines but no text", {12, 12, 30, 20}, kLine, {12, 12, 30, 20}, WS_VISIBLE, "no text where"},
        {"more than the other", {12, 12, 30, 20}, kText, {0, 0, 0, 0}, WS_VISIBLE, nullptr},
        {"a hidden control", {0, 0, 0, 0}, kText, {12, 12, 30, 20}, 0, nullptr},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        Picture picture = Page(), other = Page();
        Paint(picture, test.drawn, test.color);
        Paint(other, test.otherDrawn, kText);
        // The first window is the page itself. It is visible too, yet the one difference expected
        // below must name the Static.
        const std::vector<ListedWindow> windows{
            {0, "AfxWnd42", 0, {0, 0, 100, 60}, "", WS_VISIBLE},
            {1, "Static", 1052, {10, 10, 60, 30}, "Servo", test.style},
        };
        const std::vector<std::string> differences = ComparePictures(picture, other, windows);
        if (!test.expected) {
            EXPECT_TRUE(differences.empty()) << testing::PrintToString(differences);
            continue;
        }
        ASSERT_EQ(differences.size(), 1u) << testing::PrintToString(differences);
        EXPECT_NE(differences[0].find(test.expected), std::string::npos) << differences[0];
        EXPECT_NE(differences[0].find("Static id 1052 \"Servo\""), std::string::npos) << differences[0];
    }
}

TEST(PictureComparison, PicturesOfOtherSizesDiffer) {
    Picture small = Page();
    small.width = 50;
    small.pixels.resize(50 * 60);
    // The sizes alone give the difference, since no windows are passed.
    EXPECT_EQ(ComparePictures(Page(), small, {}).size(), 1u);
}

} // namespace
