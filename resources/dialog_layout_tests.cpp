// The module's dialog templates laid out as the platform lays them out, in the template's own font:
// every text fits its control (a static's lines, broken at spaces, within its height; a check box's or
// radio button's text beside its mark; a push button's inside its edges; a group box's caption on its
// frame), every visible control lies within its dialog, and no control with text overlaps another
// visible control. Each dialog is made without its controls, for its font and its dialog units, so the
// Linux build measures with the stand-in's font and the Windows build, under Wine, with the system's.
#include <windows.h>

#include "platform/kernel32/resource_file.h"

#include <standin/dialog_template.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr WORD kDialog = 5;

// A check box's or radio button's mark and the gap to its text, in pixels at 96 dots per inch.
constexpr int kMarkRoom = 17;
// A push button's raised edge and focus rectangle on each side.
constexpr int kPushButtonInset = 4;
// A group box's caption starts and ends this far inside its frame.
constexpr int kCaptionInset = 8;
// A closed combo box shows a line of its font inside its edges; the rest of its template height is
// the height of its list when dropped down.
constexpr int kComboEdges = 8;

INT_PTR CALLBACK NoDialogProcedure(HWND, UINT, WPARAM, LPARAM) {
    return FALSE;
}

bool Visible(const standin::DialogItem& item) {
    return (item.style & WS_VISIBLE) != 0;
}

// Class names compare without regard to case, as the platform compares them.
bool IsClass(const standin::DialogItem& item, const char* name) {
    return lstrcmpiA(standin::Narrow(item.className).c_str(), name) == 0;
}

DWORD ButtonType(const standin::DialogItem& item) {
    return item.style & BS_TYPEMASK;
}

bool IsCheckOrRadio(const standin::DialogItem& item) {
    switch (ButtonType(item)) {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE:
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
        return true;
    default:
        return false;
    }
}

bool IsGroupBox(const standin::DialogItem& item) {
    return IsClass(item, "Button") && ButtonType(item) == BS_GROUPBOX;
}

// The text the control shows, when it is a static or a button that shows one.
bool ShowsText(const standin::DialogItem& item) {
    if (item.textId || item.text.empty())
        return false;
    if (IsClass(item, "Button"))
        return true;
    if (!IsClass(item, "Static"))
        return false;
    switch (item.style & SS_TYPEMASK) {
    case SS_LEFT:
    case SS_CENTER:
    case SS_RIGHT:
    case SS_SIMPLE:
    case SS_LEFTNOWORDWRAP:
        return true;
    default:
        return false;
    }
}

std::string ControlName(const standin::DialogItem& item) {
    std::string name = "control " + std::to_string(static_cast<LONG>(item.id));
    if (!item.text.empty())
        name += " \"" + standin::Narrow(item.text) + "\"";
    return name;
}

std::string Name(WORD dialog, const standin::DialogItem& item) {
    return "template " + std::to_string(dialog) + ", " + ControlName(item);
}

std::string Size(int width, int height) {
    return std::to_string(width) + " x " + std::to_string(height);
}

// A template's dialog made without its controls, as a window of its own, with the template's font
// selected into a screen DC: what places the controls and measures their texts.
class LaidOutDialog {
public:
    explicit LaidOutDialog(const standin::DialogTemplate& dialog) {
        standin::DialogTemplate empty = dialog;
        empty.items.clear();
        empty.style = (dialog.style & DS_SETFONT) | WS_POPUP;
        empty.exStyle = 0;
        empty.className.clear();
        empty.menu.clear();
        empty.menuId = 0;
        const std::vector<BYTE> bytes = standin::WriteDialogTemplate(empty);
        hwnd_ = CreateDialogIndirectParamA(nullptr, reinterpret_cast<LPCDLGTEMPLATEA>(bytes.data()), nullptr,
                                           NoDialogProcedure, 0);
        dc_ = GetDC(nullptr);
        auto font = reinterpret_cast<HGDIOBJ>(SendMessageA(hwnd_, WM_GETFONT, 0, 0));
        previous_ = SelectObject(dc_, font ? font : GetStockObject(SYSTEM_FONT));
        GetTextMetricsW(dc_, &metrics_);
        client_ = Pixels(0, 0, dialog.cx, dialog.cy);
    }
    ~LaidOutDialog() {
        SelectObject(dc_, previous_);
        ReleaseDC(nullptr, dc_);
        if (hwnd_)
            DestroyWindow(hwnd_);
    }
    LaidOutDialog(const LaidOutDialog&) = delete;
    LaidOutDialog& operator=(const LaidOutDialog&) = delete;

