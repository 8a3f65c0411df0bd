// Property sheets in wizard mode: the sheet window holds one page at a time; the responder presses the
// wizard buttons.
#include "mfc_internal.h"

#include <afxdlgs.h>
#include <standin/responder.h>

#include <algorithm>

namespace {

// Empties the queue without waiting, so that what a page posted, such as its wizard buttons, is
// handled before DoModal asks its next prompt.
bool Pump() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            // The quit message was taken off the queue, so it is posted again for the message loop
            // outside the sheet; false ends DoModal's loop.
            PostQuitMessage(static_cast<int>(msg.wParam));
            return false;
        }
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return true;
}

CString LoadedString(UINT id) {
    char text[256] = {};
    ::LoadStringA(AfxGetResourceHandle(), id, text, sizeof text);
    return CString(text);
}

} // namespace

CPropertyPage::CPropertyPage(UINT nIDTemplate, UINT nIDCaption)
    : CDialog(nIDTemplate), m_nIDCaption(nIDCaption) {}

BOOL CPropertyPage::OnSetActive() {
    if (m_bFirstSetActive)
        m_bFirstSetActive = false;
    else
        UpdateData(FALSE);
    return TRUE;
}

// The controls are read into the page's members here; a false result makes GoTo stay on this page.
BOOL CPropertyPage::OnKillActive() {
    return UpdateData(TRUE);
}

BEGIN_MESSAGE_MAP(CPropertySheet, CWnd)
ON_MESSAGE(PSM_SETWIZBUTTONS, OnSetWizardButtons)
END_MESSAGE_MAP()

CPropertySheet::CPropertySheet(LPCSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage)
    : m_strCaption(pszCaption), m_pParentWnd(pParentWnd), m_nStartPage(iSelectPage) {}

CPropertySheet::CPropertySheet(UINT nIDCaption, CWnd* pParentWnd, UINT iSelectPage)
    : m_strCaption(LoadedString(nIDCaption)), m_pParentWnd(pParentWnd), m_nStartPage(iSelectPage) {}

LRESULT CPropertySheet::OnSetWizardButtons(WPARAM, LPARAM lParam) {
    // DoModal hands these flags to the responder as the prompt's style, so a change takes effect
    // with the next prompt.
    m_dwWizardButtons = static_cast<DWORD>(lParam);
    return 0;
}

void CPropertySheet::EndDialog(int nEndID) {
    m_nResult = nEndID;
    m_bEnded = true;
}

int CPropertySheet::PageOfTemplate(LRESULT templateId) const {
    for (size_t i = 0; i < m_pages.size(); ++i)
        if (static_cast<LRESULT>(m_pages[i]->m_nIDTemplate) == templateId)
            return static_cast<int>(i);
    // GoTo refuses -1, so an unknown template id leaves the current page where it is.
    return -1;
}

// The current page lets go (OnKillActive), the new one is built when it is first shown and becomes
// current (OnSetActive).
BOOL CPropertySheet::GoTo(int nPage) {
    if (nPage < 0 || nPage >= GetPageCount())
        return FALSE;
    if (CPropertyPage* current = GetActivePage()) {
        if (!current->OnKillActive())
            return FALSE;
        current->ShowWindow(SW_HIDE);
    }
    CPropertyPage* page = GetPage(nPage);
    // A page's window is created once and afterwards only hidden and shown, so its controls keep
    // their contents between visits.
    if (!page->m_hWnd) {
        if (!page->CreateFromTemplate(page->m_nIDTemplate, m_hWnd, WS_POPUP | WS_CAPTION, WS_CHILD))
            return FALSE;
        GrowToHold(*page);
    }
    if (page->m_nIDCaption)
        page->SetWindowText(LoadedString(page->m_nIDCaption));
    // A wizard's title bar shows the title of its page, not the sheet's caption.
    if (m_bWizard) {
        CString title;
        page->GetWindowText(title);
        SetWindowText(title);
    }
    // The index changes before OnSetActive runs, so code called from there already finds the new
    // page as the active one.
    m_nActive = nPage;
    page->ShowWindow(SW_SHOW);
    page->OnSetActive();
    return TRUE;
}

