#include <standin/gdi32.h>
#include <standin/user32.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr COLORREF green = RGB(0, 200, 0);

// A window that records messages and answers scroll messages like a scrolling page: guarded against
// the nested messages its own calls bring.
struct Recorder {
    std::vector<std::string> log;
    bool busy = false;
    int nestedIgnored = 0;
    COLORREF paint = green;
};
Recorder* recorder = nullptr;

LRESULT CALLBACK RecordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SIZE:
        recorder->log.push_back("SIZE " + std::to_string(LOWORD(lParam)) + "x" +
                                std::to_string(HIWORD(lParam)));
        if (recorder->busy) {
            ++recorder->nestedIgnored;
            return 0;
        }
        return 0;
    case WM_HSCROLL: {
        recorder->log.push_back("HSCROLL " + std::to_string(LOWORD(wParam)) + " " +
                                std::to_string(HIWORD(wParam)));
        if (recorder->busy) {
            ++recorder->nestedIgnored;
            return 0;
        }
        recorder->busy = true;
        int position = GetScrollPos(hwnd, SB_HORZ);
        if (LOWORD(wParam) == SB_LINERIGHT)
            position += 10;
        SetScrollPos(hwnd, SB_HORZ, position, TRUE);
        recorder->busy = false;
        return 0;
    }
    case WM_SHOWWINDOW:
        recorder->log.push_back(wParam ? "SHOW" : "HIDE");
        return 0;
    case WM_ERASEBKGND:
        recorder->log.push_back("ERASE");
        break;
    case WM_PAINT: {
        recorder->log.push_back("PAINT");
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(hwnd, &paint);
        HBRUSH brush = CreateSolidBrush(recorder->paint);
        RECT client;
        GetClientRect(hwnd, &client);
        FillRect(dc, &client, brush);
        DeleteObject(brush);
        EndPaint(hwnd, &paint);
        return 0;
    }
    case WM_SETFOCUS:
        recorder->log.push_back("SETFOCUS");
        return 0;
    case WM_KILLFOCUS:
        recorder->log.push_back("KILLFOCUS");
        return 0;
    default:
        break;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

// A subclass that notes the messages it passes on to the previous procedure.
std::vector<UINT> seen;
WNDPROC previous;
LRESULT CALLBACK Subclass(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_USER || message == WM_SETTEXT || message == WM_CONTEXTMENU || message == WM_HELP ||
        message == WM_MOUSEACTIVATE)
        seen.push_back(message);
    return CallWindowProcA(previous, hwnd, message, wParam, lParam);
}

class WindowSystem : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = RecordingProc;
        windowClass.lpszClassName = "Recording";
        windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        windowClass.cbWndExtra = 8;
        ASSERT_NE(RegisterClassA(&windowClass), 0);
    }
    void SetUp() override { recorder = &state; }
    void TearDown() override {
        if (IsWindow(top))
            DestroyWindow(top);
        recorder = nullptr;
    }
    HWND Make(DWORD style, int x, int y, int w, int h, HWND parent, int id, const char* text = "") {
        return CreateWindowExA(0, "Recording", text, style, x, y, w, h, parent,
                               reinterpret_cast<HMENU>(static_cast<ULONG_PTR>(id)), nullptr, nullptr);
    }
    Recorder state;
    HWND top = nullptr;
};

