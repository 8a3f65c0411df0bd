#include "pages/dialog_page.h"

#include "framework/exception_result.h"

#include <cstdlib>

namespace {

// How far one line-wise scroll step moves.
constexpr int kLineStep = 10;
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

CDialogPage::CDialogPage(CobItemUI* item, SIZE content, SIZE page)
    : CMainDisplay(item), m_horizontal{content.cx, page.cx}, m_vertical{content.cy, page.cy} {
    AfxEnableControlContainer();
}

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

void CDialogPage::CaptureDialogLayout(std::initializer_list<CWnd*> lines) {
    m_lines.clear();
    for (CWnd* line : lines) {
        CRect rect;
        if (line && ::IsWindow(line->m_hWnd)) {
            line->GetWindowRect(&rect);
            m_pDialog->ScreenToClient(&rect);
        }
        m_lines.push_back({line, rect.left, rect.top, std::abs(rect.bottom - rect.top)});
    }
}

void CDialogPage::ConnectObserver() {
    CComObject<CMotionOmbrioObserver>* observer = nullptr;
    const HRESULT hr = CComObject<CMotionOmbrioObserver>::CreateInstance(&observer);
    if (FAILED(hr) || !observer)
        throw static_cast<long>(FAILED(hr) ? hr : E_OUTOFMEMORY);
    observer->AddRef();
    m_pObserver = observer;
    m_pObserver->Advise();
    m_pObserver->SetDisplay(this);
}

void CDialogPage::UpdateDialogPosition() {
    if (!HasDialogWindow())
        return;
    CRect client;
    GetClientRect(&client);
    m_pDialog->MoveWindow(m_horizontal.offset, m_vertical.offset, client.right - m_horizontal.offset,
                          client.bottom - m_vertical.offset, TRUE);
    m_pDialog->UpdateWindow();
}

void CDialogPage::PlaceSeparatorLines(int cx) {
    for (const SeparatorLine& line : m_lines)
        if (line.window && ::IsWindow(line.window->m_hWnd))
            line.window->MoveWindow(line.left, line.top, cx - 2 * Margin(), line.height, TRUE);
}

void CDialogPage::FollowScrollBars() {
    for (auto [bar, axis] : {std::pair{SB_HORZ, &m_horizontal}, std::pair{SB_VERT, &m_vertical}}) {
        const int position = GetScrollPos(bar);
        if (axis->offset != 0) {
            axis->position = position;
            axis->offset = -position;
        } else {
            axis->position = 0;
        }
    }
}

void CDialogPage::OnSize(UINT type, int cx, int cy) {
    CMotionDisplay::OnSize(type, cx, cy);
    if (!HasDialogWindow() || m_busy)
        return;
    m_busy = TRUE;
    CRect client;
    GetClientRect(&client);
    if (client.Width() >= m_horizontal.content)
        PlaceSeparatorLines(cx);
    const bool horizontal = ShowScrollBarFor(SB_HORZ, client.Width(), m_horizontal);
    const bool vertical = ShowScrollBarFor(SB_VERT, client.Height(), m_vertical);
    if (!horizontal && !vertical) {
        m_horizontal.offset = m_horizontal.position = 0;
        m_vertical.offset = m_vertical.position = 0;
    } else {
        FollowScrollBars();
    }
    UpdateDialogPosition();
    m_busy = FALSE;
}

bool CDialogPage::ShowScrollBarFor(int bar, int clientExtent, ScrollAxis& axis) {
    if (clientExtent >= axis.content) {
        ShowScrollBar(bar, FALSE);
        axis.offset = 0;
        axis.position = 0;
        return false;
    }
    ShowScrollBar(bar, TRUE);
    axis.page = clientExtent + 1;
    SCROLLINFO info{sizeof(SCROLLINFO),
                    SIF_RANGE | SIF_PAGE | SIF_POS,
                    0,
                    axis.content,
                    static_cast<UINT>(axis.page),
                    axis.position,
                    0};
    SetScrollInfo(bar, &info, TRUE);
    return true;
}

void CDialogPage::OnHScroll(UINT code, UINT position, CScrollBar* bar) {
    if (m_busy)
        return;
    m_busy = TRUE;
    Scroll(SB_HORZ, code, position, m_horizontal);
    CMotionDisplay::OnHScroll(code, position, bar);
    UpdateDialogPosition();
    m_busy = FALSE;
}

void CDialogPage::OnVScroll(UINT code, UINT position, CScrollBar* bar) {
    if (m_busy)
        return;
    m_busy = TRUE;
    Scroll(SB_VERT, code, position, m_vertical);
    CMotionDisplay::OnVScroll(code, position, bar);
    UpdateDialogPosition();
    m_busy = FALSE;
}

// The codes of both bars have the same values (SB_LINELEFT is SB_LINEUP, and so on). The position is
// kept from 1 up, and below content - page; where the two cross the upper bound wins.
void CDialogPage::Scroll(int bar, UINT code, UINT thumbPosition, ScrollAxis& axis) {
    int position = GetScrollPos(bar);
    switch (code) {
    case SB_LINEUP:
        position -= kLineStep;
        break;
    case SB_LINEDOWN:
        position += kLineStep;
        break;
    case SB_PAGEUP:
        position -= axis.page;
        break;
    case SB_PAGEDOWN:
        position += axis.page;
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        position = static_cast<int>(thumbPosition);
        break;
    case SB_TOP:
        position = 1;
        break;
    case SB_BOTTOM:
        position = axis.content;
        break;
    default:
        break;
    }
    if (position < 1)
        position = 1;
    if (position > axis.content - axis.page)
        position = axis.content - axis.page;
    SetScrollPos(bar, position, TRUE);
    axis.offset = -position;
    axis.position = position;
}

void CDialogPage::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    CBrush background(GetSysColor(COLOR_BTNFACE));
    dc.FillRect(&client, &background);
}

BOOL CDialogPage::OnEraseBkgnd(CDC*) {
    return TRUE;
}

void CDialogPage::PostNcDestroy() {
    CMotionDisplay::PostNcDestroy();
    ReleaseObserverAndDialog();
    if (!m_abandoned)
        delete this;
}

void CDialogPage::ReleaseObserverAndDialog() {
    if (m_pObserver) {
        m_pObserver->Detach();
        m_pObserver->Release();
        m_pObserver = nullptr;
    }
    delete m_pDialog;
    m_pDialog = nullptr;
}
