// The window behaviour shared by the pages that host a modeless dialog: a borderless child window in
// the host's view area that makes the dialog scrollable inside whatever area it is given, stretches the
// dialog's separator lines with the page, paints its own background, follows the store through its
// observer, and deletes itself, its dialog and its observer when its window is destroyed.
//
// A page class builds its window, dialog and observer in BuildView (called by CreateView under the
// module's own MFC state) with the steps here, and keeps its typed dialog in m_pDialog.
#pragma once

#include "pages/main_display.h"
#include "pages/motion_display.h"
#include "pages/motion_observer.h"

#include <atlcom.h>

#include <initializer_list>
#include <vector>

class CDialogPage : public CMotionDisplay, public CMainDisplay {
public:
    // A dialog page is deleted by its window, or by its view when its window could not be made.
    ~CDialogPage() override;

    // Builds the page's window and dialog; a failure leaves neither, and the view deletes the page.
    HRESULT CreateView(HWND parent, HWND* window) final;

protected:
    // `content`: the extent the scroll bars cover; `page`: what one page-wise step moves at first
    // (0 until a scroll bar is shown, when the page sets it).
    CDialogPage(CobItemUI* item, SIZE content, SIZE page);

    // The page's own steps of CreateView; an exception ends them and undoes the window.
    virtual void BuildView(HWND parent, HWND* window) = 0;

    // Creates the page window: the framework's class, no name, the style, (0, 0, 100, 100), id 0.
    void CreatePageWindow(HWND parent, DWORD style);
    // Records left, top and height of each separator line, in the order given, in the dialog's client
    // coordinates. The first line's left edge is the margin.
    void CaptureDialogLayout(std::initializer_list<CWnd*> lines);
    // Creates, registers and targets the page's observer; a failed creation is thrown as its HRESULT.
    void ConnectObserver();
    // Moves the dialog to the current offsets, its right and bottom edges on the page's.
    void UpdateDialogPosition();
    // Stretches the recorded lines to the page's width cx; called only when the content fits across.
    virtual void PlaceSeparatorLines(int cx);
    // After a resize with a scroll bar shown: the positions follow the bars.
    virtual void FollowScrollBars();

    int Margin() const { return m_lines.empty() ? 0 : m_lines.front().left; }
    bool HasDialogWindow() const { return m_pDialog && ::IsWindow(m_pDialog->m_hWnd); }

    void OnSize(UINT type, int cx, int cy);
    void OnHScroll(UINT code, UINT position, CScrollBar* bar);
    void OnVScroll(UINT code, UINT position, CScrollBar* bar);
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);
    // Unregisters the observer, deletes the dialog and the page.
    void PostNcDestroy() override;

    struct SeparatorLine {
        CWnd* window; // a member of the dialog
        int left;
        int top;
        int height;
    };
    // One axis of the scrolling: the content's extent, the page-wise step, offset and position.
    struct ScrollAxis {
        int content;
        int page;
        int offset = 0;
        int position = 0;
    };

    CDialog* m_pDialog = nullptr; // owned
    ULONG m_boardId = 0;
    std::vector<SeparatorLine> m_lines;
    ScrollAxis m_horizontal;
    ScrollAxis m_vertical;
    BOOL m_busy = FALSE;
    CComObject<CMotionOmbrioObserver>* m_pObserver = nullptr; // one reference

private:
    // Shows or hides the bar for a client extent; answers whether it is shown.
    bool ShowScrollBarFor(int bar, int clientExtent, ScrollAxis& axis);
    void Scroll(int bar, UINT code, UINT thumbPosition, ScrollAxis& axis);
    void ReleaseObserverAndDialog();

    // Set while a failed CreateView takes the window down: the view deletes the page then.
    bool m_abandoned = false;

    DECLARE_MESSAGE_MAP()
};