    bool Made() const { return hwnd_ != nullptr; }
    HDC Dc() const { return dc_; }
    int LineHeight() const { return metrics_.tmHeight; }
    const RECT& Client() const { return client_; }

    // Where the platform places a control: its corner and its size each converted from dialog units.
    RECT Placed(const standin::DialogItem& item) const { return Pixels(item.x, item.y, item.cx, item.cy); }

    // What the control covers once shown: a closed combo box its field, a group box (whose frame holds
    // other controls) its caption's line, every other control its place.
    RECT Covered(const standin::DialogItem& item) const {
        RECT rect = Placed(item);
        if (IsClass(item, "ComboBox"))
            rect.bottom = std::min<LONG>(rect.bottom, rect.top + LineHeight() + kComboEdges);
        if (IsGroupBox(item))
            rect.bottom = std::min<LONG>(rect.bottom, rect.top + LineHeight());
        return rect;
    }

    // Measures the text as DrawText lays it out within the width; the size it takes.
    SIZE Measured(const std::u16string& text, int width, UINT format) const {
        const std::wstring wide(text.begin(), text.end());
        RECT rect{0, 0, width, 0};
        DrawTextW(dc_, wide.c_str(), static_cast<int>(wide.size()), &rect, format | DT_CALCRECT);
        return {rect.right - rect.left, rect.bottom - rect.top};
    }

private:
    RECT Pixels(short x, short y, short cx, short cy) const {
        RECT units{x, y, cx, cy};
        MapDialogRect(hwnd_, &units);
        return {units.left, units.top, units.left + units.right, units.top + units.bottom};
    }

    HWND hwnd_ = nullptr;
    HDC dc_ = nullptr;
    HGDIOBJ previous_ = nullptr;
    TEXTMETRICW metrics_{};
    RECT client_{};
};

// How the platform draws the control's text: the room it has within the control and DrawText's format.
struct TextRoom {
    int width;
    int height;
    UINT format;
};

TextRoom RoomOf(const LaidOutDialog& dialog, const standin::DialogItem& item) {
    const RECT rect = dialog.Placed(item);
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    if (IsClass(item, "Static")) {
        const DWORD type = item.style & SS_TYPEMASK;
        UINT format = (item.style & SS_NOPREFIX) ? DT_NOPREFIX : 0;
        format |= (type == SS_SIMPLE || type == SS_LEFTNOWORDWRAP) ? DT_SINGLELINE : DT_WORDBREAK;
        return {width, height, format};
    }
    const UINT lines = (item.style & BS_MULTILINE) ? DT_WORDBREAK : DT_SINGLELINE;
    if (IsGroupBox(item))
        return {width - 2 * kCaptionInset, dialog.LineHeight(), DT_SINGLELINE};
    if (IsCheckOrRadio(item))
        return {width - kMarkRoom, height, lines};
    return {width - 2 * kPushButtonInset, height - 2 * kPushButtonInset, lines};
}

