// The file dialog over the common dialogs.
#include <afxdlgs.h>

#include <algorithm>
#include <cstring>

CFileDialog::CFileDialog(BOOL bOpenFileDialog, LPCSTR lpszDefExt, LPCSTR lpszFileName, DWORD dwFlags,
                         LPCSTR lpszFilter, CWnd* pParentWnd)
    : CDialog(0, pParentWnd), m_ofn(), m_bOpenFileDialog(bOpenFileDialog), m_szFileName() {
    m_ofn.lStructSize = sizeof m_ofn;
    m_ofn.Flags = dwFlags | OFN_EXPLORER;
    // The dialog reads the suggested name from this buffer and writes the chosen path over it.
    m_ofn.lpstrFile = m_szFileName;
    m_ofn.nMaxFile = sizeof m_szFileName;
    // The buffer starts zeroed, so copying at most one byte less than its size leaves a terminator
    // in place.
    if (lpszFileName)
        std::strncpy(m_szFileName, lpszFileName, sizeof m_szFileName - 1);
    if (lpszDefExt) {
        // The system expects the extension without its dot: ".xml" is kept as "xml". The member
        // owns the text that m_ofn points to.
        m_strDefExt = lpszDefExt[0] == '.' ? lpszDefExt + 1 : lpszDefExt;
        m_ofn.lpstrDefExt = m_strDefExt.c_str();
    }
    if (lpszFilter) {
        m_strFilter = lpszFilter;
        // Each bar becomes a NUL, so a closing "||" becomes the double NUL that ends the filter
        // list.
        std::replace(m_strFilter.begin(), m_strFilter.end(), '|', '\0');
        m_ofn.lpstrFilter = m_strFilter.c_str();
    }
}

INT_PTR CFileDialog::DoModal() {
    m_ofn.hwndOwner = m_pParentWnd ? m_pParentWnd->GetSafeHwnd() : ::GetActiveWindow();
    const BOOL chosen = m_bOpenFileDialog ? GetOpenFileNameA(&m_ofn) : GetSaveFileNameA(&m_ofn);
    return chosen ? IDOK : IDCANCEL;
}

CString CFileDialog::GetPathName() const {
    return CString(m_ofn.lpstrFile);
}

CString CFileDialog::GetFileName() const {
    return CString(m_ofn.lpstrFile + m_ofn.nFileOffset);
}

CString CFileDialog::GetFileExt() const {
    const char* dot = std::strrchr(m_ofn.lpstrFile + m_ofn.nFileOffset, '.');
    return CString(dot ? dot + 1 : "");
}

CString CFileDialog::GetFileTitle() const {
    std::string name = m_ofn.lpstrFile + m_ofn.nFileOffset;
    // Only the last extension goes: "axes.settings.xml" gives "axes.settings". Without a dot, npos
    // keeps the whole name.
    const size_t dot = name.find_last_of('.');
    return CString(name.substr(0, dot).c_str());
}
