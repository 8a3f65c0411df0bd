#include "pages/device_pages.h"
#include "pages/testing/page_fixture.h"

#include "core/page_messages.h"

#include <standin/user32.h>

namespace {

using namespace page_fixture;

using DevicePageTest = PageFixture;

// Each device page's dialog, what the page hands it on creation, its help topic and which of the
// item's save, refresh and reset reach it.
struct DevicePage {
    const char* pageClass;
    const char* dialogClass;
    // The calls in the order they must arrive, from making the page to showing it.
    std::vector<std::string> creation;
    const char* topic;
    std::vector<std::string> onRefresh;
};

// The 2 is the board ID of the fixture's device. The status and CANopen dialogs take it in a
// public member, so no setter is logged; OnInitDialog(2) proves instead that the member was filled
// before the dialog window was created, and the callback entry comes after it.
const DevicePage kDevicePages[] = {
    {"CGeneralDisplay",
     "CGeneralPropPage",
     {"SetBoardID(2)", "SetAxisNumber(0)"},
     "::/eMLgeneralTab.html",
     {"RefreshView()"}},
    {"CMemoryUsageDisplay", "CMemoryUsageDlg", {"SetBoardID(2)"}, "::/eDRLonboardMemoryManagerTab.html", {}},
    {"CStatusDisplay",
     "CCommStatus",
     {"OnInitDialog(2)", "SetCallbackFunction()"},
     "::/eMLstatusTab.html",
     {}},
    {"CCANopenSettingsDisplay",
     "CCANopenSettings",
     {"OnInitDialog(2)", "SetCallbackFunction()"},
     "::/eMotionCanSettings.html",
     {}},
};

// Runs three phases for each row: creation, the three page messages, and the help request. Each
// phase starts from a cleared log, so a call made too early or too late shows up as a difference.
TEST_F(DevicePageTest, EachPageHandsItsDialogTheBoardAndPassesOnlyRefreshToGeneral) {
    CMotionDevice* device = NewDevice();
    for (const DevicePage& page : kDevicePages) {
        SCOPED_TRACE(page.pageClass);
        standin::config::ClearDialogCalls();
        IobItemView2* view = NewView(page.pageClass, device);
        HWND window = Show(view);
        EXPECT_EQ(GetWindowLongA(window, GWL_STYLE) & (WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN),
                  WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
        EXPECT_EQ(DialogOperations(page.dialogClass), page.creation);
        standin::config::ClearDialogCalls();
        // All three messages must answer 0, even where nothing is done. The log read afterwards
        // covers them together, so a dialog call caused by save or reset would fail the comparison
        // too.
        for (UINT message : {PageMessage::ApplyChanges, PageMessage::ResetToDefaults, PageMessage::Refresh})
            EXPECT_EQ(SendMessageA(window, message, 1, 0), 0);
        EXPECT_EQ(DialogOperations(page.dialogClass), page.onRefresh);
        host.calls.clear();
        view->ActivateHelpTopic();
        // Asserted rather than expected, because the next line reads element 0.
        ASSERT_EQ(HostCallsAt(6).size(), 1u);
        EXPECT_EQ(HostCallsAt(6)[0].text, HelpAddress(page.topic));
        view->DestroyViewWindow();
    }
}

TEST_F(DevicePageTest, GeneralPassesTheItemsSubIdAsTheAxisAndTheSoftwareControllersTopic) {
    CTestSettingsItem* axis = NewItem(SettingsObject(StoreClass::ADCSettings, 1), 3);
    // Registered before the page is shown, since BuildView queries the board's kind once and fixes
    // the help topic then.
    ASSERT_TRUE(standin::driver::AddBoard({.id = 2, .type = standin::driver::kSoftwareController}));
    IobItemView2* view = NewView("CGeneralDisplay", axis);
    Show(view);
    // The axis number 3 is the sub-ID given to the item above, where a device item gives 0.
    EXPECT_EQ(DialogOperations("CGeneralPropPage"),
              (std::vector<std::string>{"SetBoardID(2)", "SetAxisNumber(3)"}));
    host.calls.clear();
    view->ActivateHelpTopic();
    ASSERT_EQ(HostCallsAt(6).size(), 1u);
    EXPECT_EQ(HostCallsAt(6)[0].text, HelpAddress("::/eMLgeneralTabLU.html"));
}

TEST_F(DevicePageTest, TheGeneralAndMemoryDialogsAndTheirListsFillThePage) {
    CMotionDevice* device = NewDevice();
    for (const char* pageClass : {"CGeneralDisplay", "CMemoryUsageDisplay"}) {
        SCOPED_TRACE(pageClass);
        HWND page = Show(NewView(pageClass, device), 500, 300);
        // RectInParent measures against the direct parent, so the dialog inside the page and the
        // list inside the dialog must both give (0, 0, 500, 300).
        EXPECT_EQ(Edges(RectInParent(DialogOf(page))), Edges(CRect(0, 0, 500, 300)));
        EXPECT_EQ(Edges(RectInParent(Control(page, IDC_AXV_DEVICE_LIST))), Edges(CRect(0, 0, 500, 300)));
        // These pages pass a content size of (0, 0) and do their own sizing, so no bar may appear.
        EXPECT_EQ(GetWindowLongA(page, GWL_STYLE) & (WS_HSCROLL | WS_VSCROLL), 0);
        DestroyWindow(page);
    }
}

// The General page as the host shows it in its page area.
TEST_F(DevicePageTest, TheGeneralPageIsItsDialogWithTheTemplatesControls) {
#ifdef _WIN32
    GTEST_SKIP()
        << "the system's dialog font has base units of its own and its controls set their own borders";
#endif
    HWND page = Show(NewView("CGeneralDisplay", NewDevice()));
    // The page's style 0x56000000 is WS_CHILD, WS_CLIPSIBLINGS and WS_CLIPCHILDREN from the page
    // plus WS_VISIBLE, which it gains when shown.
    EXPECT_EQ(standin::DescribeWindowTree(page),
              "AfxWnd42 id 0 (0, 0, 640, 480) \"\" style 0x56000000 ex 0x00000000\n"
              "  #32770 id 0 (0, 0, 640, 480) \"\" style 0x50000444 ex 0x00010000 units 6 x 13\n"
              "    SysListView32 id 1208 (0, 0, 640, 480) \"\" style 0x50810009 ex 0x00000004\n"
              "      SysHeader32 id 0 (0, 0, 450, 20) \"\" style 0x50000000 ex 0x00000000\n");
}

// The status page scrolls below its content width of 545 pixels and stretches its rules above it.
TEST_F(DevicePageTest, TheStatusPageScrollsWhenNarrowAndStretchesItsRulesWhenWide) {
    HWND page = Show(NewView("CStatusDisplay", NewDevice()), 640, 480);
    // Read from the window instead of written as a number, so the test holds for any margin that
    // is equal on both sides.
    const int margin = RectInParent(Control(page, IDC_AXV_RULE_1)).left;
    for (int rule : {IDC_AXV_RULE_1, IDC_AXV_RULE_2, IDC_AXV_RULE_3})
        EXPECT_EQ(RectInParent(Control(page, rule)).Width(), 640 - 2 * margin);
    EXPECT_EQ(GetWindowLongA(page, GWL_STYLE) & WS_HSCROLL, 0);
    // 400 is below 545, so the bar appears and the rules are not placed again: they keep the width
    // they got at 640.
    MoveWindow(page, 0, 0, 400, 480, TRUE);
    EXPECT_NE(GetWindowLongA(page, GWL_STYLE) & WS_HSCROLL, 0);
    EXPECT_EQ(RectInParent(Control(page, IDC_AXV_RULE_2)).Width(), 640 - 2 * margin) << "left as they were";
    // Exactly the content width counts as fitting, so the bar goes and the rules are stretched to
    // the new width.
    MoveWindow(page, 0, 0, 545, 480, TRUE);
    EXPECT_EQ(GetWindowLongA(page, GWL_STYLE) & WS_HSCROLL, 0);
    EXPECT_EQ(RectInParent(Control(page, IDC_AXV_RULE_3)).Width(), 545 - 2 * margin);
}

// The status pages scroll and paint their background as the settings pages do; General and Onboard
// Memory Manager do neither, and the Firmware page paints its background but does not scroll.
TEST_F(DevicePageTest, EachPageAnswersOnlyThePaintingAndScrollingOfItsKind) {
    const struct {
        const char* pageClass;
        bool paints;
        bool scrolls;
    } pages[] = {
        {"CGeneralDisplay", false, false},
        {"CMemoryUsageDisplay", false, false},
        {"CStatusDisplay", true, true},
        {"CCANopenSettingsDisplay", true, true},
        {"CFirmwareDownloadDisplay", true, false},
    };
    CMotionDevice* device = NewDevice();
    for (const auto& page : pages) {
        SCOPED_TRACE(page.pageClass);
        HWND window = Show(NewView(page.pageClass, device), 300, 200);
        // An odd place that no layout step would choose. A page that scrolls puts its dialog back
        // by its own offsets: one step right from 0 gives a left edge of -10. A page that does not
        // scroll leaves it at (7, 9).
        MoveWindow(DialogOf(window), 7, 9, 100, 100, TRUE);
        SendMessageA(window, WM_HSCROLL, SB_LINERIGHT, 0);
        SendMessageA(window, WM_VSCROLL, SB_LINEDOWN, 0);
        EXPECT_EQ(Edges(RectInParent(DialogOf(window))) != Edges(CRect(7, 9, 107, 109)), page.scrolls);
        // Moved aside and made small so that the pixel at (5, 5) belongs to the page and not to
        // the dialog.
        MoveWindow(DialogOf(window), 100, 100, 10, 10, TRUE);
        InvalidateRect(window, nullptr, TRUE);
        UpdateWindow(window);
        EXPECT_EQ(standin::WindowPixel(window, 5, 5) == GetSysColor(COLOR_BTNFACE), page.paints);
        EXPECT_EQ(SendMessageA(window, WM_ERASEBKGND, 0, 0) == TRUE, page.paints)
            << "a page that paints answers TRUE without erasing";
        DestroyWindow(window);
    }
}

TEST_F(DevicePageTest, ClosingAPageTakesItsDialogAlong) {
    CMotionDevice* device = NewDevice();
    for (const DevicePage& page : kDevicePages) {
        SCOPED_TRACE(page.pageClass);
        // Taken before the view exists, so the counts can match again only after the view itself
        // has been released, not just its window.
        const long locks = _Module.GetLockCount();
        IobItemView2* view = NewView(page.pageClass, device);
        HWND dialog = DialogOf(Show(view));
        ASSERT_TRUE(IsWindow(dialog));
        EXPECT_EQ(view->DestroyViewWindow(), S_OK);
        EXPECT_FALSE(IsWindow(dialog));
        // No answer means that the destroyed dialog has no callback left that could reach the
        // deleted page.
        EXPECT_EQ(standin::config::RaiseCallback(dialog, 0, 2), std::nullopt);
        views.pop_back();
        view->Release();
        EXPECT_EQ(_Module.GetLockCount(), locks);
    }
}

} // namespace
