/*
 * Tests the HTML pages, the empty container page and the browser window inside them with a
 * simulated registry, browser and window system. Registry values are set before a page is shown,
 * because the decision whether HTML may be shown is made once per process. The browser's document
 * appears only after some passes of the message loop, so PumpOnce runs a single pass and
 * PumpMessages repeats it. Results are read from the recorded navigations, the window rectangles
 * and the painted pixels.
 */
#include "pages/browser_frame.h"
#include "pages/html_pages.h"
#include "pages/testing/page_fixture.h"

#include <standin/advapi32.h>
#include <standin/mfc.h>
#include <standin/user32.h>

namespace {

using namespace page_fixture;

constexpr char kOmbrioKey[] = "Software\\Brevantis\\Ombrio";
constexpr char kBrowserKey[] = "Software\\Microsoft\\Internet Explorer";

class HtmlPageTest : public PageFixture {
protected:
    void SetUp() override {
        PageFixture::SetUp();
        standin::ClearRegistry();
        standin::ClearDebugOutput();
    }
    void TearDown() override {
        // Messages still waiting are handled while the fixture's windows and host exist.
        PumpMessages();
        PageFixture::TearDown();
        standin::ClearRegistry();
    }
    // One pass of the message loop: the messages posted so far; what they post waits for the next pass.
    // Paint messages are handled at once (a window stays to be painted until it is).
    static void PumpOnce() {
        MSG message;
        // Posted messages are gathered first and dispatched after the loop. Dispatched at once, a
        // request that posts itself again would use up all its tries in one call, and the tests
        // could not count passes.
        std::vector<MSG> waiting;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
            if (message.message == WM_PAINT)
                DispatchMessageA(&message);
            else
                waiting.push_back(message);
        for (const MSG& posted : waiting)
            DispatchMessageA(&posted);
    }
    static void PumpMessages() {
        // Twice the limit of tries, which leaves passes for the messages that the last try itself
        // posts.
        for (int pass = 0; pass < 2 * CobuHelloClientWnd::kMostSubclassRequests; ++pass)
            PumpOnce();
    }
    // The innermost window of the browser view below the page, once the document made it.
    static HWND DocumentOf(HWND window) {
        HWND inner = window;
        // Each step goes to the first child. The loop stops at a missing level, so null means that
        // the document is not there yet.
        for (int level = 0; level < 3 + standin::kHtmlDocumentDepth && inner; ++level)
            inner = GetWindow(inner, GW_CHILD);
        return inner;
    }
    static void SetBrowserVersion(const std::string& version) {
        standin::SetRegistryString(HKEY_LOCAL_MACHINE, kBrowserKey, "Version", version);
    }
};

TEST_F(HtmlPageTest, TheRegistryDecidesWhetherHtmlIsShown) {
    using Setting = std::function<void()>;
    // Any value but 0 disables HTML, as the cases with 1 and 7 show; a 0 leaves the decision to
    // the browser's version.
    const auto disable = [](HKEY hive, DWORD value) {
        return [=] { standin::SetRegistryDword(hive, kOmbrioKey, "DisableHTMLHelp", value); };
    };
    const auto version = [](std::string text) { return [=] { SetBrowserVersion(text); }; };
    // The expected level is the number before the first dot, so 5.50.4522 gives 5. It is 1 when
    // HTML is disabled, when there is no version and when the text does not start with a number.
    const struct {
        const char* name;
        std::vector<Setting> settings;
        LONG level;
    } cases[] = {
        {"disabled for the user", {disable(HKEY_CURRENT_USER, 1), version("6.0.2900")}, 1},
        {"disabled for the machine", {disable(HKEY_LOCAL_MACHINE, 7), version("6.0")}, 1},
        {"version 5", {version("5.50.4522")}, 5},
        {"version 4", {version("4.72.3110")}, 4},
        {"no version", {}, 1},
        {"enabled in both hives",
         {disable(HKEY_LOCAL_MACHINE, 0), disable(HKEY_CURRENT_USER, 0), version("6.0")},
         6},
        {"no number", {version("six")}, 1},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        // Emptied for each case, so that no case sees the settings of the one before.
        standin::ClearRegistry();
        for (const Setting& setting : entry.settings)
            setting();
        EXPECT_EQ(CobuHelloWnd::HtmlLevelFromRegistry(), entry.level);
    }
}

// A version value of the buffer's whole size without a terminator is read up to the buffer's end.
TEST_F(HtmlPageTest, AVersionWithoutATerminatorIsReadNoFurtherThanItsRoom) {
    // 259 digits of 0 and a final 5 fill the 260 bytes exactly. The leading zeros do not change
    // the number, so 5 comes out only if the last byte is read and nothing after it.
    std::vector<BYTE> text(260, '0');
    text.back() = '5';
    standin::SetRegistryValue(HKEY_LOCAL_MACHINE, kBrowserKey, "Version", REG_SZ, text);
    EXPECT_EQ(CobuHelloWnd::HtmlLevelFromRegistry(), 5);
    // With 261 bytes the value no longer fits, and the answer is the same as without a version.
    text.push_back('9');
    standin::SetRegistryValue(HKEY_LOCAL_MACHINE, kBrowserKey, "Version", REG_SZ, text);
    EXPECT_EQ(CobuHelloWnd::HtmlLevelFromRegistry(), 1) << "too long to be read";
}

// Decided once per process (each test case runs as a process of its own).
TEST_F(HtmlPageTest, TheDecisionIsKeptForTheProcess) {
    standin::SetRegistryDword(HKEY_CURRENT_USER, kOmbrioKey, "DisableHTMLHelp", 1);
    SetBrowserVersion("6.0");
    // This first call fixes the answer. The registry set up below would give level 6, yet the
    // second call still answers false.
    EXPECT_FALSE(CobuHelloWnd::CanShowHtml());
    standin::ClearRegistry();
    SetBrowserVersion("6.0");
    EXPECT_FALSE(CobuHelloWnd::CanShowHtml());
}

TEST_F(HtmlPageTest, TheRemotePageShowsItsResourceSilentlyAndSuppressesTheContextMenuOnceTheDocumentExists) {
    // HTML is disabled on purpose: the remote page asks for its hello window without consulting
    // CanShowHtml.
    standin::SetRegistryDword(HKEY_CURRENT_USER, kOmbrioKey, "DisableHTMLHelp", 1);
    HWND page = Show(NewView("CMotionRemoteHTMLDisplay", NewDevice()), 400, 300);
    const std::vector<standin::HtmlNavigation> loads = standin::HtmlNavigations();
    ASSERT_FALSE(loads.empty());
    // The address ends in the resource's number, so its last four characters identify the page.
    EXPECT_EQ(loads.back().url.substr(loads.back().url.size() - 4), "/773");
    EXPECT_TRUE(loads.back().silent);
    EXPECT_FALSE(loads.back().dropTarget);
    HWND hello = GetWindow(page, GW_CHILD);
    ASSERT_NE(hello, nullptr) << "whatever the registry says";
    EXPECT_EQ(Edges(RectInParent(hello)), Edges(CRect(0, 0, 400, 300)));
    // The browser view lies 2 pixels inside the hello window on each side: 400 by 300 leaves 2 to
    // 398 across and 2 to 298 down.
    EXPECT_EQ(Edges(RectInParent(GetWindow(hello, GW_CHILD))), Edges(CRect(2, 2, 398, 298)));
    EXPECT_EQ(DocumentOf(page), nullptr) << "the document comes a few passes later";
    PumpMessages();
    HWND document = DocumentOf(page);
    ASSERT_NE(document, nullptr);
    // Counted before the clicks, so that only menus opened by the three messages below would make
    // a difference.
    const int menus = standin::HtmlContextMenus();
    SendMessageA(document, WM_RBUTTONDOWN, 0, 0);
    SendMessageA(document, WM_RBUTTONUP, 0, 0);
    SendMessageA(document, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(document), 0);
    EXPECT_EQ(standin::HtmlContextMenus(), menus);
    // Giving up on the document writes a line to the debugger output, so none here means that the
    // request succeeded in time.
    EXPECT_TRUE(standin::DebugOutput().empty());
}

TEST_F(HtmlPageTest, TheCategoryPageShowsItsOverviewOnlyWhereHtmlMayBeShown) {
    SetBrowserVersion("6.0");
    CMotionDevice* device = NewDevice();
    HWND page = Show(NewView("CMotionDeviceCategoryDisplay", device), 300, 200);
    ASSERT_FALSE(standin::HtmlNavigations().empty());
    EXPECT_EQ(standin::HtmlNavigations().back().url.substr(standin::HtmlNavigations().back().url.size() - 4),
              "/812");
    EXPECT_NE(GetWindow(page, GW_CHILD), nullptr);
}

TEST_F(HtmlPageTest, WithoutHtmlTheCategoryPageIsAnEmptyButtonFacePage) {
    // The browser version would allow HTML; the page stays empty because of the DisableHTMLHelp
    // value alone.
    standin::SetRegistryDword(HKEY_CURRENT_USER, kOmbrioKey, "DisableHTMLHelp", 1);
    SetBrowserVersion("6.0");
    IobItemView2* view = NewView("CMotionDeviceCategoryDisplay", NewDevice());
    HWND page = Show(view, 300, 200);
    EXPECT_EQ(GetWindow(page, GW_CHILD), nullptr);
    EXPECT_TRUE(standin::HtmlNavigations().empty());
    // Paints at once, so that the pixel in the middle of the 300 by 200 page can be read.
    UpdateWindow(page);
    EXPECT_EQ(standin::WindowPixel(page, 150, 100), GetSysColor(COLOR_BTNFACE));
    // Drops the calls made while the page was shown, leaving only what ActivateHelpTopic causes.
    host.calls.clear();
    view->ActivateHelpTopic();
    EXPECT_TRUE(HostCallsAt(6).empty()) << "no topic of its own";
}

TEST_F(HtmlPageTest, TheContainerPageIsEmptyAtAnySize) {
    HWND page = Show(NewView("CMotionContainerDisplay", NewDevice()), 120, 80);
    // The second size is far beyond the 100 by 100 the window is created with, so the last pixel
    // shows that painting follows the current size.
    for (auto [width, height] : {std::pair{120, 80}, std::pair{600, 400}}) {
        MoveWindow(page, 0, 0, width, height, TRUE);
        UpdateWindow(page);
        EXPECT_EQ(GetWindow(page, GW_CHILD), nullptr);
        EXPECT_EQ(standin::WindowPixel(page, width - 1, height - 1), GetSysColor(COLOR_BTNFACE));
    }
    // Both styles are masked and only WS_CHILD is expected: the page has no child windows to clip.
    EXPECT_EQ(GetWindowLongA(page, GWL_STYLE) & (WS_CHILD | WS_CLIPCHILDREN), WS_CHILD);
}

// The hello window loads a module once, shows a page once and ignores a flag that comes with a page
// already shown.
TEST_F(HtmlPageTest, ThePageShownIsNotLoadedAgainAndTheModuleOnlyOnce) {
    // The hello window is created directly here, so the test sets the module state that a page's
    // CreateView otherwise sets.
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    const std::string library = standin::ToWindowsPath(STAGE_DRIVER) + "\\AxivaneConfig.dll";
    auto* hello = new CobuHelloWnd(false);
    ASSERT_TRUE(hello->Create(&top));
    MoveWindow(hello->m_hWnd, 0, 0, 300, 200, TRUE);
    // Cleared before the first page, so that the single attempt expected at the end covers all
    // three ShowPage calls.
    standin::ClearLoadAttempts();
    const bool show = true;
    hello->ShowPage(library.c_str(), 773, &show);
    const size_t loads = standin::HtmlNavigations().size();
    const int browserWidth = RectInParent(hello->BrowserView()->m_hWnd).Width();
    // 300 less 2 pixels on each side.
    EXPECT_EQ(browserWidth, 296);
    const bool hide = false;
    hello->ShowPage(library.c_str(), 773, &hide);
    EXPECT_EQ(standin::HtmlNavigations().size(), loads);
    EXPECT_EQ(RectInParent(hello->BrowserView()->m_hWnd).Width(), browserWidth) << "the flag is ignored";
    hello->ShowPage(library.c_str(), 812, &hide);
    EXPECT_EQ(standin::HtmlNavigations().size(), loads + 1);
    // The scroll bar is hidden by widening the browser view by the bar's width: with a bar of 17
    // pixels it would be 313 wide, and the bar would lie beyond the hello window's edge.
    EXPECT_EQ(RectInParent(hello->BrowserView()->m_hWnd).Width(), 296 + GetSystemMetrics(SM_CXVSCROLL));
    EXPECT_EQ(standin::LoadAttempts().size(), 1u);
    hello->DestroyWindow();
}

// A document that never comes: the request is repeated a bounded number of times, then given up with a
// line in the debugger output.
TEST_F(HtmlPageTest, TheSubclassRequestGivesUpAfterItsLastTry) {
    auto* browser = new CobuHelloClientWnd;
    // No page is loaded into this window, so the document that the request looks for never comes.
    ASSERT_TRUE(browser->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(), &top, 0));
    browser->PostSubclassRequest();
    // Each pass handles one request, which posts the next. With a limit of 3, two passes would
    // stay silent and the third, run after the loop, would write the line.
    for (int pass = 1; pass < CobuHelloClientWnd::kMostSubclassRequests; ++pass)
        PumpOnce();
    EXPECT_TRUE(standin::DebugOutput().empty());
    PumpOnce();
    ASSERT_EQ(standin::DebugOutput().size(), 1u);
    EXPECT_NE(standin::DebugOutput()[0].find("context menu is not suppressed"), std::string::npos);
    MSG message;
    // PM_NOREMOVE only looks into the queue, which has to be empty once the request has given up.
    EXPECT_FALSE(PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE)) << "nothing more is asked";
    EXPECT_FALSE(browser->HasSubclassedDocument());
    browser->DestroyWindow();
}

class CTestFrame : public CFrameWnd {};

TEST_F(HtmlPageTest, AClickIntoThePageLeavesTheFrameWithoutAnActiveView) {
    // Made with new because a CFrameWnd deletes itself once its window is destroyed.
    auto* frame = new CTestFrame;
    ASSERT_TRUE(frame->CreateEx(0, nullptr, "Ombrio", WS_POPUP, CRect(0, 0, 400, 300), nullptr, 0));
    auto* hello = new CobuHelloWnd(false);
    ASSERT_TRUE(hello->Create(frame));
    CobuHelloClientWnd* browser = hello->BrowserView();
    ASSERT_NE(browser, nullptr);
    // A CView by default becomes its frame's active view on this message. The browser window has
    // to answer MA_ACTIVATE without doing so, which the null active view below confirms.
    EXPECT_EQ(browser->SendMessage(WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(frame->m_hWnd),
                                   MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN)),
              MA_ACTIVATE);
    EXPECT_EQ(frame->GetActiveView(), nullptr);
    frame->DestroyWindow();
}

} // namespace
