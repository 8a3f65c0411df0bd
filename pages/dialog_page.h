// The window behaviour shared by the pages that host a modeless dialog: a borderless child window in
// the host's view area that makes the dialog scrollable inside whatever area it is given (as
// pages/dialog_scrolling.h says), paints its own background, follows the store through its observer,
// and deletes itself, its dialog and its observer when its window is destroyed.
//
// A page class builds its window, dialog and observer in BuildView (called by CreateView under the
// module's own MFC state) with the steps here, and keeps its typed dialog in m_pDialog.
#pragma once

#include "pages/dialog_scrolling.h"
#include "pages/main_display.h"
#include "pages/motion_display.h"
#include "pages/motion_observer.h"

#include <atlcom.h>

class CDialogPage : public CMotionDisplay, public CMainDisplay, public CDialogScrolling {
public:
    // A dialog page is deleted by its window, or by its view when its window could not be made.
    ~CDialogPage() override;

    // Builds the page's window and dialog; a failure leaves neither, and the view deletes the page.
    HRESULT CreateView(HWND parent, HWND* window) final;

protected:
    // `content`: the extent the scroll bars cover; `page`: what one page-wise step moves at first
    // (0 until a scroll bar is shown, when the page sets it). A page whose dialog hosts ActiveX
    // controls enables their hosting.
    CDialogPage(CobItemUI* item, SIZE content, SIZE page, bool hostsControls = true);

    // The page's own steps of CreateView; an exception ends them and undoes the window.
    virtual void BuildView(HWND parent, HWND* window) = 0;

    // Creates the page window: the framework's class, no name, the style, (0, 0, 100, 100), id 0.
    void CreatePageWindow(HWND parent, DWORD style);
    // Creates, registers and targets the page's observer; a failed creation is thrown as its HRESULT.
    void ConnectObserver();
    // Whether a failed CreateView is taking the window down (the view deletes the page then).
    bool IsAbandoned() const { return m_abandoned; }

    CWnd& ScrolledPage() override { return *this; }
    CWnd* ScrolledDialog() const override { return m_pDialog; }

    void OnSize(UINT type, int cx, int cy);
    void OnHScroll(UINT code, UINT position, CScrollBar* bar);
    void OnVScroll(UINT code, UINT position, CScrollBar* bar);
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);
    // Unregisters the observer, deletes the dialog and the page.
    void PostNcDestroy() override;

    CDialog* m_pDialog = nullptr; // owned
    ULONG m_boardId = 0;
    CComPtr<CMotionOmbrioObserver> m_pObserver;

private:
    void ReleaseObserverAndDialog();

    // Set while a failed CreateView takes the window down: the view deletes the page then.
    bool m_abandoned = false;

    DECLARE_MESSAGE_MAP()
};
