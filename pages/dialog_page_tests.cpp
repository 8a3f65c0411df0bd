/*
 * Tests the shared dialog page through one concrete page, ADC Settings, which has scrolling
 * content, separator lines and an observer. The fixture prepares item and view but no window; each
 * test shows the page itself, so it can first record counts or arrange a failure. The scrolling
 * tests shrink the page below its content, work the bars and compare bar position with dialog
 * rectangle. The lifetime tests watch windows, registered observers and the module's lock count.
 */
#include "pages/motion_observer.h"
#include "pages/testing/page_fixture.h"
#include "pages/testing/refused_allocations.h"

#include <AxivaneConfig.h>
#include <standin/user32.h>

#include <new>

namespace {

using namespace page_fixture;

// The ADC Settings page: content 300 x 190, its lines 15 pixels in from the left.
class DialogPageTest : public PageFixture {
protected:
    void SetUp() override {
        PageFixture::SetUp();
        item = NewItem(SettingsObject(StoreClass::ADCSettings, 1));
        view = NewView("CADCSettingsDisplay", item);
    }
    HWND Dialog() const { return DialogOf(page); }
    int DialogLeft() const { return RectInParent(Dialog()).left; }
    void Resize(int width, int height) { MoveWindow(page, 0, 0, width, height, TRUE); }
    void UseBar(int code, int thumb = 0) { standin::UseScrollBar(page, SB_HORZ, code, thumb); }
    int LineWidth(int id) const { return RectInParent(Control(page, id)).Width(); }

    CTestSettingsItem* item = nullptr;
    IobItemView2* view = nullptr;
    HWND page = nullptr;
};

TEST_F(DialogPageTest, APageAsLargeAsItsContentShowsNoScrollBarsAndStretchesItsDialogAndLines) {
    page = Show(view);
    EXPECT_EQ(GetWindowLongA(page, GWL_STYLE) & (WS_HSCROLL | WS_VSCROLL), 0);
    EXPECT_EQ(Edges(RectInParent(Dialog())), Edges(CRect(0, 0, 640, 480)));
    // The lines start 15 pixels in and keep the same margin on the right: 640 - 30 = 610.
    for (int line : {IDC_AXV_LINE_1, IDC_AXV_LINE_2, IDC_AXV_LINE_3})
        EXPECT_EQ(LineWidth(line), 640 - 2 * 15);
}

TEST_F(DialogPageTest, APageNarrowerThanItsContentScrollsBetweenOneAndTheContentLessThePage) {
    page = Show(view);
    Resize(250, 480);
    EXPECT_NE(GetWindowLongA(page, GWL_STYLE) & WS_HSCROLL, 0);
    SCROLLINFO info{sizeof info, SIF_ALL, 0, 0, 0, 0, 0};
    GetScrollInfo(page, SB_HORZ, &info);
    EXPECT_EQ(info.nMin, 0);
    EXPECT_EQ(info.nMax, 300);
    // The page size is the client width plus one, 250 + 1, which makes 300 - 251 = 49 the furthest
    // position a scroll command reaches.
    EXPECT_EQ(info.nPage, 251u);
    EXPECT_EQ(LineWidth(IDC_AXV_LINE_1), 610) << "the lines keep their width";

    // The steps build on one another, so their order matters. From 1, a line right gives 11; a
    // page right gives 11 + 251 = 262, cut to 49; a line left gives 39. From 30, a page left falls
    // below 1 and is raised to 1. Ending the scroll keeps the position.
    const struct {
        int code;
        int thumb;
        int position;
    } steps[] = {
        {SB_RIGHT, 0, 49},          {SB_LEFT, 0, 1},       {SB_THUMBTRACK, 0, 1},
        {SB_LINERIGHT, 0, 11},      {SB_PAGERIGHT, 0, 49}, {SB_LINELEFT, 0, 39},
        {SB_THUMBPOSITION, 30, 30}, {SB_PAGELEFT, 0, 1},   {SB_ENDSCROLL, 0, 1},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.code);
        UseBar(step.code, step.thumb);
        EXPECT_EQ(GetScrollPos(page, SB_HORZ), step.position);
        // The dialog moves left by the position and widens by as much, which keeps its right edge
        // in place.
        EXPECT_EQ(DialogLeft(), -step.position);
        EXPECT_EQ(RectInParent(Dialog()).right, 250) << "the dialog's right edge stays on the page's";
    }
}

TEST_F(DialogPageTest, TheEndOfAScrollPlacesTheDialogAgainWhereTheBarStands) {
    page = Show(view);
    Resize(250, 480);
    UseBar(SB_RIGHT);
    // Displaced by hand, so that only a new placement by the page can bring it back.
    MoveWindow(Dialog(), 0, 0, 10, 10, TRUE);
    UseBar(SB_ENDSCROLL);
    // The horizontal bar takes its height from the client area, so the dialog ends above it.
    EXPECT_EQ(Edges(RectInParent(Dialog())), Edges(CRect(-49, 0, 250, 480 - GetSystemMetrics(SM_CYHSCROLL))));
}

