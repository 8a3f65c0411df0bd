// Dialogs: made from an RT_DIALOG template of the current resource module, modeless or modal, as the
// framework makes them: the system makes the dialog and its controls from the template; the framework
// takes the template's ActiveX controls out before, and makes them itself when the dialog initialises.
// In the stand-in, the user of a modal dialog is the responder: the dialog is shown to it until an answer
// (a button it clicks) ends it; on Windows the system's modal loop runs it for whoever uses it.
#include "mfc_internal.h"
#include <standin/dialog_prompts.h>
#include <standin/dialog_template.h>
#include <standin/mfc.h>
#include <standin/responder.h>

#include <algorithm>
#include <map>
#include <optional>

namespace {

constexpr const char* kActiveXControlClass = "AfxOleControl42";

bool IsClassId(const std::u16string& className) {
    return !className.empty() && className[0] == u'{';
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

// The template of the resource module with its style changed as asked, and the ActiveX controls it held,
// each with the place among the template's controls where it stood; nothing when the module has no such
// template or it is no template.
std::optional<standin::DialogTemplate>
LoadTemplate(UINT id, DWORD styleToRemove, DWORD styleToAdd,
             std::vector<std::pair<size_t, standin::DialogItem>>& activeX) {
    HINSTANCE module = AfxGetResourceHandle();
    HRSRC resource = ::FindResourceA(module, MAKEINTRESOURCEA(id), RT_DIALOG);
    if (!resource)
        return std::nullopt;
    const auto* bytes = static_cast<const BYTE*>(::LockResource(::LoadResource(module, resource)));
    std::optional<standin::DialogTemplate> dialog =
        standin::ReadDialogTemplate(bytes, ::SizeofResource(module, resource));
    if (!dialog)
        return std::nullopt;
    dialog->style = (dialog->style & ~styleToRemove) | styleToAdd;
    std::vector<standin::DialogItem> kept;
    for (size_t i = 0; i < dialog->items.size(); ++i) {
        if (IsClassId(dialog->items[i].className))
            activeX.emplace_back(i, std::move(dialog->items[i]));
        else
            kept.push_back(std::move(dialog->items[i]));
    }
    dialog->items = std::move(kept);
    return dialog;
}

// The ActiveX controls of the dialogs being made, until they initialise.
std::map<const CDialog*, std::vector<std::pair<size_t, standin::DialogItem>>>& PendingActiveX() {
    thread_local std::map<const CDialog*, std::vector<std::pair<size_t, standin::DialogItem>>> pending;
    return pending;
}

// The ActiveX controls take their places among the dialog's other controls, in dialog units.
bool CreateActiveXControls(CDialog& dialog,
                           const std::vector<std::pair<size_t, standin::DialogItem>>& activeX) {
    std::vector<HWND> controls;
    for (HWND child = ::GetWindow(dialog.m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        controls.push_back(child);
    for (const auto& [place, item] : activeX) {
        RECT rect{item.x, item.y, item.x + item.cx, item.y + item.cy};
        dialog.MapDialogRect(&rect);
        const std::string classId = standin::Narrow(item.className);
        HWND control = ::CreateWindowExA(
            item.exStyle, ActiveXControlClass(), classId.c_str(), item.style | WS_CHILD, rect.left, rect.top,
            rect.right - rect.left, rect.bottom - rect.top, dialog.m_hWnd,
            reinterpret_cast<HMENU>(static_cast<UINT_PTR>(item.id)), AfxGetInstanceHandle(), nullptr);
        if (!control)
            return false;
        const size_t at = std::min(place, controls.size());
        ::SetWindowPos(control, at == 0 ? HWND_TOP : controls[at - 1], 0, 0, 0, 0,
                       SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        controls.insert(controls.begin() + static_cast<std::ptrdiff_t>(at), control);
    }
    return true;
}

#ifndef _WIN32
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
#endif

} // namespace

// The dialog becomes its object's at its first message: from then on its messages pass through the
// object's message map before the system's dialog procedure, which calls this one.
INT_PTR CALLBACK mfc::AfxDlgProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    CWnd* wnd = CWnd::FromHandlePermanent(hwnd);
    if (!wnd) {
        wnd = TakeCreatingWindow();
        if (!wnd || !wnd->SubclassWindow(hwnd))
            return FALSE;
    }
    if (message == WM_INITDIALOG)
        return static_cast<CDialog*>(wnd)->HandleInitDialog(wParam, lParam);
    return FALSE;
}

BEGIN_MESSAGE_MAP(CDialog, CWnd)
ON_COMMAND(IDOK, OnOKCommand)
ON_COMMAND(IDCANCEL, OnCancelCommand)
ON_MESSAGE(WM_INITDIALOG, HandleInitDialog)
END_MESSAGE_MAP()

BOOL CDialog::CreateFromTemplate(UINT nIDTemplate, HWND hWndParent, DWORD styleToRemove, DWORD styleToAdd) {
    std::vector<std::pair<size_t, standin::DialogItem>> activeX;
    const std::optional<standin::DialogTemplate> dialog =
        LoadTemplate(nIDTemplate, styleToRemove, styleToAdd, activeX);
    if (!dialog || (!activeX.empty() && standin::ControlContainerEnables() == 0))
        return FALSE;
    m_nIDTemplate = nIDTemplate;
    mfc::DefaultWindowClass();
    const std::vector<BYTE> bytes = standin::WriteDialogTemplate(*dialog);
    PendingActiveX()[this] = std::move(activeX);
    CWnd* outer = mfc::TakeCreatingWindow();
    mfc::SetCreatingWindow(this);
    HWND hwnd =
        ::CreateDialogIndirectParamA(AfxGetResourceHandle(), reinterpret_cast<LPCDLGTEMPLATEA>(bytes.data()),
                                     hWndParent, mfc::AfxDlgProc, 0);
    mfc::SetCreatingWindow(outer);
    PendingActiveX().erase(this);
    return hwnd && ::IsWindow(hwnd) && m_hWnd == hwnd;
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

#ifdef _WIN32
// The system's modal loop: the dialog's user works its window until it ends.
void CDialog::RunModalLoop() {
    MSG msg;
    while (!m_bEnded && ::IsWindow(m_hWnd)) {
        if (!::GetMessageA(&msg, nullptr, 0, 0)) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            EndDialog(IDCANCEL);
            break;
        }
        if (!::IsDialogMessageA(m_hWnd, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
}
#else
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
        const size_t unexpected = standin::UnexpectedPromptCount();
        standin::Prompt prompt = standin::DialogPrompt(m_hWnd);
        prompt.style = m_nIDTemplate;
        const int button = standin::Ask(prompt).result;
        if (m_bEnded || !::IsWindow(m_hWnd))
            break;
        standin::PressDialogButton(m_hWnd, button);
        if (standin::UnexpectedPromptCount() != unexpected && !m_bEnded)
            EndDialog(IDCANCEL);
    }
}
#endif

void CDialog::EndDialog(int nResult) {
    m_nModalResult = nResult;
    m_bEnded = true;
}

void CDialog::MapDialogRect(LPRECT lpRect) const {
    ::MapDialogRect(m_hWnd, lpRect);
}

// A dialog whose ActiveX controls cannot be made is not made.
LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM) {
    if (auto pending = PendingActiveX().find(this); pending != PendingActiveX().end()) {
        const std::vector<std::pair<size_t, standin::DialogItem>> activeX = std::move(pending->second);
        PendingActiveX().erase(pending);
        if (!CreateActiveXControls(*this, activeX)) {
            DestroyWindow();
            return FALSE;
        }
    }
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
