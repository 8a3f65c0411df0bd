// Dialogs made from templates: what a template holds, read and written again; the dialog and its
// controls placed in dialog units through the base units of the template's font; the dialog procedure
// first in line; and a modal dialog that its user ends.
#include <standin/dialog_template.h>
#include <standin/responder_testing.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// The modal test looks for this name in the prompt's listing, so the two must change together.
constexpr char kControlClass[] = "TemplateControl";

// A template of two controls of the test's class at 10, 20 (40 x 12) and 100, 50 (30 x 14).
standin::DialogTemplate TwoControls(WORD pointSize) {
    standin::DialogTemplate dialog;
    // Without WS_VISIBLE, creating the dialog does not show it.
    dialog.style = DS_SETFONT | WS_POPUP | WS_CAPTION;
    dialog.cx = 200;
    dialog.cy = 100;
    dialog.caption = u"Two Controls";
    dialog.pointSize = pointSize;
    dialog.weight = FW_NORMAL;
    dialog.face = u"MS Shell Dlg";
    // The controls differ on purpose in what the tests check: the first is the sole tab stop and
    // has an id to find it by; the second has the id -1 and a text beyond ASCII.
    dialog.items = {
        {0, 0, WS_VISIBLE | WS_TABSTOP, 10, 20, 40, 12, 1001, standin::Widen(kControlClass), u"first", 0, {}},
        {0, 0, WS_VISIBLE, 100, 50, 30, 14, 0xFFFFFFFF, standin::Widen(kControlClass), u"f\u00fcr", 0, {}},
    };
    return dialog;
}

// The base units of the font as the platform takes them: the average width of the 52 letters, rounded,
// and the font's height.
SIZE ExpectedUnits(WORD pointSize) {
    HDC screen = GetDC(nullptr);
    // Adding 36, half of 72, rounds to the nearest: 8 points at 96 dots per inch give 804 / 72 =
    // 11, and 16 points give 21.
    const int height = (pointSize * GetDeviceCaps(screen, LOGPIXELSY) + 36) / 72;
    // A negative height asks for the height of the characters, without the internal leading.
    HFONT font =
        CreateFontA(-height, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "MS Shell Dlg");
    HGDIOBJ old = SelectObject(screen, font);
    TEXTMETRICA metrics{};
    SIZE letters{};
    GetTextMetricsA(screen, &metrics);
    GetTextExtentPoint32A(screen, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", 52, &letters);
    // The font must be out of the device context before it is deleted.
    SelectObject(screen, old);
    DeleteObject(font);
    ReleaseDC(nullptr, screen);
    // Halving after the + 1 rounds cx / 52: a width of 340 gives 13, then 14 / 2 = 7, for an
    // average of 6.5.
    return {(letters.cx / 26 + 1) / 2, metrics.tmHeight};
}

struct Received {
    std::vector<UINT> messages;
    LPARAM init = 0;
};
// Global because the dialog procedure is a plain callback; SetUp empties it before each test.
Received received;

// TRUE for WM_INITDIALOG lets the creation put the focus on the first tab stop. FALSE passes a
// message on to the default dialog procedure.
INT_PTR CALLBACK Procedure(HWND dialog, UINT message, WPARAM, LPARAM lParam) {
    received.messages.push_back(message);
    if (message == WM_INITDIALOG) {
        received.init = lParam;
        return TRUE;
    }
    // Any command ends the dialog, whichever id it carries. 77 is no button's id here, so a result
    // of 77 must have come through EndDialog, whose TRUE also marks the command as handled.
    if (message == WM_COMMAND)
        return EndDialog(dialog, 77);
    return FALSE;
}

class TemplateDialogs : public testing::Test {
protected:
    void SetUp() override {
        WNDCLASSA control{};
        control.lpfnWndProc = DefWindowProcA;
        control.lpszClassName = kControlClass;
        // The result is not checked: where an earlier test in the same process has registered the
        // class, this fails and the class is there all the same.
        RegisterClassA(&control);
        received = {};
    }
    // The bytes may go when this returns, because the template is read in full during the call.
    static HWND Create(const standin::DialogTemplate& dialog, LPARAM init = 0) {
        const std::vector<BYTE> bytes = standin::WriteDialogTemplate(dialog);
        return CreateDialogIndirectParamA(nullptr, reinterpret_cast<LPCDLGTEMPLATEA>(bytes.data()), nullptr,
                                          Procedure, init);
    }
    static RECT Placed(HWND control) {
        RECT rect;
        GetWindowRect(control, &rect);
        // Treats the rectangle as its two corner points and moves them from the screen to the
        // parent's client area, the origin the template's coordinates count from.
        MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&rect), 2);
        return rect;
    }
};

TEST_F(TemplateDialogs, ATemplateReadsBackAsWritten) {
    const standin::DialogTemplate dialog = TwoControls(8);
    const std::vector<BYTE> bytes = standin::WriteDialogTemplate(dialog);
    const auto read = standin::ReadDialogTemplate(bytes.data(), bytes.size());
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->extended);
    // Comparing the bytes written again covers each field the writer puts out, without comparing
    // the structures themselves.
    EXPECT_EQ(standin::WriteDialogTemplate(*read), bytes);
    EXPECT_EQ(standin::Narrow(read->items[1].text), "f\xC3\xBCr");
    // 0 and 3 end inside the first four bytes. 30 ends after the 26 bytes of fixed fields and the
    // empty menu and class, just before the caption. The last cut splits the final item's data
    // count.
    for (size_t cut : {size_t{0}, size_t{3}, size_t{30}, bytes.size() - 1})
        EXPECT_FALSE(standin::ReadDialogTemplate(bytes.data(), cut)) << "cut at " << cut;
}

