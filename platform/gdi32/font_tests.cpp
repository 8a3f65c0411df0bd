/*
 * Checks the GDI font calls from the outside: fonts are created, selected into a device context,
 * measured and drawn, and the answers are compared with fixed numbers and with pixels read back.
 * MakeFont supplies a handle, TextCanvas selects it and later restores and deletes it, and Extent
 * and BaseUnits measure through the DC. InkBox reduces drawn text to a bounding rectangle, so the
 * drawing tests compare edges with the cell the metrics describe and need no stored images. The
 * live object count is shared by the process, so it is compared with an earlier reading.
 */
#include "conformance/canvas.h"

#include <standin/gdi32.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using conformance::Canvas;

constexpr COLORREF white = RGB(255, 255, 255);
constexpr COLORREF black = RGB(0, 0, 0);
constexpr COLORREF red = RGB(255, 0, 0);
constexpr COLORREF blue = RGB(0, 0, 255);

// A negative height asks for an em height and a positive one for a cell height, so -11 and 13 can
// name the same size.
HFONT MakeFont(int height, int weight = FW_NORMAL, DWORD pitchAndFamily = DEFAULT_PITCH | FF_DONTCARE,
               const char* face = "Sans Serif") {
    return CreateFontA(height, 0, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, pitchAndFamily, face);
}

SIZE Extent(HDC dc, const std::string& text) {
    // Starts at -1, which no measurement gives, so a call that fails without writing cannot pass
    // for an empty text.
    SIZE size{-1, -1};
    EXPECT_TRUE(GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size));
    return size;
}

// A white canvas with black text in transparent mode and the font selected.
class TextCanvas : public Canvas {
public:
    // Takes ownership of the font: the destructor deletes it, so a stock font or a font used
    // elsewhere must not be passed in.
    TextCanvas(int width, int height, HFONT font) : Canvas(width, height), font_(font) {
        Fill(RECT{0, 0, width, height}, white);
        SetTextColor(dc, black);
        SetBkMode(dc, TRANSPARENT);
        previousFont_ = SelectObject(dc, font_);
    }
    ~TextCanvas() {
        // The earlier font goes back first, so the font is no longer selected when it is deleted.
        // The base class is destroyed after this body, so dc can still be used here.
        SelectObject(dc, previousFont_);
        DeleteObject(font_);
    }
    TEXTMETRICA Metrics() const {
        TEXTMETRICA metrics{};
        EXPECT_TRUE(GetTextMetricsA(dc, &metrics));
        return metrics;
    }
    // The smallest rectangle around the pixels of the area that are not the colour; empty when none are.
    RECT InkBox(RECT area, COLORREF background) const {
        // Starts inside out, so the first ink pixel sets all four edges. For an area of (0, 0, 10,
        // 10) it starts as (10, 10, 0, 0), and a single pixel at (3, 4) makes it (3, 4, 4, 5).
        RECT box{area.right, area.bottom, area.left, area.top};
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                if (Pixel(x, y) != background) {
                    box.left = box.left < x ? box.left : x;
                    box.top = box.top < y ? box.top : y;
                    // Right and bottom are exclusive, hence the + 1.
                    box.right = box.right > x + 1 ? box.right : x + 1;
                    box.bottom = box.bottom > y + 1 ? box.bottom : y + 1;
                }
        // Without ink the box is still inside out and becomes all zeroes, so callers can test
        // right against 0.
        return box.left < box.right ? box : RECT{0, 0, 0, 0};
    }

private:
    HFONT font_;
    HGDIOBJ previousFont_;
};

