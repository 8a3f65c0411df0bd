/*
 * Moves a dialog behind its page so that two scroll bars can reach all of it. Each direction has
 * an axis record with its content extent, page step, position and offset, where the offset is the
 * negated position or 0. SizeDialog decides on a resize which bars are needed, and Scroll applies
 * a scroll command; UpdateDialogPosition then turns the offsets into the dialog's rectangle. The
 * busy flag is shared with the page's scroll handlers, so messages sent by these steps do not
 * start them again.
 */
#include "pages/dialog_scrolling.h"

#include <cstdlib>
#include <utility>

namespace {

// How far one line-wise scroll step moves.
constexpr int kLineStep = 10;

} // namespace

void CDialogScrolling::CaptureDialogLayout(std::initializer_list<CWnd*> lines) {
    m_lines.clear();
    for (CWnd* line : lines) {
        CRect rect;
        if (line && ::IsWindow(line->m_hWnd)) {
            line->GetWindowRect(&rect);
            // MoveWindow takes a child's position in its parent's client coordinates, so the
            // screen rectangle is converted before it is stored.
            ScrolledDialog()->ScreenToClient(&rect);
        }
        m_lines.push_back({line, rect.left, rect.top, std::abs(rect.bottom - rect.top)});
    }
}

// The far edges stay on the page's: with an offset of -49 and a client width of 250 the dialog
// starts at -49 and is 299 wide.
void CDialogScrolling::UpdateDialogPosition() {
    if (!HasDialogWindow())
        return;
    CRect client;
    ScrolledPage().GetClientRect(&client);
    ScrolledDialog()->MoveWindow(m_horizontal.offset, m_vertical.offset, client.right - m_horizontal.offset,
                                 client.bottom - m_vertical.offset, TRUE);
    ScrolledDialog()->UpdateWindow();
}

void CDialogScrolling::PlaceSeparatorLines(int cx) {
    for (const SeparatorLine& line : m_lines)
        if (line.window && ::IsWindow(line.window->m_hWnd))
            line.window->MoveWindow(line.left, line.top, cx - 2 * Margin(), line.height, TRUE);
}

void CDialogScrolling::FollowScrollBars() {
    for (auto [bar, axis] : {std::pair{SB_HORZ, &m_horizontal}, std::pair{SB_VERT, &m_vertical}}) {
        const int position = ScrolledPage().GetScrollPos(bar);
        // An axis that has not been scrolled stays at the origin whatever its bar reports; one
        // that has been takes over the position the system may have limited.
        if (axis->offset != 0) {
            axis->position = position;
            axis->offset = -position;
        } else {
            axis->position = 0;
        }
    }
}

void CDialogScrolling::SizeDialog(int cx) {
    if (!HasDialogWindow() || m_busy)
        return;
    m_busy = TRUE;
    CRect client;
    ScrolledPage().GetClientRect(&client);
    // Below the content width the lines keep their last size and scroll with the dialog.
    if (client.Width() >= m_horizontal.content)
        PlaceSeparatorLines(cx);
    // Both results are stored first, because a combined condition could skip the second call and
    // leave its bar as it was.
    const bool horizontal = ShowScrollBarFor(SB_HORZ, client.Width(), m_horizontal);
    const bool vertical = ShowScrollBarFor(SB_VERT, client.Height(), m_vertical);
    if (!horizontal && !vertical) {
        m_horizontal.offset = m_horizontal.position = 0;
        m_vertical.offset = m_vertical.position = 0;
    } else {
        FollowScrollBars();
    }
    UpdateDialogPosition();
    m_busy = FALSE;
}

bool CDialogScrolling::ShowScrollBarFor(int bar, int clientExtent, ScrollAxis& axis) {
    CWnd& page = ScrolledPage();
    // An extent equal to the content still fits.
    if (clientExtent >= axis.content) {
        page.ShowScrollBar(bar, FALSE);
        axis.offset = 0;
        axis.position = 0;
        return false;
    }
    page.ShowScrollBar(bar, TRUE);
    axis.page = clientExtent + 1;
    SCROLLINFO info{sizeof(SCROLLINFO),
                    SIF_RANGE | SIF_PAGE | SIF_POS,
                    0,
                    axis.content,
                    static_cast<UINT>(axis.page),
                    axis.position,
                    0};
    page.SetScrollInfo(bar, &info, TRUE);
    return true;
}

// The codes of both bars have the same values (SB_LINELEFT is SB_LINEUP, and so on). The position is
// kept from 1 up, and below content - page; where the two cross the upper bound wins.
void CDialogScrolling::Scroll(int bar, UINT code, UINT thumbPosition) {
    ScrollAxis& axis = bar == SB_HORZ ? m_horizontal : m_vertical;
    CWnd& page = ScrolledPage();
    int position = page.GetScrollPos(bar);
    switch (code) {
    case SB_LINEUP:
        position -= kLineStep;
        break;
    case SB_LINEDOWN:
        position += kLineStep;
        break;
    case SB_PAGEUP:
        position -= axis.page;
        break;
    case SB_PAGEDOWN:
        position += axis.page;
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        position = static_cast<int>(thumbPosition);
        break;
    case SB_TOP:
        position = 1;
        break;
    case SB_BOTTOM:
        // Deliberately too far; the upper bound below brings it to the last position.
        position = axis.content;
        break;
    default:
        break;
    }
    if (position < 1)
        position = 1;
    // Checked second so that it wins: with content 300 and a client width of 299 the page is 300,
    // the bound is 0, and the 1 set above becomes 0.
    if (position > axis.content - axis.page)
        position = axis.content - axis.page;
    page.SetScrollPos(bar, position, TRUE);
    axis.offset = -position;
    axis.position = position;
}