TEST_F(TemplateDialogs, ControlsArePlacedInDialogUnitsOfTheFont) {
    for (WORD pointSize : {8, 16}) {
        const SIZE units = ExpectedUnits(pointSize);
        HWND dialog = Create(TwoControls(pointSize));
        ASSERT_NE(dialog, nullptr) << pointSize;
        // 4 units across and 8 down are exactly one base unit each way, so the mapped corner shows
        // the base units themselves.
        RECT mapped{4, 8, 4, 8};
        ASSERT_TRUE(MapDialogRect(dialog, &mapped));
        EXPECT_EQ(mapped.right, units.cx) << pointSize;
        EXPECT_EQ(mapped.bottom, units.cy) << pointSize;
        const auto scaled = [](int value, int base, int parts) { return (value * base + parts / 2) / parts; };
        // Position and size are rounded apart and then added. With a base height of 13, 20 becomes
        // 33 and 12 becomes 20, so the bottom is 53, while scaling 32 at once would give 52.
        const RECT expected[] = {
            {scaled(10, units.cx, 4), scaled(20, units.cy, 8),
             scaled(10, units.cx, 4) + scaled(40, units.cx, 4),
             scaled(20, units.cy, 8) + scaled(12, units.cy, 8)},
            {scaled(100, units.cx, 4), scaled(50, units.cy, 8),
             scaled(100, units.cx, 4) + scaled(30, units.cx, 4),
             scaled(50, units.cy, 8) + scaled(14, units.cy, 8)},
        };
        int i = 0;
        for (HWND control = GetWindow(dialog, GW_CHILD); control;
             control = GetWindow(control, GW_HWNDNEXT), ++i) {
            const RECT placed = Placed(control);
            EXPECT_TRUE(EqualRect(&placed, &expected[i])) << pointSize << " control " << i;
        }
        // Without this count, a dialog that had no controls would pass the loop.
        EXPECT_EQ(i, 2);
        DestroyWindow(dialog);
    }
    EXPECT_GT(ExpectedUnits(16).cy, ExpectedUnits(8).cy) << "a larger font, larger units";
}

TEST_F(TemplateDialogs, TheDialogAndItsControlsAreAsTheTemplateSays) {
    HWND dialog = Create(TwoControls(8), 1234);
    ASSERT_NE(dialog, nullptr);
    char text[64] = {};
    GetWindowTextA(dialog, text, sizeof text);
    EXPECT_STREQ(text, "Two Controls");
    GetClassNameA(dialog, text, sizeof text);
    EXPECT_STREQ(text, "#32770");
    // The template does not ask for DS_3DLOOK; the creation adds it, as it adds WS_CHILD and
    // WS_EX_NOPARENTNOTIFY to the controls below.
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(dialog, GWL_STYLE)) & DS_3DLOOK,
              static_cast<DWORD>(DS_3DLOOK));
    HWND first = GetDlgItem(dialog, 1001);
    ASSERT_NE(first, nullptr);
    GetWindowTextA(first, text, sizeof text);
    EXPECT_STREQ(text, "first");
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(first, GWL_STYLE)) & WS_CHILD, static_cast<DWORD>(WS_CHILD));
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(first, GWL_EXSTYLE)) & WS_EX_NOPARENTNOTIFY,
              static_cast<DWORD>(WS_EX_NOPARENTNOTIFY));
    EXPECT_EQ(GetDlgCtrlID(GetWindow(first, GW_HWNDNEXT)), -1) << "a control no one addresses";
    LOGFONTA font{};
    // Asked while the dialog lives, since the dialog owns this font and deletes it at
    // WM_NCDESTROY.
    EXPECT_EQ(
        GetObjectA(reinterpret_cast<HGDIOBJ>(SendMessageA(dialog, WM_GETFONT, 0, 0)), sizeof font, &font),
        static_cast<int>(sizeof font))
        << "the dialog tells the font of its template";
    EXPECT_EQ(font.lfHeight, -11) << "8 points at 96 dots per inch";
    EXPECT_STREQ(font.lfFaceName, "MS Shell Dlg");
    EXPECT_EQ(received.init, 1234) << "WM_INITDIALOG carries the caller's parameter";
    EXPECT_EQ(GetFocus(), first) << "the first tab stop has the focus";
    DestroyWindow(dialog);
}

TEST_F(TemplateDialogs, AModalDialogRunsUntilTheUsersAnswerEndsIt) {
    standin::ScriptedResponder user;
    // The template has no control with the id IDOK, so the answer reaches Procedure as a
    // WM_COMMAND sent to the dialog itself.
    user.DialogAnswer(IDOK);
    const std::vector<BYTE> bytes = standin::WriteDialogTemplate(TwoControls(8));
    EXPECT_EQ(DialogBoxIndirectParamA(nullptr, reinterpret_cast<LPCDLGTEMPLATEA>(bytes.data()), nullptr,
                                      Procedure, 0),
              77);
    const std::vector<standin::Prompt> prompts = user.PromptsOf(standin::PromptKind::Dialog);
    // One prompt means that the first answer ended the loop and the user was not asked again.
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_EQ(prompts[0].caption, "Two Controls");
    EXPECT_NE(prompts[0].listing.find("TemplateControl id 1001"), std::string::npos) << prompts[0].listing;
}

TEST_F(TemplateDialogs, ClosingTheDialogIsItsCancelCommand) {
    HWND dialog = Create(TwoControls(8));
    ASSERT_NE(dialog, nullptr);
    // The command is posted, not sent, so it waits in the queue. The test takes it out without
    // dispatching it, and Procedure does not see it.
    SendMessageA(dialog, WM_CLOSE, 0, 0);
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, dialog, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_COMMAND));
    EXPECT_EQ(LOWORD(msg.wParam), IDCANCEL);
    DestroyWindow(dialog);
}

} // namespace
