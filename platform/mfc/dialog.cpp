// Dialogs: built from a template of the current resource module, modeless or modal. The user of a
// modal dialog is the responder: the dialog is shown to it until an answer (a button it clicks) ends it.
#include "mfc_internal.h"
#include <standin/dialog_resources.h>
#include <standin/mfc.h>
#include <standin/responder.h>

#include <strings.h>

namespace {

constexpr const char* kActiveXControlClass = "AfxOleControl42";

bool IsClassId(const char* className) {
    return className && className[0] == '{';
}

bool HasActiveXControls(const standin::DialogTemplate& dialog) {
    for (size_t i = 0; i < dialog.controlCount; ++i)
        if (IsClassId(dialog.controls[i].className))
            return true;
    return false;
}

// An ActiveX control stands in as a plain window that shows its class id.
const char* ActiveXControlClass() {
    static const bool registered = [] {
        WNDCLASSA windowClass{};
        windowClass.style = CS_GLOBALCLASS;
        windowClass.lpfnWndProc = DefWindowProcA;
        windowClass.lpszClassName = kActiveXControlClass;
        return RegisterClassA(&windowClass) != 0;
    }();
    (void)registered;
    return kActiveXControlClass;
}

HWND CreateControl(HWND dialog, const standin::DialogControl& control) {
    const bool activeX = IsClassId(control.className);
    const RECT& r = control.rect;
    return CreateWindowExA(control.exStyle, activeX ? ActiveXControlClass() : control.className,
                           activeX ? control.className : control.text, control.style | WS_CHILD, r.left,
                           r.top, r.right - r.left, r.bottom - r.top, dialog,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(control.id)), AfxGetInstanceHandle(),
                           nullptr);
}

// The first control that takes the focus when the dialog opens.
HWND FirstTabStop(HWND dialog) {
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        const auto style = static_cast<DWORD>(GetWindowLongA(child, GWL_STYLE));
        if ((style & WS_TABSTOP) && (style & WS_VISIBLE) && !(style & WS_DISABLED))
            return child;
    }
    return nullptr;
}

bool IsButton(HWND hwnd) {
    char name[16] = {};
    return hwnd && GetClassNameA(hwnd, name, sizeof name) && strcasecmp(name, "Button") == 0;
}

// What the dialog says: the texts of its static controls that the dialog fills itself (those with an
// id of their own), in order.
std::string DialogMessage(HWND dialog) {
    std::string message;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        char name[16] = {};
        const int id = GetDlgCtrlID(child);
        if (id == -1 || id == 0xFFFF || !GetClassNameA(child, name, sizeof name) ||
            strcasecmp(name, "Static") != 0)
            continue;
        std::string text(static_cast<size_t>(GetWindowTextLengthA(child)) + 1, '\0');
        text.resize(static_cast<size_t>(GetWindowTextA(child, text.data(), static_cast<int>(text.size()))));
        if (!text.empty())
            message += (message.empty() ? "" : " ") + text;
    }
    return message;
}

// Dispatches what is waiting in the queue (posted wizard buttons, subclass requests, ...); a quit
// request ends the modal run and stays in the queue for the outer loop.
bool PumpMessages() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            return false;
        }
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return true;
}

} // namespace

BEGIN_MESSAGE_MAP(CDialog, CWnd)
ON_COMMAND(IDOK, OnOKCommand)
ON_COMMAND(IDCANCEL, OnCancelCommand)
ON_MESSAGE(WM_INITDIALOG, HandleInitDialog)
END_MESSAGE_MAP()

BOOL CDialog::CreateFromTemplate(UINT nIDTemplate, HWND hWndParent, DWORD styleToRemove, DWORD styleToAdd) {
    const standin::DialogTemplate* dialog = standin::FindDialogTemplate(AfxGetResourceHandle(), nIDTemplate);
    if (!dialog || (HasActiveXControls(*dialog) && standin::ControlContainerEnables() == 0))
        return FALSE;
    m_nIDTemplate = nIDTemplate;
    mfc::DefaultWindowClass();
    const DWORD style = (dialog->style & ~styleToRemove) | styleToAdd;
    if (!CreateEx(dialog->exStyle, mfc::kDialogClass, dialog->caption, style & ~WS_VISIBLE, 0, 0,
                  dialog->size.cx, dialog->size.cy, hWndParent, nullptr))
        return FALSE;
    for (size_t i = 0; i < dialog->controlCount; ++i)
        if (!CreateControl(m_hWnd, dialog->controls[i])) {
            DestroyWindow();
            return FALSE;
        }
    if (SendMessage(WM_INITDIALOG, 0, 0))
        if (HWND first = FirstTabStop(m_hWnd))
            ::SetFocus(first);
    if ((style & WS_VISIBLE) && ::IsWindow(m_hWnd))
        ShowWindow(SW_SHOW);
    return ::IsWindow(m_hWnd);
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd) {
    m_pParentWnd = pParentWnd;
    return CreateFromTemplate(nIDTemplate, mfc::HwndOf(pParentWnd), 0, 0);
}