// Resizing a scrolled page clamps its bar, which sends the page a scroll message while the resize is
// still running: the page ignores it and follows the bar's clamped position.
TEST_F(DialogPageTest, AScrollMessageDuringAResizeChangesNothing) {
    page = Show(view);
    Resize(250, 480);
    UseBar(SB_RIGHT);
    Resize(280, 480);
    // The system limits a bar to range - page + 1: at a width of 280 that is 300 - 281 + 1 = 20,
    // so the earlier 49 becomes 20.
    EXPECT_EQ(GetScrollPos(page, SB_HORZ), 20);
    EXPECT_EQ(DialogLeft(), -20);
}

TEST_F(DialogPageTest, APageThatFitsAgainPutsItsDialogBackAtTheOrigin) {
    page = Show(view);
    Resize(250, 150);
    UseBar(SB_RIGHT);
    standin::UseScrollBar(page, SB_VERT, SB_BOTTOM, 0);
    // Shows that the page really was scrolled vertically, without which the return to the origin
    // would prove nothing.
    EXPECT_LT(RectInParent(Dialog()).top, 0);
    Resize(640, 480);
    EXPECT_EQ(GetWindowLongA(page, GWL_STYLE) & (WS_HSCROLL | WS_VSCROLL), 0);
    EXPECT_EQ(Edges(RectInParent(Dialog())), Edges(CRect(0, 0, 640, 480)));
}

TEST_F(DialogPageTest, ThePageTakesItsDialogAndObserverAlongWhenItsWindowIsDestroyed) {
    // The view already exists here, so the count returns to this value when page and observer are
    // gone, while the view lives on.
    const long locks = _Module.GetLockCount();
    page = Show(view);
    EXPECT_EQ(site.observers.size(), 1u);
    HWND dialog = Dialog();
    EXPECT_EQ(view->DestroyViewWindow(), S_OK);
    EXPECT_FALSE(IsWindow(page));
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_TRUE(site.observers.empty());
    EXPECT_EQ(_Module.GetLockCount(), locks);
    EXPECT_EQ(standin::config::RaiseCallback(dialog, 0, 2), std::nullopt);
}

// A page whose observer cannot be made answers the failure; its window and dialog are gone, and the
// view tries again with a new page the next time.
TEST_F(DialogPageTest, APageWhoseObserverCannotBeMadeLeavesNothingBehind) {
    RefuseAllocations(sizeof(CComObject<CMotionOmbrioObserver>), 1);
    // A value other than null, so that the null found later proves the failed call wrote it.
    HWND window = reinterpret_cast<HWND>(1);
    EXPECT_EQ(view->CreateViewWindow(top.m_hWnd, &window), E_OUTOFMEMORY);
    RefuseAllocations(0, 0);
    EXPECT_EQ(window, nullptr);
    EXPECT_EQ(GetWindow(top.m_hWnd, GW_CHILD), nullptr);
    EXPECT_TRUE(site.observers.empty());
    // With no display kept, the view has to make a new page at the next request.
    EXPECT_EQ(static_cast<CobpItemView*>(view)->Display(), nullptr);
    page = Show(view);
    EXPECT_TRUE(IsWindow(page));
    EXPECT_EQ(site.observers.size(), 1u);
}

TEST_F(DialogPageTest, AnOpenViewOnlyMovesItsPageToANewParent) {
    page = Show(view);
    CWnd other;
    ASSERT_TRUE(other.CreateEx(0, nullptr, "Other", WS_POPUP, CRect(0, 0, 640, 480), nullptr, 0));
    HWND again = nullptr;
    EXPECT_EQ(view->CreateViewWindow(other.m_hWnd, &again), S_OK);
    EXPECT_EQ(again, page);
    EXPECT_EQ(GetParent(page), other.m_hWnd);
    // The callback is set once for each dialog created, so this count tells whether the page was
    // reused or built again.
    EXPECT_EQ(CountOf(DialogOperations("CADCSettingsDlg"), "SetCallbackFunction()"), 1);
    view->DestroyViewWindow();
    page = Show(view);
    EXPECT_NE(page, again);
    EXPECT_EQ(CountOf(DialogOperations("CADCSettingsDlg"), "SetCallbackFunction()"), 2) << "a new page";
    other.DestroyWindow();
}

TEST_F(DialogPageTest, ThePagePaintsItsBackgroundInTheButtonFaceColour) {
    page = Show(view);
    Resize(250, 150);
    UseBar(SB_RIGHT);
    // Uncovers the pixel that is read below.
    MoveWindow(Dialog(), 100, 100, 10, 10, TRUE);
    UpdateWindow(page);
    EXPECT_EQ(standin::WindowPixel(page, 5, 5), GetSysColor(COLOR_BTNFACE));
}

} // namespace
