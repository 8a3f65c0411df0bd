/*
 * Builds small dialogs of real controls, paints them with PaintPage and examines the pixels. Where
 * exact glyphs would be too brittle, the tests look at the darkest pixel of an area or ask
 * MissingInk which texts and frames left no trace. The fixture makes a fresh page for each test,
 * and Add puts the controls on it.
 */
#include "page_picture.h"
#include "testing/picture_checks.h"

#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>

namespace {

using ombrio::pages::PaintPage;
using ombrio::pages::Picture;
using ombrio::pages::testing::MissingInk;

LRESULT CALLBACK DialogProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

// Pixels are stored row by row: in a picture 400 wide, (50, 15) is element 15 * 400 + 50 = 6050.
// The point must lie inside the picture.
COLORREF At(const Picture& picture, int x, int y) {
    return picture.pixels[static_cast<size_t>(y) * picture.width + x];
}

// Weighted grey value from 0 to 255; the weights add up to 1000, so a grey of 128 stays 128 while
// pure red gives 76.
int Brightness(COLORREF pixel) {
    return (299 * GetRValue(pixel) + 587 * GetGValue(pixel) + 114 * GetBValue(pixel)) / 1000;
}

// The darkest pixel of an area.
int Darkest(const Picture& picture, const RECT& area) {
    // Starts at white, so an area without pixels counts as blank; the right and bottom edges are
    // not part of the area.
    int darkest = 255;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            darkest = std::min(darkest, Brightness(At(picture, x, y)));
    return darkest;
}

// A page in the face colour, as the dialogs of the pages are, with the 8-point font for its controls.
class PagePicture : public testing::Test {
protected:
    void SetUp() override {
        InitCommonControls();
        WNDCLASSA dialog{};
        dialog.lpfnWndProc = DialogProcedure;
        dialog.hbrBackground = GetSysColorBrush(COLOR_3DFACE);
        dialog.lpszClassName = "PictureDialog";
        // The name is already taken from the second test on, and the class registered first then
        // serves; the check of the window below is what shows a failure.
        RegisterClassA(&dialog);
        page = CreateWindowExA(0, "PictureDialog", "", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr,
                               nullptr, nullptr, nullptr);
        ASSERT_NE(page, nullptr);
    }
    void TearDown() override { DestroyWindow(page); }

    HWND Add(const char* className, const char* text, DWORD style, RECT rect, DWORD exStyle = 0) {
        HWND control =
            CreateWindowExA(exStyle, className, text, WS_CHILD | WS_VISIBLE | style, rect.left, rect.top,
                            rect.right - rect.left, rect.bottom - rect.top, page, nullptr, nullptr, nullptr);
        // Controls start with the system font; the font is set without a repaint, as PaintPage
        // paints everything later.
        SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
        return control;
    }
    // The controls of the page of a settings dialog.
    void AddSettingsControls() {
        Add("Static", "Type of settings:", SS_LEFT, {10, 10, 110, 23});
        Add("Static", "", SS_BLACKFRAME | SS_SUNKEN, {10, 30, 380, 32});
        Add("Button", "Initialization Options", BS_GROUPBOX, {10, 40, 200, 150});
        Add("Button", "Axis Configuration", BS_AUTOCHECKBOX, {20, 60, 190, 76});
        Add("Button", "Servo", BS_AUTORADIOBUTTON, {20, 80, 190, 96});
        Add("Edit", "Default", ES_AUTOHSCROLL | WS_BORDER, {220, 40, 390, 60});
        // The height of a combo box includes its dropped list, hence 100 pixels for a field that
        // is much lower when closed.
        HWND combo = Add("ComboBox", "", CBS_DROPDOWNLIST, {220, 70, 390, 170});
        SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("100 microseconds"));
        SendMessageA(combo, CB_SETCURSEL, 0, 0);
        Add("Button", "Change Settings ...", BS_PUSHBUTTON, {220, 200, 390, 223});
        HWND list = Add(WC_LISTVIEWA, "", LVS_REPORT | WS_BORDER, {10, 160, 200, 290});
        // The list view gets a column before its row, since in report view the items are shown in
        // columns.
        LVCOLUMNA column{LVCF_TEXT | LVCF_WIDTH, LVCFMT_LEFT, 120, const_cast<LPSTR>("Device"), 0, 0};
        SendMessageA(list, LVM_INSERTCOLUMNA, 0, reinterpret_cast<LPARAM>(&column));
        LVITEMA row{LVIF_TEXT, 0, 0, 0, 0, const_cast<LPSTR>("BV-R810"), 0, 0, 0, 0};
        SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&row));
    }

    HWND page = nullptr;
};

