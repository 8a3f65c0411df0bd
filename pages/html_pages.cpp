/*
 * Creates and paints the windows of the pages without a dialog. Each CreateView makes the page
 * window and hands out its handle; the HTML pages go through CreateHtmlPage, which can add a hello
 * window that OnSize keeps as large as the page. A page object ends in PostNcDestroy and must not
 * be used after its window is gone.
 */
#include "pages/html_pages.h"

#include "core/module_paths.h"
#include "pages/browser_frame.h"

namespace {

constexpr DWORD kHtmlPageStyle = WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
constexpr RECT kInitialPageRect = {0, 0, 100, 100};
constexpr UINT kRemoteDevicePage = 773;
constexpr UINT kMotionDevicesPage = 812;

} // namespace

BEGIN_MESSAGE_MAP(CPlainPageWindow, CWnd)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

void CPlainPageWindow::CreatePageWindow(HWND parent, DWORD style) {
    Create(nullptr, "", style, kInitialPageRect, CWnd::FromHandle(parent), 0);
}

void CPlainPageWindow::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    // OnEraseBkgnd draws nothing, so the whole client area has to be filled here.
    CBrush background(GetSysColor(COLOR_BTNFACE));
    dc.FillRect(&client, &background);
}

void CPlainPageWindow::PostNcDestroy() {
    CWnd::PostNcDestroy();
    delete this;
}

BEGIN_MESSAGE_MAP(CHtmlPageWindow, CPlainPageWindow)
ON_WM_SIZE()
END_MESSAGE_MAP()

void CHtmlPageWindow::CreateHtmlPage(HWND parent, UINT resource, bool withHelloWindow) {
    CreatePageWindow(parent, kHtmlPageStyle);
    if (!withHelloWindow)
        return;
    m_pHelloWnd = new CobuHelloWnd(false);
    m_pHelloWnd->Create(this);
    const bool showVerticalScrollBar = true;
    m_pHelloWnd->ShowPage(kModuleFileName, resource, &showVerticalScrollBar);
    m_pHelloWnd->ShowWindow(SW_SHOW);
    // Needs the hello window's handle and therefore follows its Create.
    m_flickerFree.SubclassWindow(m_pHelloWnd->m_hWnd);
}

void CHtmlPageWindow::OnSize(UINT type, int cx, int cy) {
    CWnd::OnSize(type, cx, cy);
    // m_pHelloWnd is still null when WM_SIZE arrives during the page's creation, and stays null on
    // a page without HTML.
    if (m_pHelloWnd && ::IsWindow(m_pHelloWnd->m_hWnd))
        m_pHelloWnd->MoveWindow(0, 0, cx, cy, TRUE);
}

HRESULT CMotionRemoteHTMLDisplay::CreateView(HWND parent, HWND* window) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    CreateHtmlPage(parent, kRemoteDevicePage, true);
    *window = m_hWnd;
    return S_OK;
}

HRESULT CMotionDeviceCategoryDisplay::CreateView(HWND parent, HWND* window) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    // Without HTML only the empty page window is made.
    CreateHtmlPage(parent, kMotionDevicesPage, CobuHelloWnd::CanShowHtml() != FALSE);
    *window = m_hWnd;
    return S_OK;
}

HRESULT CMotionContainerDisplay::CreateView(HWND parent, HWND* window) {
    CreatePageWindow(parent, WS_CHILD);
    *window = m_hWnd;
    return S_OK;
}
