// MFC's HTML view: a browser in a view. The stand-in browser shows nothing; it records what it loads
// (standin/mfc.h) and builds its document windows a few message-loop passes after each load.
#pragma once

#include <afxwin.h>

class CHtmlView : public CView {
public:
    CHtmlView() = default;

    BOOL Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                CWnd* pParentWnd, UINT nID, CCreateContext* pContext = nullptr) override;
    void SetSilent(BOOL bNewValue);
    void SetRegisterAsDropTarget(BOOL bNewValue);
    void Navigate2(LPCSTR lpszURL, DWORD dwFlags = 0, LPCSTR lpszTargetFrameName = nullptr,
                   LPCSTR lpszHeaders = nullptr, LPVOID lpvPostData = nullptr, DWORD dwPostDataLen = 0);
    // The HTML page (RT_HTML) of the current resource module, as "res://<module file>/<id>".
    BOOL LoadFromResource(UINT nRes);
    CString GetLocationURL() const { return m_strLocation; }
    virtual void OnStatusTextChange(LPCSTR lpszText);

    LRESULT OnBuildDocument(WPARAM level, LPARAM);

protected:
    void Load(const CString& url, const char* document);

    CString m_strLocation;
    BOOL m_bSilent = FALSE;
    BOOL m_bRegisterAsDropTarget = TRUE;
    LPARAM m_nDocument = 0;

    DECLARE_MESSAGE_MAP()
};
