// The scrolling of a dialog inside the window that hosts it: the page shows scroll bars in whichever
// direction it is smaller than the dialog's content, moves the dialog with the bars, and stretches the
// dialog's separator lines with its width while the content fits across. A window class that hosts a
// dialog derives from this besides its window base, answers ScrolledPage and ScrolledDialog, and
// calls SizeDialog and ScrollDialog from its WM_SIZE, WM_HSCROLL and WM_VSCROLL handlers, after the
// window's default handling; m_busy guards the handlers against the messages that moving the dialog
// and the bars sends back.
#pragma once

#include <afxwin.h>

#include <initializer_list>
#include <vector>

class CDialogScrolling {
public:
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

protected:
    // `content`: the extent the scroll bars cover; `page`: what one page-wise step moves at first
    // (0 until a scroll bar is shown, when the page sets it).
    CDialogScrolling(SIZE content, SIZE page)
        : m_horizontal{content.cx, page.cx}, m_vertical{content.cy, page.cy} {}
    virtual ~CDialogScrolling() = default;

    virtual CWnd& ScrolledPage() = 0;
    // The hosted dialog; null while there is none.
    virtual CWnd* ScrolledDialog() const = 0;
    bool HasDialogWindow() const {
        CWnd* dialog = ScrolledDialog();
        return dialog && ::IsWindow(dialog->m_hWnd);
    }

    // Records left, top and height of each separator line, in the order given, in the dialog's client
    // coordinates. The first line's left edge is the margin.
    void CaptureDialogLayout(std::initializer_list<CWnd*> lines);
    int Margin() const { return m_lines.empty() ? 0 : m_lines.front().left; }
    // Moves the dialog to the current offsets, its right and bottom edges on the page's.
    void UpdateDialogPosition();
    // Stretches the recorded lines to the page's width cx; called only when the content fits across.
    virtual void PlaceSeparatorLines(int cx);
    // After a resize with a scroll bar shown: a position follows its bar while the dialog is scrolled
    // that way, and is 0 otherwise (a bar shown again keeps no position the dialog does not have).
    void FollowScrollBars();

    // WM_SIZE: the lines, the bars and the dialog's place, unless busy or without a dialog window.
    void SizeDialog(int cx);
    // WM_HSCROLL, WM_VSCROLL: the bar's new position from the code, before the default handling.
    void Scroll(int bar, UINT code, UINT thumbPosition);

    std::vector<SeparatorLine> m_lines;
    ScrollAxis m_horizontal;
    ScrollAxis m_vertical;
    BOOL m_busy = FALSE;

private:
    // Shows or hides the bar for a client extent; answers whether it is shown.
    bool ShowScrollBarFor(int bar, int clientExtent, ScrollAxis& axis);
};
