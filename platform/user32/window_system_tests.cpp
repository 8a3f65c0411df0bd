// The user stand-in's test interface over the window system: the listing of a window tree, the user
// working a scroll bar, clicking and pressing F1, and the pixels that painting leaves on the surface.
#include <standin/gdi32.h>
#include <standin/user32.h>

#include "testing/recording_window.h"

namespace {

using namespace recording_window;

// Make takes a width and a height, but the listing prints right and bottom edges, so the top
// window ends at 100 + 400 = 500 and the child, still relative to its parent, at 10 + 200 = 210.
// WS_VISIBLE and WS_CHILD add up to 0x50000000; WS_OVERLAPPED is zero.
TEST_F(WindowSystem, TheTreeIsListedDepthFirstInZOrder) {
    top = Make(WS_OVERLAPPED | WS_VISIBLE, 100, 50, 400, 300, nullptr, 0, "Top");
    Make(WS_CHILD | WS_VISIBLE, 10, 20, 200, 100, top, 7, "Child");
    Make(WS_CHILD, 0, 0, 5, 5, top, 8);
    EXPECT_EQ(standin::DescribeWindowTree(top),
              "Recording id 0 (100, 50, 500, 350) \"Top\" style 0x10000000 ex 0x00000000\n"
              "  Recording id 7 (10, 20, 210, 120) \"Child\" style 0x50000000 ex 0x00000000\n"
              "  Recording id 8 (0, 0, 5, 5) \"\" style 0x40000000 ex 0x00000000\n");
}

TEST_F(WindowSystem, TheUserWorksAScrollBar) {
    top = Make(WS_OVERLAPPED, 0, 0, 200, 100, nullptr, 0);
    state.busy = true;
    ShowScrollBar(top, SB_HORZ, TRUE);
    // The highest reachable position is 250 - 201 + 1 = 50, so the step from 30 to 40 is not cut
    // short by the range.
    SCROLLINFO info{sizeof info, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 250, 201, 30, 0};
    SetScrollInfo(top, SB_HORZ, &info, TRUE);
    state.busy = false;
    state.log.clear();
    standin::UseScrollBar(top, SB_HORZ, SB_LINERIGHT, 0);
    EXPECT_EQ(GetScrollPos(top, SB_HORZ), 40);
    EXPECT_EQ(state.log, (std::vector<std::string>{"HSCROLL 1 0"}));
}

TEST_F(WindowSystem, ShowingPaintsWithEraseAndThePixelsReachTheSurface) {
    top = Make(WS_OVERLAPPED, 0, 0, 60, 40, nullptr, 0);
    HWND child = Make(WS_CHILD | WS_VISIBLE, 10, 10, 20, 10, top, 1);
    state.log.clear();
    ShowWindow(top, SW_SHOW);
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageA(&msg);
    // The child was visible from the start but had a hidden parent, so showing the parent brings a
    // paint and an erase for each of the two windows.
    EXPECT_EQ(state.log, (std::vector<std::string>{"SHOW", "PAINT", "ERASE", "PAINT", "ERASE"}));
    EXPECT_EQ(standin::WindowPixel(child, 0, 0), green);
    // This is the same spot of the shared surface as the child's (0, 0).
    EXPECT_EQ(standin::WindowPixel(top, 10, 10), green);

    state.paint = RGB(1, 2, 3);
    // Right and bottom are exclusive: (4, 4) is the last pixel repainted and (5, 5) keeps the old
    // colour.
    RECT part{0, 0, 5, 5};
    InvalidateRect(child, &part, FALSE);
    state.log.clear();
    UpdateWindow(child);
    EXPECT_EQ(state.log, (std::vector<std::string>{"PAINT"}));
    EXPECT_EQ(standin::WindowPixel(child, 4, 4), RGB(1, 2, 3));
    EXPECT_EQ(standin::WindowPixel(child, 5, 5), green) << "the paint DC draws only the update rectangle";
    EXPECT_FALSE(GetUpdateRect(child, nullptr, FALSE));
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
}

TEST_F(WindowSystem, ContextMenuAndHelpTravelToTheParent) {
    top = Make(WS_OVERLAPPED | WS_VISIBLE, 0, 0, 60, 40, nullptr, 0);
    HWND child = Make(WS_CHILD | WS_VISIBLE, 0, 0, 5, 5, top, 3);
    seen.clear();
    previous = reinterpret_cast<WNDPROC>(SetWindowLongA(top, GWL_WNDPROC, reinterpret_cast<LONG>(Subclass)));
    standin::ClickWindow(child, 1, 1, true);
    MSG msg;
    // The clicks are posted and WM_HELP is sent, so the queue must be emptied first for
    // WM_CONTEXTMENU to come before WM_HELP.
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageA(&msg);
    standin::PressHelp(child);
    EXPECT_EQ(seen, (std::vector<UINT>{WM_MOUSEACTIVATE, WM_CONTEXTMENU, WM_HELP}));
}

} // namespace
