/*
 * Gives dialog pages their common lifetime and message handling. CreateView runs the derived
 * page's BuildView and turns an exception into an HRESULT. Once the window stands, size and scroll
 * messages go to the CDialogScrolling base, which moves the dialog. Destroying the window ends in
 * PostNcDestroy, which frees observer and dialog and then the page, unless a failed creation has
 * left the page to its view.
 */
#include "pages/dialog_page.h"

#include "framework/exception_result.h"
#include "utility/hresult_error.h"

namespace {

// Where the page window is created; the host sizes it.
constexpr RECT kInitialPageRect = {0, 0, 100, 100};

} // namespace

BEGIN_MESSAGE_MAP(CDialogPage, CMotionDisplay)
ON_WM_SIZE()
ON_WM_HSCROLL()
ON_WM_VSCROLL()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CDialogPage::CDialogPage(CobItemUI* item, SIZE content, SIZE page, bool hostsControls)
    : CMainDisplay(item), CDialogScrolling(content, page) {
    if (hostsControls)
        AfxEnableControlContainer();
}

// Covers a page that never got a window, for which PostNcDestroy does not run; after a normal
// close there is nothing left to release.
CDialogPage::~CDialogPage() {
    ReleaseObserverAndDialog();
}

// A page whose window exists when its creation fails is taken down here and deleted by its view, so
// that nothing of it is left behind and no exception reaches the host.
HRESULT CDialogPage::CreateView(HWND parent, HWND* window) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    HRESULT hr = E_FAIL;
    try {
        BuildView(parent, window);
        return S_OK;
    } catch (...) {
        hr = obCurrentExceptionResult();
    }
    // Set before DestroyWindow, which runs PostNcDestroy: without the flag the page would delete
    // itself there and the lines below would use a freed object.
    m_abandoned = true;
    if (m_hWnd)
        DestroyWindow();
    ReleaseObserverAndDialog();
    if (window)
        *window = nullptr;
    return hr;
}

void CDialogPage::CreatePageWindow(HWND parent, DWORD style) {
    Create(nullptr, "", style, kInitialPageRect, CWnd::FromHandle(parent), 0);
}

void CDialogPage::ConnectObserver() {
    CComObject<CMotionOmbrioObserver>* observer = nullptr;
    const HRESULT hr = CComObject<CMotionOmbrioObserver>::CreateInstance(&observer);
    if (FAILED(hr) || !observer)
        throw CHResultError(FAILED(hr) ? hr : E_OUTOFMEMORY);
    // CreateInstance returns the object with a reference count of 0, so the page takes its
    // reference before Advise can add and drop others.
    m_pObserver = observer;
    m_pObserver->Advise();
    m_pObserver->SetDisplay(this);
}

void CDialogPage::OnSize(UINT type, int cx, int cy) {
    CMotionDisplay::OnSize(type, cx, cy);
    SizeDialog(cx);
}

void CDialogPage::OnHScroll(UINT code, UINT position, CScrollBar* bar) {
    // Moving the bar or the dialog can send further messages; one that arrives during a resize or
    // another scroll step is dropped.
    if (m_busy)
        return;
    m_busy = TRUE;
    Scroll(SB_HORZ, code, position);
    CMotionDisplay::OnHScroll(code, position, bar);
    UpdateDialogPosition();
    m_busy = FALSE;
}

void CDialogPage::OnVScroll(UINT code, UINT position, CScrollBar* bar) {
    if (m_busy)
        return;
    m_busy = TRUE;
    Scroll(SB_VERT, code, position);
    CMotionDisplay::OnVScroll(code, position, bar);
    UpdateDialogPosition();
    m_busy = FALSE;
}

void CDialogPage::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    CBrush background(GetSysColor(COLOR_BTNFACE));
    dc.FillRect(&client, &background);
}

BOOL CDialogPage::OnEraseBkgnd(CDC*) {
    // Reports the background as erased, which leaves the filling to OnPaint and avoids painting
    // twice.
    return TRUE;
}

void CDialogPage::PostNcDestroy() {
    CMotionDisplay::PostNcDestroy();
    ReleaseObserverAndDialog();
    // The deletion must stay the last statement, since no member may be touched after it.
    if (!m_abandoned)
        delete this;
}

void CDialogPage::ReleaseObserverAndDialog() {
    if (m_pObserver) {
        m_pObserver->Detach();
        m_pObserver.Release();
    }
    delete m_pDialog;
    // Cleared because the destructor calls this again after PostNcDestroy.
    m_pDialog = nullptr;
}
