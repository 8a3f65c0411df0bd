/*
 * Drives CHtmlView in real windows: a load must be recorded at once, while its chain of document
 * windows appears only as messages are pumped. The tests also check the context menu count, a
 * missing page, and how a view becomes and stops being its frame's active view.
 */
#include "testing/window_test.h"

#include <afxhtml.h>
#include <standin/mfc.h>

namespace {

// Takes the waiting messages off the queue before dispatching them. A message posted during the
// dispatching waits for the next call, so each call builds one level of the document.
void PumpOnce() {
    MSG msg;
    std::vector<MSG> waiting;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        waiting.push_back(msg);
    for (const MSG& message : waiting)
        DispatchMessageA(&message);
}

// Gives null while the chain is shorter than kHtmlDocumentDepth.
HWND Innermost(HWND view) {
    HWND window = view;
    for (int level = 0; level < standin::kHtmlDocumentDepth && window; ++level)
        window = GetWindow(window, GW_CHILD);
    return window;
}

using HtmlViews = WindowTest;

TEST_F(HtmlViews, ALoadIsRecordedAndItsDocumentAppearsAfterSomePasses) {
    auto* view = new CHtmlView;
    ASSERT_TRUE(view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(), &top, 0));
    // Both settings are copied into the record when the page loads, so they must be set first.
    view->SetSilent(TRUE);
    view->SetRegisterAsDropTarget(FALSE);
    EXPECT_TRUE(view->LoadFromResource(773));
    const std::vector<standin::HtmlNavigation> loads = standin::HtmlNavigations();
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0].view, view->m_hWnd);
    char module[MAX_PATH] = {};
    GetModuleFileNameA(resources, module, MAX_PATH);
    EXPECT_EQ(loads[0].url, std::string("res://") + module + "/773");
    EXPECT_NE(loads[0].document.find("<h1>Remote Device</h1>"), std::string::npos);
    EXPECT_TRUE(loads[0].silent);
    EXPECT_FALSE(loads[0].dropTarget);
    EXPECT_STREQ(view->GetLocationURL(), loads[0].url.c_str());
    EXPECT_EQ(Innermost(view->m_hWnd), nullptr) << "not yet";
    for (int pass = 0; pass < standin::kHtmlDocumentDepth; ++pass)
        PumpOnce();
    HWND document = Innermost(view->m_hWnd);
    ASSERT_NE(document, nullptr);
    // The count runs on for the whole process, so only its increase is checked.
    const int menus = standin::HtmlContextMenus();
    SendMessageA(document, WM_RBUTTONUP, 0, 0);
    EXPECT_EQ(standin::HtmlContextMenus(), menus + 1) << "the browser's context menu";
    EXPECT_FALSE(view->LoadFromResource(999)) << "no such page";
    // A failed load is still recorded, with an empty document.
    EXPECT_EQ(standin::HtmlNavigations().back().document, "");
    view->DestroyWindow(); // the view deletes itself
}

class CTestFrame : public CFrameWnd {};

TEST_F(HtmlViews, AClickedViewBecomesItsFramesActiveView) {
    auto* frame = new CTestFrame;
    ASSERT_TRUE(frame->CreateEx(0, nullptr, "frame", WS_POPUP, CRect(0, 0, 300, 200), nullptr, 0));
    auto* view = new CHtmlView;
    ASSERT_TRUE(view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 100), frame, 0));
    EXPECT_EQ(view->GetParentFrame(), frame);
    view->SendMessage(WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(frame->m_hWnd),
                      MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN));
    EXPECT_EQ(frame->GetActiveView(), view);
    view->DestroyWindow();
    EXPECT_EQ(frame->GetActiveView(), nullptr) << "a destroyed view is no longer active";
    frame->DestroyWindow();
}

} // namespace
