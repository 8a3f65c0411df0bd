// MFC dialogs: the file dialog, and property sheets run as wizards with their pages.
#pragma once

#include <afxwin.h>
#include <commdlg.h>
#include <prsht.h>

#include <string>
#include <vector>

// The file dialog for opening or saving. The filter separates its parts with '|'
// ("xml Files (*.xml)|*.xml|All Files (*.*)|*.*||"); m_ofn may be adjusted before DoModal (its folder
// and title).
class CFileDialog : public CDialog {
public:
    explicit CFileDialog(BOOL bOpenFileDialog, LPCSTR lpszDefExt = nullptr, LPCSTR lpszFileName = nullptr,
                         DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCSTR lpszFilter = nullptr,
                         CWnd* pParentWnd = nullptr);
    CFileDialog(const CFileDialog&) = delete;
    CFileDialog& operator=(const CFileDialog&) = delete;

    // IDOK with the path chosen, or IDCANCEL.
    INT_PTR DoModal() override;
    CString GetPathName() const;
    CString GetFileName() const;
    CString GetFileExt() const;
    CString GetFileTitle() const;

    OPENFILENAMEA m_ofn;

protected:
    BOOL m_bOpenFileDialog;
    std::string m_strFilter;
    std::string m_strDefExt;
    char m_szFileName[MAX_PATH];
};

class CPropertySheet;

// A page of a property sheet, a child dialog of the sheet built from its template when first shown.
class CPropertyPage : public CDialog {
public:
    explicit CPropertyPage(UINT nIDTemplate, UINT nIDCaption = 0);

    // The page becomes the sheet's current page (TRUE lets it), or stops being it (FALSE keeps it).
    virtual BOOL OnSetActive();
    virtual BOOL OnKillActive();
    // The wizard buttons: 0 goes to the next (previous) page, -1 stays, a template id goes to that page.
    virtual LRESULT OnWizardBack() { return 0; }
    virtual LRESULT OnWizardNext() { return 0; }
    // TRUE lets the wizard finish.
    virtual BOOL OnWizardFinish() { return TRUE; }
    virtual BOOL OnQueryCancel() { return TRUE; }
    void OnOK() override {}
    void OnCancel() override {}

protected:
    friend class CPropertySheet;
    UINT m_nIDCaption;
    bool m_bFirstSetActive = true;
};

// A property sheet; in wizard mode its user is the responder (kind Wizard): each answer is the wizard
// button pressed on the current page (ID_WIZBACK, ID_WIZNEXT, ID_WIZFINISH or IDCANCEL), only when that
// button is enabled (PSM_SETWIZBUTTONS, posted or sent to the sheet, enables them).
class CPropertySheet : public CWnd {
public:
    explicit CPropertySheet(LPCSTR pszCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);
    explicit CPropertySheet(UINT nIDCaption, CWnd* pParentWnd = nullptr, UINT iSelectPage = 0);

    void AddPage(CPropertyPage* pPage) { m_pages.push_back(pPage); }
    void SetWizardMode() { m_bWizard = true; }
    void SetWizardButtons(DWORD dwFlags) { PostMessage(PSM_SETWIZBUTTONS, 0, static_cast<LPARAM>(dwFlags)); }
    // ID_WIZFINISH when the wizard finished, IDCANCEL when it was cancelled.
    virtual INT_PTR DoModal();
    void EndDialog(int nEndID);

    int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    CPropertyPage* GetPage(int nPage) const { return m_pages.at(static_cast<size_t>(nPage)); }
    int GetActiveIndex() const { return m_nActive; }
    CPropertyPage* GetActivePage() const { return m_nActive < 0 ? nullptr : GetPage(m_nActive); }
    BOOL SetActivePage(int nPage);

protected:
    LRESULT OnSetWizardButtons(WPARAM, LPARAM lParam);
    void Press(int button);
    BOOL GoTo(int nPage);
    void GrowToHold(const CPropertyPage& page);
    int PageOfTemplate(LRESULT templateId) const;

    CString m_strCaption;
    CWnd* m_pParentWnd;
    UINT m_nStartPage;
    std::vector<CPropertyPage*> m_pages;
    int m_nActive = -1;
    DWORD m_dwWizardButtons = PSWIZB_BACK | PSWIZB_NEXT;
    bool m_bWizard = false;
    bool m_bEnded = false;
    int m_nResult = IDCANCEL;

    DECLARE_MESSAGE_MAP()
};