TEST_F(WindowSystem, RectanglesCoordinatesAndTheTree) {
    top = Make(WS_OVERLAPPED | WS_VISIBLE, 100, 50, 400, 300, nullptr, 0, "Top");
    HWND child = Make(WS_CHILD | WS_VISIBLE, 10, 20, 200, 100, top, 7, "Child");
    HWND second = Make(WS_CHILD, 0, 0, 5, 5, top, 8);
    RECT rect;
    GetWindowRect(child, &rect);
    EXPECT_EQ(rect.left, 110);
    EXPECT_EQ(rect.top, 70);
    GetClientRect(child, &rect);
    EXPECT_EQ(rect.right, 200);
    POINT point{0, 0};
    ClientToScreen(child, &point);
    EXPECT_EQ(point.x, 110);
    ScreenToClient(top, &point);
    EXPECT_EQ(point.y, 20);
    EXPECT_EQ(GetDlgItem(top, 7), child);
    EXPECT_EQ(GetDlgCtrlID(second), 8);
    EXPECT_EQ(GetWindow(top, GW_CHILD), child);
    EXPECT_EQ(GetWindow(child, GW_HWNDNEXT), second);
    EXPECT_TRUE(IsWindowVisible(child));
    EXPECT_FALSE(IsWindowVisible(second));
    EXPECT_EQ(standin::DescribeWindowTree(top),
              "Recording id 0 (100, 50, 500, 350) \"Top\" style 0x10000000 ex 0x00000000\n"
              "  Recording id 7 (10, 20, 210, 120) \"Child\" style 0x50000000 ex 0x00000000\n"
              "  Recording id 8 (0, 0, 5, 5) \"\" style 0x40000000 ex 0x00000000\n");

    HWND other = Make(WS_OVERLAPPED, 0, 0, 50, 50, nullptr, 0);
    EXPECT_EQ(SetParent(second, other), top);
    EXPECT_EQ(GetParent(second), other);
    EXPECT_EQ(GetWindow(top, GW_CHILD), child);
    EXPECT_EQ(GetWindow(child, GW_HWNDNEXT), nullptr);
    DestroyWindow(other);
    EXPECT_FALSE(IsWindow(second));
}