// The owner is disabled while the dialog runs.
INT_PTR CDialog::DoModal() {
    HWND owner = m_pParentWnd ? m_pParentWnd->GetSafeHwnd() : ::GetActiveWindow();
    m_bEnded = false;
    m_nModalResult = -1;
    if (!CreateFromTemplate(m_nIDTemplate, owner, WS_CHILD, WS_POPUP))
        return -1;
    const bool disableOwner = owner && ::IsWindowEnabled(owner);
    if (disableOwner)
        ::EnableWindow(owner, FALSE);
    if (!m_bEnded)
        ShowWindow(SW_SHOW);
    RunModalLoop();
    if (disableOwner)
        ::EnableWindow(owner, TRUE);
    DestroyWindow();
    return m_nModalResult;
}

// Each answer is clicked: a button of the dialog is clicked as the user would (nothing happens when it
// is disabled), any other id arrives as its command. Without an answer the dialog is cancelled, and
// ended when cancelling does not end it.
void CDialog::RunModalLoop() {
    while (!m_bEnded && ::IsWindow(m_hWnd)) {
        if (!PumpMessages()) {
            EndDialog(IDCANCEL);
            break;
        }
        if (m_bEnded || !::IsWindow(m_hWnd))
            break;
        CString caption;
        GetWindowText(caption);
        standin::Prompt prompt{standin::PromptKind::Dialog,
                               ::GetWindow(m_hWnd, GW_OWNER),
                               DialogMessage(m_hWnd),
                               caption.GetString(),
                               m_nIDTemplate,
                               {}};
        prompt.window = m_hWnd;
        const size_t unexpected = standin::UnexpectedPromptCount();
        const int button = standin::Ask(prompt).result;
        if (m_bEnded || !::IsWindow(m_hWnd))
            break;
        HWND control = ::GetDlgItem(m_hWnd, button);
        if (IsButton(control))
            ::SendMessageA(control, BM_CLICK, 0, 0);
        else
            SendMessage(WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), reinterpret_cast<LPARAM>(control));
        if (standin::UnexpectedPromptCount() != unexpected && !m_bEnded)
            EndDialog(IDCANCEL);
    }
}

void CDialog::EndDialog(int nResult) {
    m_nModalResult = nResult;
    m_bEnded = true;
}

void CDialog::MapDialogRect(LPRECT lpRect) const {
    lpRect->left = lpRect->left * standin::kDialogBaseUnitX / 4;
    lpRect->right = lpRect->right * standin::kDialogBaseUnitX / 4;
    lpRect->top = lpRect->top * standin::kDialogBaseUnitY / 8;
    lpRect->bottom = lpRect->bottom * standin::kDialogBaseUnitY / 8;
}

LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM) {
    return OnInitDialog();
}

BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK() {
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() {
    EndDialog(IDCANCEL);
}

// Dialog data exchange.
HWND CDataExchange::PrepareCtrl(int nIDC) {
    return ::GetDlgItem(mfc::HwndOf(m_pDlgWnd), nIDC);
}

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl) {
    if (!rControl.m_hWnd)
        rControl.SubclassWindow(pDX->PrepareCtrl(nIDC));
}

void DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index) {
    HWND control = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        index = static_cast<int>(::SendMessageA(control, LB_GETCURSEL, 0, 0));
    else
        ::SendMessageA(control, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index) {
    HWND control = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        index = static_cast<int>(::SendMessageA(control, CB_GETCURSEL, 0, 0));
    else
        ::SendMessageA(control, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value) {
    CWnd* control = CWnd::FromHandle(pDX->PrepareCtrl(nIDC));
    if (pDX->m_bSaveAndValidate)
        control->GetWindowText(value);
    else
        control->SetWindowText(value);
}

void DDX_Check(CDataExchange* pDX, int nIDC, int& value) {
    HWND control = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = static_cast<int>(::SendMessageA(control, BM_GETCHECK, 0, 0));
    else
        ::SendMessageA(control, BM_SETCHECK, static_cast<WPARAM>(value), 0);
}

// Frames and views.
void CFrameWnd::SetActiveView(CView* pViewNew, BOOL) {
    m_pViewActive = pViewNew;
}

BEGIN_MESSAGE_MAP(CView, CWnd)
ON_WM_MOUSEACTIVATE()
ON_WM_DESTROY()
END_MESSAGE_MAP()

// A frame does not keep a view that is going away as its active view.
void CView::OnDestroy() {
    if (CFrameWnd* frame = GetParentFrame(); frame && frame->GetActiveView() == this)
        frame->SetActiveView(nullptr, FALSE);
    Default();
}

int CView::OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message) {
    const int result = CWnd::OnMouseActivate(pDesktopWnd, nHitTest, message);
    if (CFrameWnd* frame = GetParentFrame())
        frame->SetActiveView(this);
    return result;
}
