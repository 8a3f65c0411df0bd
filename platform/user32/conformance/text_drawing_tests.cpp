// Text drawn in a rectangle: word breaks, line ends, clipping, alignment, prefixes and ellipses.
#include <conformance.h>

#include <algorithm>

#include <string>

namespace {

constexpr COLORREF white = RGB(255, 255, 255);

// A white memory canvas with the 8-point font selected, black text in transparent mode.
class TextInARectangle : public testing::Test {
protected:
    void SetUp() override {
        dc = CreateCompatibleDC(nullptr);
        // The bitmap is made from the screen's context because a new memory context holds a
        // monochrome bitmap, and one compatible with it would be monochrome too.
        HDC screen = GetDC(nullptr);
        bitmap = CreateCompatibleBitmap(screen, kWidth, kHeight);
        ReleaseDC(nullptr, screen);
        previousBitmap = SelectObject(dc, bitmap);
        RECT all{0, 0, kWidth, kHeight};
        FillRect(dc, &all, GetSysColorBrush(COLOR_WINDOW));
        previousFont = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
        SetBkMode(dc, TRANSPARENT);
        TEXTMETRICA metrics{};
        GetTextMetricsA(dc, &metrics);
        lineHeight = metrics.tmHeight;
    }
    void TearDown() override {
        // The old objects go back first, since a bitmap still selected into a context cannot be
        // deleted. The font is a stock object and is not deleted.
        SelectObject(dc, previousFont);
        SelectObject(dc, previousBitmap);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    // Measures the text as written, with the fixture's font: an ampersand counts as a character
    // here, unlike in DrawTextA without DT_NOPREFIX.
    int Width(const std::string& text) const {
        SIZE size{};
        GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
        return size.cx;
    }
    // The smallest rectangle around what is not white.
    RECT Ink() const {
        // Starts inside out, so that the first inked pixel sets all four sides. Right and bottom
        // are exclusive: a single pixel at (3, 5) gives {3, 5, 4, 6}. A blank canvas keeps right
        // at 0, which the tests use to show that nothing was drawn.
        RECT box{kWidth, kHeight, 0, 0};
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (GetPixel(dc, x, y) != white) {
                    box.left = std::min<LONG>(box.left, x);
                    box.top = std::min<LONG>(box.top, y);
                    box.right = std::max<LONG>(box.right, x + 1);
                    box.bottom = std::max<LONG>(box.bottom, y + 1);
                }
        return box;
    }

    static constexpr int kWidth = 200;
    static constexpr int kHeight = 80;
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ previousBitmap = nullptr;
    HGDIOBJ previousFont = nullptr;
    int lineHeight = 0;
};

TEST_F(TextInARectangle, WordBreaksMeasureAndClip) {
    const char* text = "Step pulses without position feedback.";
    // Wide enough for either line with the space at its break, too narrow for a third word.
    RECT narrow{0, 0, std::max(Width("Step pulses without "), Width("position feedback.")) + 2, kHeight};
    // DT_CALCRECT writes its result into the rectangle, so a copy is measured and narrow keeps its
    // limits for the drawing.
    RECT measured = narrow;
    EXPECT_EQ(DrawTextA(dc, text, -1, &measured, DT_WORDBREAK | DT_CALCRECT), 2 * lineHeight);
    EXPECT_EQ(measured.bottom, 2 * lineHeight);
    EXPECT_LE(measured.right, narrow.right);
    EXPECT_EQ(Ink().right, 0) << "DT_CALCRECT draws nothing";

    EXPECT_EQ(DrawTextA(dc, text, -1, &narrow, DT_WORDBREAK), 2 * lineHeight);
    const RECT wrapped = Ink();
    EXPECT_GT(wrapped.bottom, lineHeight) << "a second line";
    EXPECT_LE(wrapped.right, narrow.right);

    RECT line{0, 0, kWidth, kHeight};
    RECT single = line;
    // "\r\n" counts as one line end and "\n" alone as another, which makes three lines;
    // DT_SINGLELINE below ignores them.
    EXPECT_EQ(DrawTextA(dc, "one\r\ntwo\nthree", -1, &single, DT_CALCRECT), 3 * lineHeight) << "line ends";
    EXPECT_EQ(DrawTextA(dc, "one\r\ntwo", -1, &single, DT_CALCRECT | DT_SINGLELINE), lineHeight);

    RECT clip{0, 0, 20, kHeight};
    // Ink looks at the whole canvas, so the text of the previous drawing has to be wiped before
    // each new one.
    FillRect(dc, &line, GetSysColorBrush(COLOR_WINDOW));
    DrawTextA(dc, "A long label beyond its control", -1, &clip, DT_SINGLELINE);
    EXPECT_LE(Ink().right, 20) << "clipped to the rectangle";
    FillRect(dc, &line, GetSysColorBrush(COLOR_WINDOW));
    DrawTextA(dc, "A long label beyond its control", -1, &clip, DT_SINGLELINE | DT_NOCLIP);
    EXPECT_GT(Ink().right, 20) << "unless DT_NOCLIP";
}

struct Placement {
    const char* what;
    UINT format;
    int left; // where the ink may start at the earliest, -1 for the rectangle's left
};

TEST_F(TextInARectangle, AlignmentAcrossAndDown) {
    const RECT area{20, 10, 180, 70};
    const int width = Width("Servo");
    // The area runs from 20 to 180. For a text 30 pixels wide the centred one starts at (20 + 180
    // - 30) / 2 = 85 and the right-aligned one at 180 - 30 = 150.
    for (const Placement& placement : {
             Placement{"left", DT_LEFT, area.left},
             Placement{"centred", DT_CENTER, (area.left + area.right - width) / 2},
             Placement{"right", DT_RIGHT, area.right - width},
         }) {
        SCOPED_TRACE(placement.what);
        RECT all{0, 0, kWidth, kHeight};
        FillRect(dc, &all, GetSysColorBrush(COLOR_WINDOW));
        RECT rect = area;
        DrawTextA(dc, "Servo", -1, &rect, placement.format | DT_SINGLELINE | DT_VCENTER);
        const RECT ink = Ink();
        EXPECT_GE(ink.left, placement.left);
        // Two pixels of slack, as a glyph's ink may start a little to the right of its cell.
        EXPECT_LE(ink.left, placement.left + 2);
        // With a line height of 13 the ink has to lie between (10 + 70 - 13) / 2 = 33 and (10 + 70
        // + 13) / 2 + 1 = 47.
        EXPECT_GE(ink.top, (area.top + area.bottom - lineHeight) / 2) << "centred down";
        EXPECT_LE(ink.bottom, (area.top + area.bottom + lineHeight) / 2 + 1);
    }
}

TEST_F(TextInARectangle, PrefixesAndEllipses) {
    RECT rect{0, 0, kWidth, kHeight};
    RECT measured = rect;
    DrawTextA(dc, "&Initialize Device", -1, &measured, DT_CALCRECT | DT_SINGLELINE);
    // The rectangle starts at 0, so its right side is the measured width.
    EXPECT_EQ(measured.right, Width("Initialize Device")) << "the prefix mark is not shown";
    measured = rect;
    DrawTextA(dc, "Save && Close", -1, &measured, DT_CALCRECT | DT_SINGLELINE);
    // A doubled ampersand is shown as one.
    EXPECT_EQ(measured.right, Width("Save & Close"));
    measured = rect;
    DrawTextA(dc, "&Initialize", -1, &measured, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    // DT_NOPREFIX makes the ampersand an ordinary character, so it adds to the width.
    EXPECT_EQ(measured.right, Width("&Initialize"));

    // As wide as the first word alone, so the whole text cannot fit. The lower bound of half the
    // cell rules out a result cut down to little more than the ellipsis.
    RECT cell{0, 0, Width("Trajectory"), kHeight};
    measured = cell;
    DrawTextA(dc, "Trajectory interval", -1, &measured, DT_CALCRECT | DT_SINGLELINE | DT_END_ELLIPSIS);
    EXPECT_LE(measured.right, cell.right) << "cut to fit with an ellipsis";
    EXPECT_GT(measured.right, cell.right / 2);
}

} // namespace