// The sheet is as large as the largest page shown so far.
void CPropertySheet::GrowToHold(const CPropertyPage& page) {
    RECT sheet{}, shown{};
    ::GetClientRect(m_hWnd, &sheet);
    ::GetWindowRect(page.m_hWnd, &shown);
    // A client rectangle starts at 0, so its right and bottom are a size; the page's rectangle is
    // in screen coordinates and needs the subtraction.
    const LONG width = std::max(sheet.right, shown.right - shown.left);
    const LONG height = std::max(sheet.bottom, shown.bottom - shown.top);
    if (width != sheet.right || height != sheet.bottom)
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL CPropertySheet::SetActivePage(int nPage) {
    return GoTo(nPage);
}

void CPropertySheet::Press(int button) {
    CPropertyPage* page = GetActivePage();
    if (!page) {
        EndDialog(IDCANCEL);
        return;
    }
    switch (button) {
    case ID_WIZNEXT:
    case ID_WIZBACK: {
        // The handler's result chooses the target: -1 stays, 0 takes the neighbour, and another
        // value is a template id to look up. On page 0 a result of 0 leads Next to index 1 and
        // Back to -1, which GoTo refuses.
        const LRESULT target = button == ID_WIZNEXT ? page->OnWizardNext() : page->OnWizardBack();
        if (target == -1)
            return;
        GoTo(target == 0 ? m_nActive + (button == ID_WIZNEXT ? 1 : -1) : PageOfTemplate(target));
        return;
    }
    case ID_WIZFINISH:
        // A false result leaves the sheet open, and DoModal asks again.
        if (page->OnWizardFinish())
            EndDialog(ID_WIZFINISH);
        return;
    // Any other answer counts as Cancel, which the page may refuse through OnQueryCancel.
    default:
        if (page->OnQueryCancel()) {
            page->OnCancel();
            EndDialog(IDCANCEL);
        }
    }
}

// Runs until a page finishes or cancels the wizard; without an answer the wizard is cancelled.
INT_PTR CPropertySheet::DoModal() {
    HWND owner = m_pParentWnd ? m_pParentWnd->GetSafeHwnd() : ::GetActiveWindow();
    m_bEnded = false;
    m_nResult = IDCANCEL;
    m_nActive = -1;
    m_dwWizardButtons = PSWIZB_BACK | PSWIZB_NEXT;
    mfc::DefaultWindowClass();
    if (!CreateEx(0, mfc::kDialogClass, m_strCaption, WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0, 0, 0, owner,
                  nullptr))
        return -1;
    // An owner that was disabled already is left alone here and at the end, so the sheet does not
    // enable a window somebody else disabled.
    const bool disableOwner = owner && ::IsWindowEnabled(owner);
    if (disableOwner)
        ::EnableWindow(owner, FALSE);
    ShowWindow(SW_SHOW);
    // A start page past the end falls back to the first. With no pages GoTo refuses 0 as well, and
    // the loop below never asks anything.
    if (!GoTo(m_nStartPage < m_pages.size() ? static_cast<int>(m_nStartPage) : 0))
        EndDialog(IDCANCEL);
    while (!m_bEnded && Pump()) {
        CString pageTitle;
        GetActivePage()->GetWindowText(pageTitle);
        const CString& caption = m_bWizard ? pageTitle : m_strCaption;
        standin::Prompt prompt{standin::PromptKind::Wizard, owner, pageTitle.GetString(), caption.GetString(),
                               m_dwWizardButtons,           {}};
        prompt.window = GetActivePage()->m_hWnd;
        const size_t unexpected = standin::UnexpectedPromptCount();
        Press(standin::Ask(prompt).result);
        // A page may refuse the cancel that stands for a missing answer; without this the same
        // prompt would come again and again.
        if (standin::UnexpectedPromptCount() != unexpected && !m_bEnded)
            EndDialog(IDCANCEL);
    }
    // The owner is enabled before the sheet is destroyed, as Windows cannot activate a disabled
    // window in the sheet's place.
    if (disableOwner)
        ::EnableWindow(owner, TRUE);
    DestroyWindow();
    m_nActive = -1;
    return m_nResult;
}