// The dialog base units as the platform computes them from a dialog's font: the average width of the
// 52 letters and the font's height.
SIZE BaseUnits(HDC dc) {
    const SIZE letters = Extent(dc, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    TEXTMETRICA metrics{};
    GetTextMetricsA(dc, &metrics);
    // Dividing by 26 gives twice the average of the 52 letters; adding 1 before halving rounds it
    // to the nearest unit. A total of 312 gives 12, then 13 / 2 = 6; a total of 338 gives 13, then
    // 14 / 2 = 7.
    return SIZE{(letters.cx / 26 + 1) / 2, metrics.tmHeight};
}

// The fields up to pitchAndFamily are what is asked for; the rest is what the metrics must answer.
struct FontCase {
    const char* what;
    int height;
    int weight;
    DWORD pitchAndFamily;
    LONG tmHeight;
    LONG tmAscent;
    LONG tmWeight;
    bool fixedPitch;
};

TEST(Fonts, MetricsFollowTheHeightWeightAndPitchAskedFor) {
    const FontCase cases[] = {
        {"8 points (em height 11)", -11, FW_NORMAL, DEFAULT_PITCH, 13, 10, FW_NORMAL, false},
        {"a cell height of 13", 13, FW_NORMAL, DEFAULT_PITCH, 13, 10, FW_NORMAL, false},
        {"bold", -11, FW_BOLD, DEFAULT_PITCH, 13, 10, FW_BOLD, false},
        {"semibold is bold", -11, FW_SEMIBOLD, DEFAULT_PITCH, 13, 10, FW_BOLD, false},
        {"the default height", 0, FW_NORMAL, DEFAULT_PITCH, 13, 10, FW_NORMAL, false},
        {"larger", -16, FW_NORMAL, DEFAULT_PITCH, 19, 15, FW_NORMAL, false},
        {"fixed pitch", -11, FW_NORMAL, FIXED_PITCH, 13, 10, FW_NORMAL, true},
        {"a modern family", -11, FW_NORMAL, FF_MODERN, 13, 10, FW_NORMAL, true},
    };
    for (const FontCase& font : cases) {
        SCOPED_TRACE(font.what);
        // Nothing is drawn here, so a tiny canvas will do; it owns the font for one round of the
        // loop.
        TextCanvas canvas(4, 4, MakeFont(font.height, font.weight, font.pitchAndFamily));
        const TEXTMETRICA metrics = canvas.Metrics();
        EXPECT_EQ(metrics.tmHeight, font.tmHeight);
        EXPECT_EQ(metrics.tmAscent, font.tmAscent);
        EXPECT_EQ(metrics.tmAscent + metrics.tmDescent, metrics.tmHeight);
        EXPECT_EQ(metrics.tmWeight, font.tmWeight);
        // TMPF_FIXED_PITCH works against its name, so a clear bit is what must match fixedPitch.
        EXPECT_EQ((metrics.tmPitchAndFamily & TMPF_FIXED_PITCH) == 0, font.fixedPitch)
            << "the bit is set for a variable pitch";
        EXPECT_TRUE(metrics.tmPitchAndFamily & TMPF_TRUETYPE);
        EXPECT_GT(metrics.tmAveCharWidth, 0);
        EXPECT_GE(metrics.tmMaxCharWidth, metrics.tmAveCharWidth);
        // Compares a narrow letter with a wide one: their runs are equally long just when the
        // advances are fixed, which checks the glyphs themselves and not the flag.
        const bool sameAdvances = Extent(canvas.dc, "iiii").cx == Extent(canvas.dc, "WWWW").cx;
        EXPECT_EQ(sameAdvances, font.fixedPitch);
    }
}

TEST(Fonts, TheEightPointFontGivesTheDialogBaseUnitsWhateverItsFaceName) {
    for (const char* face : {"Sans Serif", "Shell Dlg", "No Such Face", ""}) {
        SCOPED_TRACE(face);
        TextCanvas canvas(4, 4, MakeFont(-11, FW_NORMAL, DEFAULT_PITCH, face));
        const SIZE units = BaseUnits(canvas.dc);
        EXPECT_EQ(units.cx, 6);
        EXPECT_EQ(units.cy, 13);
    }
    HDC dc = CreateCompatibleDC(nullptr);
    // Selected into a bare DC and not through TextCanvas, which would delete the stock font at its
    // end.
    SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    const SIZE units = BaseUnits(dc);
    EXPECT_EQ(units.cx, 6) << "the GUI font is the 8-point font";
    EXPECT_EQ(units.cy, 13);
    DeleteDC(dc);
}

TEST(Fonts, ExtentsAddUpAndAgreeInBothForms) {
    TextCanvas canvas(4, 4, MakeFont(-11));
    const SIZE whole = Extent(canvas.dc, "Axis 2");
    // Holds because a run is the sum of its characters' advances; an adjustment between
    // neighbours, such as kerning, could break the sum.
    EXPECT_EQ(Extent(canvas.dc, "Axis").cx + Extent(canvas.dc, " 2").cx, whole.cx);
    EXPECT_EQ(whole.cy, 13);
    SIZE wide{};
    ASSERT_TRUE(GetTextExtentPoint32W(canvas.dc, L"Axis 2", 6, &wide));
    EXPECT_EQ(wide.cx, whole.cx);
    SIZE micro{};
    ASSERT_TRUE(GetTextExtentPoint32W(canvas.dc, L"\u00B5", 1, &micro));
    // Two bytes go in and one character is measured, so the byte count must not be taken for a
    // character count.
    EXPECT_EQ(Extent(canvas.dc, "\xC2\xB5").cx, micro.cx) << "UTF-8 in the narrow form";
    EXPECT_EQ(Extent(canvas.dc, "").cx, 0);
    EXPECT_EQ(Extent(canvas.dc, "").cy, 13);
    SIZE refused{};
    EXPECT_FALSE(GetTextExtentPoint32A(canvas.dc, "x", -1, &refused));

    TextCanvas bold(4, 4, MakeFont(-11, FW_BOLD));
    EXPECT_GT(Extent(bold.dc, "Axis 2").cx, whole.cx) << "bold letters are wider";
}

TEST(Fonts, ADCStartsWithTheSystemFontAndStockFontsOutliveDeleteObject) {
    HDC dc = CreateCompatibleDC(nullptr);
    TEXTMETRICA system{};
    ASSERT_TRUE(GetTextMetricsA(dc, &system));
    EXPECT_EQ(system.tmWeight, FW_BOLD);
    EXPECT_EQ(system.tmHeight, 16);

    // Read after the DC is made and before the font, so the differences below come from the font
    // alone.
    const long before = standin::LiveGdiObjects();
    HFONT font = MakeFont(-11, FW_NORMAL, DEFAULT_PITCH, "Sans Serif");
    EXPECT_EQ(standin::LiveGdiObjects(), before + 1);
    HGDIOBJ previous = SelectObject(dc, font);
    EXPECT_EQ(previous, GetStockObject(SYSTEM_FONT));
    LOGFONTA described{};
    EXPECT_EQ(GetObjectA(font, sizeof described, &described), static_cast<int>(sizeof(LOGFONTA)));
    EXPECT_EQ(described.lfHeight, -11);
    EXPECT_STREQ(described.lfFaceName, "Sans Serif");
    LOGFONTW wide{};
    EXPECT_EQ(GetObjectW(font, sizeof wide, &wide), static_cast<int>(sizeof(LOGFONTW)));
    EXPECT_EQ(std::wstring(wide.lfFaceName), L"Sans Serif");
    // Without a buffer the call answers the size needed, even for a size of 0.
    EXPECT_EQ(GetObjectA(font, 0, nullptr), static_cast<int>(sizeof(LOGFONTA)));

    // The font is still selected into dc at this point. Its handle is then no longer found, and
    // the metrics fall back to the bold system font.
    EXPECT_TRUE(DeleteObject(font));
    EXPECT_EQ(standin::LiveGdiObjects(), before);
    TEXTMETRICA after{};
    ASSERT_TRUE(GetTextMetricsA(dc, &after));
    EXPECT_EQ(after.tmWeight, FW_BOLD) << "a DC whose font was deleted draws with the system font";

    HGDIOBJ gui = GetStockObject(DEFAULT_GUI_FONT);
    // Deleting a stock font reports success but leaves it in place, which the selection below
    // proves.
    EXPECT_TRUE(DeleteObject(gui));
    EXPECT_EQ(standin::LiveGdiObjects(), before) << "stock fonts are not counted";
    EXPECT_NE(SelectObject(dc, gui), nullptr) << "a stock font stays";
    TEXTMETRICA guiMetrics{};
    GetTextMetricsA(dc, &guiMetrics);
    // 13 is the GUI font's height; the system font would answer 16.
    EXPECT_EQ(guiMetrics.tmHeight, 13);
    DeleteDC(dc);
}

TEST(Text, IsDrawnInsideItsCellWithDescendersBelowTheBaseline) {
    TextCanvas canvas(120, 40, MakeFont(-11));
    const TEXTMETRICA metrics = canvas.Metrics();
    const int x = 10, y = 5;
    // With an ascent of 10 the baseline is 15 and the cell covers rows 5 to 17.
    const int baseline = y + metrics.tmAscent;
    ASSERT_TRUE(TextOutA(canvas.dc, x, y, "ag", 2));
    const SIZE extent = Extent(canvas.dc, "ag");
    const RECT ink = canvas.InkBox(RECT{0, 0, 120, 40}, white);
    EXPECT_GE(ink.left, x);
    EXPECT_LE(ink.right, x + extent.cx);
    EXPECT_GE(ink.top, y);
    EXPECT_LE(ink.bottom, y + metrics.tmHeight) << "the descender stays inside the cell";
    // The bottom is exclusive, so at least 17 means that row 16, the second one below the
    // baseline, has ink.
    EXPECT_GE(ink.bottom, baseline + 2) << "the g reaches below the baseline";
    const RECT a = canvas.InkBox(RECT{x, y, x + Extent(canvas.dc, "a").cx, y + metrics.tmHeight}, white);
    // One row of overshoot is allowed, as round letters may dip slightly under the baseline.
    EXPECT_LE(a.bottom, baseline + 1) << "the a stands on it";
    EXPECT_GT(a.bottom - a.top, metrics.tmAscent / 2);

    canvas.Fill(RECT{0, 0, 120, 40}, white);
    SetTextColor(canvas.dc, blue);
    ASSERT_TRUE(TextOutW(canvas.dc, x, y, L"Il", 2));
    int stemPixels = 0;
    for (int py = y; py < y + metrics.tmHeight; ++py)
        for (int px = x; px < x + 20; ++px) {
            const COLORREF pixel = canvas.Pixel(px, py);
            // Blue is 255 in both the paper and the text colour, so it stays 255 at every coverage
            // while red and green drop.
            EXPECT_EQ(GetBValue(pixel), 255) << "white mixed with blue";
            // On white, red and green become 255 - coverage, so below 64 means a coverage of at
            // least 192.
            stemPixels += GetRValue(pixel) < 64 && GetGValue(pixel) < 64;
        }
    // Two stems of at least seven rows each.
    EXPECT_GE(stemPixels, 2 * 7) << "the stems of I and l are drawn in (nearly) the text colour";
}

TEST(Text, OpaqueCellsClippingAndSpacing) {
    TextCanvas canvas(120, 40, MakeFont(-11));
    const TEXTMETRICA metrics = canvas.Metrics();
    const SIZE extent = Extent(canvas.dc, "Axis");

    SetBkMode(canvas.dc, OPAQUE);
    SetBkColor(canvas.dc, red);
    TextOutA(canvas.dc, 10, 5, "Axis", 4);
    // The red background also differs from white, so this box is the whole cell and not just the
    // letters.
    const RECT cell = canvas.InkBox(RECT{0, 0, 120, 40}, white);
    EXPECT_EQ(cell.left, 10);
    EXPECT_EQ(cell.top, 5);
    EXPECT_EQ(cell.right, 10 + extent.cx);
    EXPECT_EQ(cell.bottom, 5 + metrics.tmHeight) << "the cell is filled with the background colour";
    EXPECT_EQ(canvas.Pixel(10, 5), red);

    canvas.Fill(RECT{0, 0, 120, 40}, white);
    const RECT clip{10, 5, 18, 5 + metrics.tmHeight};
    ExtTextOutA(canvas.dc, 10, 5, ETO_CLIPPED, &clip, "Axis", 4, nullptr);
    const RECT clipped = canvas.InkBox(RECT{0, 0, 120, 40}, white);
    EXPECT_LE(clipped.right, 18) << "nothing right of the rectangle";
    // The mode is still OPAQUE, so the background reaches the left edge wherever the A's own ink
    // begins.
    EXPECT_EQ(clipped.left, 10);

    canvas.Fill(RECT{0, 0, 120, 40}, white);
    // With the mode transparent, any red below must come from ETO_OPAQUE and not from a text cell.
    SetBkMode(canvas.dc, TRANSPARENT);
    const RECT box{0, 20, 120, 40};
    ExtTextOutA(canvas.dc, 0, 0, ETO_OPAQUE, &box, "", 0, nullptr);
    EXPECT_EQ(canvas.Pixel(60, 30), red) << "ETO_OPAQUE fills the rectangle";
    EXPECT_EQ(canvas.Pixel(60, 10), white);

    canvas.Fill(RECT{0, 0, 120, 40}, white);
    // These distances replace the font's own advances, putting the second letter's origin at
    // column 40.
    const INT spacing[] = {40, 40};
    ExtTextOutA(canvas.dc, 0, 0, 0, nullptr, "ll", 2, spacing);
    // A right edge of 0 is InkBox's answer for no ink; any ink in the next area would give at
    // least 41.
    EXPECT_EQ(canvas.InkBox(RECT{10, 0, 40, 20}, white).right, 0) << "nothing between the spaced letters";
    EXPECT_NE(canvas.InkBox(RECT{40, 0, 60, 20}, white).right, 0) << "the second letter 40 pixels on";
}

} // namespace
