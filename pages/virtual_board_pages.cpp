/*
 * Connects the host's page objects with the wizard's two dialogs. The host calls CreatePage, which
 * makes a child window and puts the dialog in it, and later calls such as OnActivate and
 * OnFinishPage are passed on to that dialog. The pages share no pointers to each other: page one
 * writes its choice into the selection block behind the wizard data, and page two reads it there
 * when activated, so the choice must be stored before page two becomes active. Requests to the
 * host go through its page site.
 */
#include "pages/virtual_board_pages.h"

#include "pages/virtual_board_dialogs.h"
#include "resources/wizard_controls.h"

namespace {

constexpr RECT kInitialPageRect = {0, 0, 100, 100};
constexpr SIZE kPageOneContent = {400, 200};
constexpr SIZE kPageTwoContent = {450, 250};
// The wizard's button sets, in the host's values.
constexpr DWORD kButtonsNone = 40;
constexpr DWORD kButtonsNext = 44;
constexpr DWORD kButtonsFinish = 56;
constexpr int kNextCode = 4;
constexpr int kFinishCode = 16;

} // namespace

// ---- Both pages ---------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CCreateNewPageWindow, CWnd)
ON_WM_SIZE()
ON_WM_HSCROLL()
ON_WM_VSCROLL()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CCreateNewPageWindow::~CCreateNewPageWindow() {
    // Destroying the window runs PostNcDestroy, which deletes the dialog and clears the pointer.
    // The delete below then gets null and matters just for a dialog whose page window does not
    // exist.
    if (m_hWnd)
        DestroyWindow();
    delete m_pDialog;
}

CreateNewSelection* CCreateNewPageWindow::Selection() const {
    CreateNewWizardData* data = WizardDataOf(m_wizardData);
    return data ? data->selection : nullptr;
}

void CCreateNewPageWindow::CreatePageWindow(HWND parent) {
    Create(nullptr, "", WS_CHILD | WS_VISIBLE, kInitialPageRect, CWnd::FromHandle(parent), 0);
}

// The query yields null when there is no site or the site lacks the interface, so callers test the
// result before using it.
CComPtr<IobCreateNewPageSite> CCreateNewPageWindow::PageSite() const {
    CComQIPtr<IobCreateNewPageSite> site(SiteOfPage());
    return CComPtr<IobCreateNewPageSite>(site);
}

void CCreateNewPageWindow::SetWizardButtons(DWORD buttons) {
    if (CComPtr<IobCreateNewPageSite> site = PageSite())
        site->SetWizardButtons(buttons);
}

void CCreateNewPageWindow::PlaceSeparatorLines(int cx) {
    // Entries whose control has no window are skipped. With cx 400 and a left edge of 10, a line
    // becomes 380 wide, leaving the same margin on both sides.
    for (const SeparatorLine& line : m_lines)
        if (line.window && ::IsWindow(line.window->m_hWnd))
            line.window->MoveWindow(line.left, line.top, cx - 2 * line.left, line.height, TRUE);
}

void CCreateNewPageWindow::OnSize(UINT type, int cx, int cy) {
    CWnd::OnSize(type, cx, cy);
    SizeDialog(cx);
}

void CCreateNewPageWindow::OnHScroll(UINT code, UINT position, CScrollBar* bar) {
    // A scroll message that arrives while another is being handled is dropped. Both directions
    // share the flag, so a vertical scroll also cannot start inside a horizontal one.
    if (m_busy)
        return;
    m_busy = TRUE;
    Scroll(SB_HORZ, code, position);
    CWnd::OnHScroll(code, position, bar);
    UpdateDialogPosition();
    m_busy = FALSE;
}

void CCreateNewPageWindow::OnVScroll(UINT code, UINT position, CScrollBar* bar) {
    if (m_busy)
        return;
    m_busy = TRUE;
    Scroll(SB_VERT, code, position);
    CWnd::OnVScroll(code, position, bar);
    UpdateDialogPosition();
    m_busy = FALSE;
}

void CCreateNewPageWindow::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    // OnEraseBkgnd reports the background as done without painting, so the whole client area has
    // to be filled here.
    CBrush background(GetSysColor(COLOR_BTNFACE));
    dc.FillRect(&client, &background);
}

void CCreateNewPageWindow::PostNcDestroy() {
    CWnd::PostNcDestroy();
    delete m_pDialog;
    // Cleared so that the destructor does not delete the dialog a second time and the null checks
    // on Dialog() hold once the window is gone.
    m_pDialog = nullptr;
}

// ---- Page one -----------------------------------------------------------------------------------

CAddMotionDeviceOne::CAddMotionDeviceOne(CobCreateNewPage<CAddMotionDeviceOne>* page)
    : CCreateNewPageWindow(kPageOneContent), m_pPage(page) {}

CWizardOne* CAddMotionDeviceOne::Dialog() const {
    return static_cast<CWizardOne*>(m_pDialog);
}