// The flaws of a template's layout, one line each naming the template, the control and its text.
std::vector<std::string> LayoutFlaws(WORD id, const standin::DialogTemplate& dialog) {
    LaidOutDialog laidOut(dialog);
    if (!laidOut.Made())
        return {"template " + std::to_string(id) + ": no dialog is made of it"};
    std::vector<std::string> flaws;
    for (const standin::DialogItem& item : dialog.items) {
        if (!Visible(item))
            continue;
        const RECT covered = laidOut.Covered(item);
        const RECT& client = laidOut.Client();
        if (covered.left < client.left || covered.top < client.top || covered.right > client.right ||
            covered.bottom > client.bottom)
            flaws.push_back(Name(id, item) + ": reaches beyond its dialog of " +
                            Size(client.right, client.bottom) + " pixels");
        if (!ShowsText(item))
            continue;
        const TextRoom room = RoomOf(laidOut, item);
        const SIZE needed = laidOut.Measured(item.text, room.width, room.format);
        if (needed.cx > room.width || needed.cy > room.height)
            flaws.push_back(Name(id, item) + ": its text needs " + Size(needed.cx, needed.cy) +
                            " pixels, its control gives it " + Size(room.width, room.height));
    }
    for (size_t i = 0; i < dialog.items.size(); ++i)
        for (size_t j = 0; j < dialog.items.size(); ++j) {
            const standin::DialogItem& text = dialog.items[i];
            const standin::DialogItem& other = dialog.items[j];
            // Each pair once: a text over a text is named from the first of the two.
            if (i == j || !Visible(text) || !Visible(other) || !ShowsText(text) ||
                (ShowsText(other) && j < i))
                continue;
            RECT common;
            const RECT a = laidOut.Covered(text);
            const RECT b = laidOut.Covered(other);
            if (IntersectRect(&common, &a, &b))
                flaws.push_back(Name(id, text) + ": overlaps " + ControlName(other));
        }
    return flaws;
}

std::string Lines(const std::vector<std::string>& flaws) {
    std::string lines;
    for (const std::string& flaw : flaws)
        lines += flaw + "\n";
    return lines;
}

// A template in the module's font with the controls given.
standin::DialogTemplate Fixture(short cx, short cy, std::vector<standin::DialogItem> items) {
    standin::DialogTemplate dialog;
    dialog.extended = true;
    dialog.style = DS_SETFONT | DS_CONTROL | WS_CHILD | WS_VISIBLE;
    dialog.cx = cx;
    dialog.cy = cy;
    dialog.pointSize = 8;
    dialog.weight = FW_NORMAL;
    dialog.charset = 1;
    dialog.face = u"MS Shell Dlg";
    dialog.items = std::move(items);
    return dialog;
}

standin::DialogItem Hidden(standin::DialogItem item) {
    item.style &= ~WS_VISIBLE;
    return item;
}

standin::DialogItem Control(const char16_t* className, const char16_t* text, DWORD style, DWORD id, short x,
                            short y, short cx, short cy) {
    standin::DialogItem item;
    item.className = className;
    item.text = text;
    item.style = style | WS_CHILD | WS_VISIBLE;
    item.id = id;
    item.x = x;
    item.y = y;
    item.cx = cx;
    item.cy = cy;
    return item;
}