TEST_F(WindowSystem, MovingSendsSizeAndMoveOnlyForRealChanges) {
    top = Make(WS_OVERLAPPED, 0, 0, 100, 100, nullptr, 0);
    state.log.clear();
    MoveWindow(top, 0, 0, 120, 80, TRUE);
    MoveWindow(top, 0, 0, 120, 80, TRUE);
    SetWindowPos(top, nullptr, 5, 5, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    EXPECT_EQ(state.log, (std::vector<std::string>{"SIZE 120x80"}));
    RECT rect;
    GetWindowRect(top, &rect);
    EXPECT_EQ(rect.left, 5);
    EXPECT_EQ(rect.right, 125);
}

TEST_F(WindowSystem, TextLongsAndSubclassing) {
    top = Make(WS_OVERLAPPED, 0, 0, 10, 10, nullptr, 0, "first");
    char text[4];
    EXPECT_EQ(GetWindowTextLengthA(top), 5);
    EXPECT_EQ(GetWindowTextA(top, text, sizeof text), 3);
    EXPECT_STREQ(text, "fir");
    SetWindowTextA(top, "second");
    EXPECT_EQ(GetWindowTextLengthA(top), 6);

    SetWindowLongA(top, GWL_USERDATA, 42);
    EXPECT_EQ(GetWindowLongA(top, GWL_USERDATA), 42);
    SetWindowLongA(top, 4, 7);
    EXPECT_EQ(GetWindowLongA(top, 4), 7);
    EXPECT_EQ(GetWindowLongA(top, 8), 0) << "beyond the class's extra bytes";

    seen.clear();
    previous = reinterpret_cast<WNDPROC>(SetWindowLongA(top, GWL_WNDPROC, reinterpret_cast<LONG>(Subclass)));
    EXPECT_EQ(previous, RecordingProc);
    SendMessageA(top, WM_USER, 0, 0);
    SetWindowTextA(top, "third");
    EXPECT_EQ(seen, (std::vector<UINT>{WM_USER, WM_SETTEXT}));
    EXPECT_EQ(GetWindowTextLengthA(top), 5) << "the previous procedure still answers";
}

TEST_F(WindowSystem, ScrollBarsResendTheirMessagesInsideTheCallsThatChangeThem) {
    top = Make(WS_OVERLAPPED, 0, 0, 200, 100, nullptr, 0);
    state.log.clear();
    state.busy = true;
    ShowScrollBar(top, SB_HORZ, TRUE);
    SCROLLINFO info{sizeof info, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 250, 201, 30, 0};
    EXPECT_EQ(SetScrollInfo(top, SB_HORZ, &info, TRUE), 30);
    state.busy = false;
    EXPECT_EQ(state.log, (std::vector<std::string>{"SIZE 200x83", "HSCROLL 4 30"}));
    EXPECT_EQ(state.nestedIgnored, 2);

    state.log.clear();
    standin::UseScrollBar(top, SB_HORZ, SB_LINERIGHT, 0);
    EXPECT_EQ(GetScrollPos(top, SB_HORZ), 40);
    EXPECT_EQ(state.log, (std::vector<std::string>{"HSCROLL 1 0", "HSCROLL 4 40"}));
    EXPECT_EQ(SetScrollPos(top, SB_HORZ, 500, TRUE), 40);
    EXPECT_EQ(GetScrollPos(top, SB_HORZ), 50) << "clamped to the range less the page";

    state.log.clear();
    info.fMask = SIF_PAGE;
    info.nPage = 300;
    SetScrollInfo(top, SB_HORZ, &info, TRUE);
    EXPECT_FALSE(GetWindowLongA(top, GWL_STYLE) & WS_HSCROLL) << "a page covering the range hides the bar";
    EXPECT_EQ(state.log.front(), "SIZE 200x100");
}

TEST_F(WindowSystem, ShowingPaintsWithEraseAndThePixelsReachTheSurface) {
    top = Make(WS_OVERLAPPED, 0, 0, 60, 40, nullptr, 0);
    HWND child = Make(WS_CHILD | WS_VISIBLE, 10, 10, 20, 10, top, 1);
    state.log.clear();
    ShowWindow(top, SW_SHOW);
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageA(&msg);
    EXPECT_EQ(state.log, (std::vector<std::string>{"SHOW", "PAINT", "ERASE", "PAINT", "ERASE"}));
    EXPECT_EQ(standin::WindowPixel(child, 0, 0), green);
    EXPECT_EQ(standin::WindowPixel(top, 10, 10), green);

    state.paint = RGB(1, 2, 3);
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

TEST_F(WindowSystem, FocusMovesWithNotificationsAndDisabledWindowsReport) {
    top = Make(WS_OVERLAPPED, 0, 0, 60, 40, nullptr, 0);
    HWND a = Make(WS_CHILD | WS_VISIBLE, 0, 0, 5, 5, top, 1);
    HWND b = Make(WS_CHILD | WS_VISIBLE, 5, 0, 5, 5, top, 2);
    SetFocus(a);
    state.log.clear();
    EXPECT_EQ(SetFocus(b), a);
    EXPECT_EQ(GetFocus(), b);
    EXPECT_EQ(GetActiveWindow(), top);
    EXPECT_EQ(state.log, (std::vector<std::string>{"KILLFOCUS", "SETFOCUS"}));
    EXPECT_FALSE(EnableWindow(b, FALSE));
    EXPECT_FALSE(IsWindowEnabled(b));
    EXPECT_TRUE(EnableWindow(b, TRUE));
    DestroyWindow(b);
    EXPECT_EQ(GetFocus(), nullptr);
}

TEST_F(WindowSystem, ContextMenuAndHelpTravelToTheParent) {
    top = Make(WS_OVERLAPPED | WS_VISIBLE, 0, 0, 60, 40, nullptr, 0);
    HWND child = Make(WS_CHILD | WS_VISIBLE, 0, 0, 5, 5, top, 3);
    seen.clear();
    previous = reinterpret_cast<WNDPROC>(SetWindowLongA(top, GWL_WNDPROC, reinterpret_cast<LONG>(Subclass)));
    standin::ClickWindow(child, 1, 1, true);
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageA(&msg);
    standin::PressHelp(child);
    EXPECT_EQ(seen, (std::vector<UINT>{WM_MOUSEACTIVATE, WM_CONTEXTMENU, WM_HELP}));
}

} // namespace