TEST_F(PagePicture, ShowsEveryControlsTextAndLinesAndAFlatPictureShowsNone) {
    AddSettingsControls();
    const Picture picture = PaintPage(page);
    // A popup without a border has a client area as wide as the window itself.
    ASSERT_EQ(picture.width, 400);
    const std::vector<std::string> missing = MissingInk(page, picture);
    EXPECT_TRUE(missing.empty()) << testing::PrintToString(missing);

    // The counter-check: a picture of the right size in one colour must be reported as lacking its
    // texts and frames, or the empty result above would prove nothing.
    Picture flat = picture;
    std::fill(flat.pixels.begin(), flat.pixels.end(), GetSysColor(COLOR_3DFACE));
    const std::vector<std::string> flaws = MissingInk(page, flat);
    EXPECT_EQ(flaws.size(), 13u) << "eight texts (the list's header among them) and five frames: "
                                 << testing::PrintToString(flaws);
}

TEST_F(PagePicture, PicturesOfDifferentPagesDiffer) {
    HWND text = Add("Static", "Open-loop stepper", SS_LEFT, {10, 10, 200, 23});
    const Picture first = PaintPage(page);
    // Only the text changes, in the same control at the same place, so a difference in pixels has
    // to come from the new text being painted.
    SetWindowTextA(text, "Closed-loop stepper");
    const Picture second = PaintPage(page);
    EXPECT_NE(first.pixels, second.pixels);
}

TEST_F(PagePicture, MarksFollowTheCheckStateAndDisabledControlsAreGrey) {
    HWND check = Add("Button", "", BS_AUTOCHECKBOX, {10, 10, 30, 26});
    HWND radio = Add("Button", "", BS_AUTORADIOBUTTON, {10, 40, 30, 56});
    HWND label = Add("Static", "Servo interval:", SS_LEFT, {10, 70, 150, 83});
    // Both areas lie inside the outline of their mark, so the dark frame of an unchecked box or
    // button does not count.
    const RECT checkBox{12, 13, 22, 23}, radioDot{13, 44, 19, 50};
    Picture picture = PaintPage(page);
    EXPECT_GT(Darkest(picture, checkBox), 200) << "an empty box";
    EXPECT_GT(Darkest(picture, radioDot), 200);
    EXPECT_LT(Darkest(picture, RECT{10, 70, 150, 83}), 40) << "black text";

    SendMessageA(check, BM_SETCHECK, BST_CHECKED, 0);
    SendMessageA(radio, BM_SETCHECK, BST_CHECKED, 0);
    // The label keeps its text and place, so the same area can be measured again for its disabled
    // look.
    EnableWindow(label, FALSE);
    picture = PaintPage(page);
    EXPECT_LT(Darkest(picture, checkBox), 40) << "the tick";
    EXPECT_LT(Darkest(picture, radioDot), 40) << "the dot";
    const int grey = Darkest(picture, RECT{10, 70, 150, 83});
    // The lower bound sets grey apart from the black text, which was below 40; the upper one makes
    // sure that there is still text to see.
    EXPECT_GT(grey, 80) << "grey text";
    EXPECT_LT(grey, 128);
}

TEST_F(PagePicture, AComboBoxPaintsOnlyItsClosedField) {
    Add("Static", "Trajectory interval:", SS_LEFT, {10, 40, 150, 53});
    // The rectangle reaches down to y = 110 and so covers the static at 40 to 53, but only the
    // closed field at its top may be painted.
    Add("ComboBox", "", CBS_DROPDOWNLIST, {10, 10, 150, 110});
    const Picture picture = PaintPage(page);
    EXPECT_EQ(At(picture, 50, 15), GetSysColor(COLOR_WINDOW)) << "the field";
    // The first point lies left of the combo box, the second inside its rectangle but below the
    // field; both must show the page's background.
    EXPECT_EQ(At(picture, 5, 90), GetSysColor(COLOR_3DFACE));
    EXPECT_EQ(At(picture, 140, 90), GetSysColor(COLOR_3DFACE)) << "where the list drops down is the page's";
    EXPECT_TRUE(MissingInk(page, picture).empty()) << "the static under the list's place keeps its text";
}

} // namespace