HWND CAddMotionDeviceOne::CreatePage(HWND parent) {
    CreatePageWindow(parent);
    auto* dialog = new CWizardOne;
    m_pDialog = dialog;
    // The owner is set before Create because OnInitDialog runs inside that call. The layout is
    // captured after it, once the controls exist.
    dialog->SetOwner(this);
    dialog->Create(IDD_WIZARD_MODELS, this);
    CaptureDialogLayout({&dialog->m_models, &dialog->m_rule});
    return m_hWnd;
}

HRESULT CAddMotionDeviceOne::OnActivate() {
    CComObject<CobCreateNewPage<CAddMotionDeviceTwo>>* next = nullptr;
    HRESULT hr = CComObject<CobCreateNewPage<CAddMotionDeviceTwo>>::CreateInstance(&next);
    if (FAILED(hr) || !next)
        return FAILED(hr) ? hr : E_OUTOFMEMORY;
    // CreateInstance returns an object with a reference count of zero. This takes the first
    // reference, so the page is freed on an early return and otherwise lives on through the
    // references others hold.
    const CComPtr<CComObject<CobCreateNewPage<CAddMotionDeviceTwo>>> held(next);
    CComPtr<IobCreateNewPage> page;
    hr = held.QueryInterface(&page);
    if (FAILED(hr))
        return hr;
    if (CComPtr<IobCreateNewPageSite> site = PageSite())
        site->SetNextPage(page);
    return S_OK;
}

HRESULT CAddMotionDeviceOne::OnFinishPage() {
    // S_FALSE is a success code: a caller testing with SUCCEEDED would not notice that the finish
    // was refused.
    return Dialog() && Dialog()->OnWizardFinish() ? S_OK : S_FALSE;
}

HRESULT CAddMotionDeviceOne::StoreSelection() {
    CreateNewSelection* selection = Selection();
    if (selection && Dialog()) {
        selection->selectedRow = static_cast<ULONG>(Dialog()->SelectedRow());
        selection->itemData = Dialog()->ItemData();
    }
    return S_OK;
}

void CAddMotionDeviceOne::EnableWizardButtons(int code, BOOL enable) {
    if (code == kNextCode)
        SetWizardButtons(enable ? kButtonsNext : kButtonsNone);
    else if (code == kFinishCode)
        SetWizardButtons(enable ? kButtonsFinish : kButtonsNone);
}

// ---- Page two -----------------------------------------------------------------------------------

CAddMotionDeviceTwo::CAddMotionDeviceTwo(CobCreateNewPage<CAddMotionDeviceTwo>* page)
    : CCreateNewPageWindow(kPageTwoContent), m_pPage(page) {}

CWizardTwo* CAddMotionDeviceTwo::Dialog() const {
    return static_cast<CWizardTwo*>(m_pDialog);
}

HWND CAddMotionDeviceTwo::CreatePage(HWND parent) {
    CreatePageWindow(parent);
    auto* dialog = new CWizardTwo;
    m_pDialog = dialog;
    dialog->Create(IDD_WIZARD_RESOURCES, this);
    CaptureDialogLayout({&dialog->m_resources, &dialog->m_rule});
    // Keeps the button's place from the template, converted from screen to dialog coordinates
    // because MoveWindow expects those. Later resizes compute from this rectangle, not from the
    // button's current place.
    if (::IsWindow(dialog->m_changeSettings.m_hWnd)) {
        dialog->m_changeSettings.GetWindowRect(&m_button);
        dialog->ScreenToClient(&m_button);
    }
    return m_hWnd;
}

HRESULT CAddMotionDeviceTwo::OnActivate() {
    SetWizardButtons(kButtonsFinish);
    CreateNewSelection* selection = Selection();
    if (!Dialog())
        return S_OK;
    // The board and device type go in before OnSetActive, which fills the rows again. Without a
    // selection block the dialog keeps the values it already has.
    if (selection) {
        Dialog()->SetBoard(selection->boardId);
        Dialog()->SetDeviceType(selection->selectedRow, selection->itemData);
    }
    Dialog()->OnSetActive();
    return S_OK;
}

HRESULT CAddMotionDeviceTwo::OnFinishPage() {
    return Dialog() && Dialog()->OnWizardFinish() ? S_OK : S_FALSE;
}

void CAddMotionDeviceTwo::PlaceSeparatorLines(int cx) {
    CCreateNewPageWindow::PlaceSeparatorLines(cx);
    // A resize may come before the dialog or the captured layout exists; front() below needs at
    // least one entry.
    if (!Dialog() || !::IsWindow(Dialog()->m_changeSettings.m_hWnd) || m_lines.empty())
        return;
    // The button's right edge stays on the stretched list's, as the template places it, inside the page.
    const int listRight = cx - m_lines.front().left;
    // With cx 450, a list left edge of 10 and a button 80 wide, the list ends at 440 and the
    // button starts at 360.
    Dialog()->m_changeSettings.MoveWindow(listRight - m_button.Width(), m_button.top, m_button.Width(),
                                          m_button.Height(), TRUE);
}