TEST(DialogLayout, FindsTextsTooLargeForTheirControlsControlsOutsideTheDialogAndOverlaps) {
    const struct {
        const char* fault;
        std::vector<standin::DialogItem> items;
        const char* found; // the start of the one flaw found, or null when the layout has none
    } cases[] = {
        {"a radio button's label that runs under the next control",
         {Control(u"Button", u"Closed-loop stepper", BS_AUTORADIOBUTTON, 1271, 10, 94, 55, 10),
          Control(u"Static", u"Step pulses corrected by an encoder.", SS_LEFT, 1, 67, 94, 150, 16)},
         "template 1, control 1271 \"Closed-loop stepper\": its text needs "},
        {"the same label broken in two lines beside its mark",
         {Control(u"Button", u"Closed-loop stepper", BS_AUTORADIOBUTTON | BS_MULTILINE, 1271, 10, 94, 55, 16),
          Control(u"Static", u"Step pulses corrected by an encoder.", SS_LEFT, 1, 67, 94, 150, 16)},
         nullptr},
        {"a static whose second line is cut off",
         {Control(u"Static", u"Select the new board ID from the list below, then click OK.", SS_LEFT, 2, 7, 6,
                  90, 8)},
         "template 1, control 2 \"Select the new board ID"},
        {"a label cut at its descenders",
         {Control(u"Static", u"Q624 Board", SS_LEFT, 3, 40, 12, 100, 5)},
         "template 1, control 3 \"Q624 Board\": its text needs "},
        {"a push button's text wider than its face",
         {Control(u"Button", u"Save Settings To Controller", BS_PUSHBUTTON, 4, 10, 122, 60, 14)},
         "template 1, control 4 \"Save Settings To Controller\": its text needs "},
        {"a group box's caption wider than its frame",
         {Control(u"Button", u"Initialization Options", BS_GROUPBOX, 5, 10, 60, 40, 130)},
         "template 1, control 5 \"Initialization Options\": its text needs "},
        {"a label over an edit box",
         {Control(u"Static", u"Velocity", SS_LEFT, 6, 10, 59, 100, 10),
          Control(u"Edit", u"", ES_AUTOHSCROLL | WS_BORDER, 7, 90, 58, 67, 12)},
         "template 1, control 6 \"Velocity\": overlaps control 7"},
        {"two labels over each other",
         {Control(u"Static", u"Baud Rate", SS_LEFT, 8, 10, 58, 60, 8),
          Control(u"Static", u"Interface", SS_LEFT, 9, 10, 62, 60, 8)},
         "template 1, control 8 \"Baud Rate\": overlaps control 9 \"Interface\""},
        {"a label beyond the dialog's bottom",
         {Control(u"Static", u"Counts per revolution", SS_LEFT, 10, 10, 200, 100, 10)},
         "template 1, control 10 \"Counts per revolution\": reaches beyond its dialog"},
        {"check boxes in a group box, a combo box's list over a label, a hidden control, a line",
         {Control(u"Button", u"Other Options", BS_GROUPBOX, 11, 10, 60, 150, 130),
          Control(u"Button", u"Verify the settings", BS_AUTOCHECKBOX, 12, 18, 72, 130, 10),
          Control(u"ComboBox", u"", CBS_DROPDOWNLIST | WS_VSCROLL, 13, 18, 84, 70, 140),
          Control(u"Static", u"Trajectory interval:", SS_LEFT, 14, 18, 104, 80, 8),
          Control(u"Static", u"", SS_ETCHEDHORZ, 15, 10, 195, 150, 1),
          Hidden(Control(u"Static", u"Hidden", SS_LEFT, 16, 18, 72, 130, 10))},
         nullptr},
    };
    for (const auto& fixture : cases) {
        const std::vector<std::string> flaws = LayoutFlaws(1, Fixture(220, 200, fixture.items));
        if (!fixture.found) {
            EXPECT_TRUE(flaws.empty()) << fixture.fault << ":\n" << Lines(flaws);
            continue;
        }
        EXPECT_EQ(flaws.size(), 1u) << fixture.fault << ":\n" << Lines(flaws);
        if (!flaws.empty()) {
            EXPECT_EQ(flaws[0].rfind(fixture.found, 0), 0u) << fixture.fault << ": " << flaws[0];
        }
    }
}

std::vector<BYTE> FileBytes(const char* path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

TEST(DialogLayout, EveryTemplateOfTheModuleShowsEachTextWholeAndNoneOverAnotherControl) {
    const std::vector<BYTE> compiled = FileBytes(COMPILED_SCRIPTS);
    const auto entries = standin::ReadResourceFile(compiled.data(), compiled.size());
    ASSERT_TRUE(entries) << COMPILED_SCRIPTS;
    size_t templates = 0;
    std::vector<std::string> flaws;
    for (const standin::ResourceEntry& entry : *entries) {
        if (entry.type.id != kDialog)
            continue;
        ++templates;
        const auto dialog = standin::ReadDialogTemplate(entry.data, entry.size);
        ASSERT_TRUE(dialog) << "template " << entry.name.id;
        for (std::string& flaw : LayoutFlaws(entry.name.id, *dialog))
            flaws.push_back(std::move(flaw));
    }
    EXPECT_GT(templates, 0u);
    EXPECT_TRUE(flaws.empty()) << Lines(flaws);
}

} // namespace
