// The window system: rectangles and coordinates, the tree of windows, moves and sizes, texts and window
// longs, subclassing, scroll bars and the focus. The top-level windows have no frame, so that their
// client area is all of them.
#include <conformance.h>

#include "testing/recording_window.h"

namespace {

using namespace recording_window;

TEST_F(WindowSystem, RectanglesCoordinatesAndTheTree) {
    top = Make(WS_POPUP | WS_VISIBLE, 100, 50, 400, 300, nullptr, 0, "Top");
    HWND child = Make(WS_CHILD | WS_VISIBLE, 10, 20, 200, 100, top, 7, "Child");
    HWND second = Make(WS_CHILD, 0, 0, 5, 5, top, 8);
    RECT rect;
    GetWindowRect(child, &rect);
    // The child's place counts from its parent's client area: 100 + 10 across and 50 + 20 down.
    EXPECT_EQ(rect.left, 110);
    EXPECT_EQ(rect.top, 70);
    GetClientRect(child, &rect);
    EXPECT_EQ(rect.right, 200);
    POINT point{0, 0};
    ClientToScreen(child, &point);
    EXPECT_EQ(point.x, 110);
    // The point holds the child's origin on the screen, (110, 70), from the call before; less the
    // top window's 50 that leaves 20.
    ScreenToClient(top, &point);
    EXPECT_EQ(point.y, 20);
    EXPECT_EQ(GetDlgItem(top, 7), child);
    EXPECT_EQ(GetDlgCtrlID(second), 8);
    EXPECT_EQ(GetWindow(top, GW_CHILD), child);
    EXPECT_EQ(GetWindow(child, GW_HWNDNEXT), second);
    EXPECT_TRUE(IsWindowVisible(child));
    EXPECT_FALSE(IsWindowVisible(second));
    HWND other = Make(WS_POPUP, 0, 0, 50, 50, nullptr, 0);
    // SetParent answers the former parent. The window leaves the old list of children, so the
    // first child has no next sibling, and it is destroyed together with its new parent below.
    EXPECT_EQ(SetParent(second, other), top);
    EXPECT_EQ(GetParent(second), other);
    EXPECT_EQ(GetWindow(top, GW_CHILD), child);
    EXPECT_EQ(GetWindow(child, GW_HWNDNEXT), nullptr);
    DestroyWindow(other);
    EXPECT_FALSE(IsWindow(second));
}

TEST_F(WindowSystem, MovingSendsSizeAndMoveOnlyForRealChanges) {
    top = Make(WS_POPUP, 0, 0, 100, 100, nullptr, 0);
    // Drops what creating the window logged, so that only the moves below count.
    state.log.clear();
    MoveWindow(top, 0, 0, 120, 80, TRUE);
    MoveWindow(top, 0, 0, 120, 80, TRUE);
    // The two zeros are no size: SWP_NOSIZE keeps 120x80, so no second SIZE is logged and the
    // right side becomes 5 + 120 = 125.
    SetWindowPos(top, nullptr, 5, 5, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(state.log, (std::vector<std::string>{"SIZE 120x80"}));
    RECT rect;
    GetWindowRect(top, &rect);
    EXPECT_EQ(rect.left, 5);
    EXPECT_EQ(rect.right, 125);
}

TEST_F(WindowSystem, TextLongsAndSubclassing) {
    top = Make(WS_POPUP, 0, 0, 10, 10, nullptr, 0, "first");
    // Room for three characters and the terminator; the count returned leaves the terminator out.
    char text[4];
    EXPECT_EQ(GetWindowTextLengthA(top), 5);
    EXPECT_EQ(GetWindowTextA(top, text, sizeof text), 3);
    EXPECT_STREQ(text, "fir");
    SetWindowTextA(top, "second");
    EXPECT_EQ(GetWindowTextLengthA(top), 6);

    SetWindowLongA(top, GWL_USERDATA, 42);
    EXPECT_EQ(GetWindowLongA(top, GWL_USERDATA), 42);
    // Indexes from 0 up are byte offsets into the window's extra bytes: a long at 4 takes bytes 4
    // to 7.
    SetWindowLongA(top, 4, 7);
    EXPECT_EQ(GetWindowLongA(top, 4), 7);
    EXPECT_EQ(GetWindowLongA(top, 8), 0) << "beyond the class's extra bytes";

    seen.clear();
    // LONG has 32 bits, so a procedure's address passes through it whole only in a 32-bit build.
    previous = reinterpret_cast<WNDPROC>(SetWindowLongA(top, GWL_WNDPROC, reinterpret_cast<LONG>(Subclass)));
    EXPECT_EQ(previous, RecordingProc);
    SendMessageA(top, WM_USER, 0, 0);
    SetWindowTextA(top, "third");
    // Compared before the length is asked for, because that sends the window a message of its own.
    EXPECT_EQ(seen, (std::vector<UINT>{WM_USER, WM_SETTEXT}));
    EXPECT_EQ(GetWindowTextLengthA(top), 5) << "the previous procedure still answers";
}

TEST_F(WindowSystem, ScrollBarsResendTheirMessagesInsideTheCallsThatChangeThem) {
    top = Make(WS_POPUP, 0, 0, 200, 100, nullptr, 0);
    state.log.clear();
    state.busy = true;
    ShowScrollBar(top, SB_HORZ, TRUE);
    // The fields after the mask are minimum 0, maximum 250, page 201 and position 30. The highest
    // position is 250 - 201 + 1 = 50, to which the 500 below is cut.
    SCROLLINFO info{sizeof info, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 250, 201, 30, 0};
    EXPECT_EQ(SetScrollInfo(top, SB_HORZ, &info, TRUE), 30);
    state.busy = false;
    // The bar takes 17 pixels of the client height, 100 to 83.
    EXPECT_EQ(state.log, (std::vector<std::string>{"SIZE 200x83"}))
        << "setting the position sends no scroll message";
    EXPECT_EQ(state.nestedIgnored, 1);

    // SetScrollPos answers the position before the call, so 30 here and 40 next.
    EXPECT_EQ(SetScrollPos(top, SB_HORZ, 40, TRUE), 30);
    EXPECT_EQ(SetScrollPos(top, SB_HORZ, 500, TRUE), 40);
    EXPECT_EQ(GetScrollPos(top, SB_HORZ), 50) << "clamped to the range less the page";

    state.log.clear();
    // Only the page changes; 300 covers all 251 values from 0 to 250, so the bar goes and the
    // client height returns to 100.
    info.fMask = SIF_PAGE;
    info.nPage = 300;
    SetScrollInfo(top, SB_HORZ, &info, TRUE);
    EXPECT_FALSE(GetWindowLongA(top, GWL_STYLE) & WS_HSCROLL) << "a page covering the range hides the bar";
    EXPECT_EQ(state.log.front(), "SIZE 200x100");
}

TEST_F(WindowSystem, FocusMovesWithNotificationsAndDisabledWindowsReport) {
    top = Make(WS_POPUP, 0, 0, 60, 40, nullptr, 0);
    HWND a = Make(WS_CHILD | WS_VISIBLE, 0, 0, 5, 5, top, 1);
    HWND b = Make(WS_CHILD | WS_VISIBLE, 5, 0, 5, 5, top, 2);
    // The focus is given to a before the log is cleared, so that the log holds only the move from
    // a to b.
    SetFocus(a);
    state.log.clear();
    EXPECT_EQ(SetFocus(b), a);
    EXPECT_EQ(GetFocus(), b);
    // The active window is the top-level one, even though the focus is on its child.
    EXPECT_EQ(GetActiveWindow(), top);
    EXPECT_EQ(state.log, (std::vector<std::string>{"KILLFOCUS", "SETFOCUS"}));
    // EnableWindow answers whether the window was disabled before the call: FALSE now, TRUE when
    // it is enabled again.
    EXPECT_FALSE(EnableWindow(b, FALSE));
    EXPECT_FALSE(IsWindowEnabled(b));
    EXPECT_TRUE(EnableWindow(b, TRUE));
    DestroyWindow(b);
    EXPECT_EQ(GetFocus(), nullptr);
}

} // namespace
