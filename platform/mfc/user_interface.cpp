// The framework's message boxes, the wait cursor, and the control wrappers' texts.
#include "mfc_internal.h"

#include <string>

namespace {
thread_local int waitCursors = 0;

void ShowWaitCursor() {
    ::SetCursor(::LoadCursorA(nullptr, waitCursors > 0 ? IDC_WAIT : IDC_ARROW));
}

// The text of an item of a list box or combo box, by its length and text messages.
CString ItemText(HWND control, UINT lengthMessage, UINT textMessage, int index) {
    const LRESULT length = ::SendMessageA(control, lengthMessage, static_cast<WPARAM>(index), 0);
    if (length < 0)
        return CString();
    std::string text(static_cast<size_t>(length) + 1, '\0');
    ::SendMessageA(control, textMessage, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    return CString(text.c_str());
}
} // namespace

namespace mfc {
// An application object constructed without a name is named by its module's file name without the
// folder and the extension, as the framework names it.
LPCSTR ApplicationName() {
    static char moduleName[MAX_PATH];
    if (CWinApp* app = AfxGetApp(); app && app->m_pszAppName)
        return app->m_pszAppName;
    char path[MAX_PATH] = {};
    ::GetModuleFileNameA(AfxGetInstanceHandle(), path, MAX_PATH);
    std::string name = path;
    name = name.substr(name.find_last_of("\\/") + 1);
    name = name.substr(0, name.rfind('.'));
    lstrcpynA(moduleName, name.c_str(), MAX_PATH);
    return moduleName;
}
} // namespace mfc

void CCmdTarget::BeginWaitCursor() {
    ++waitCursors;
    ShowWaitCursor();
}

void CCmdTarget::EndWaitCursor() {
    if (waitCursors > 0)
        --waitCursors;
    ShowWaitCursor();
}

void CCmdTarget::RestoreWaitCursor() {
    ShowWaitCursor();
}

CWaitCursor::CWaitCursor() {
    CCmdTarget().BeginWaitCursor();
}

CWaitCursor::~CWaitCursor() {
    CCmdTarget().EndWaitCursor();
}

void CWaitCursor::Restore() {
    CCmdTarget().RestoreWaitCursor();
}

// Owned by the active window, as the framework's message boxes are.
int AfxMessageBox(LPCSTR lpszText, UINT nType, UINT) {
    return ::MessageBoxA(::GetActiveWindow(), lpszText, mfc::ApplicationName(), nType);
}

int AfxMessageBox(UINT nIDPrompt, UINT nType, UINT nIDHelp) {
    char text[1024] = {};
    ::LoadStringA(AfxGetResourceHandle(), nIDPrompt, text, sizeof text);
    return AfxMessageBox(text, nType, nIDHelp);
}

void CListBox::GetText(int nIndex, CString& rString) const {
    rString = ItemText(m_hWnd, LB_GETTEXTLEN, LB_GETTEXT, nIndex);
}

void CComboBox::GetLBText(int nIndex, CString& rString) const {
    rString = ItemText(m_hWnd, CB_GETLBTEXTLEN, CB_GETLBTEXT, nIndex);
}
