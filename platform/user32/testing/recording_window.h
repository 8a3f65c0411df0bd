// A window that records the messages it receives (scroll messages answered as a scrolling page does,
// guarded against the nested messages its own calls bring) and paints itself in a colour, a subclass
// that notes what it passes on, and the fixture of the window system's tests over them.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace recording_window {

inline constexpr COLORREF green = RGB(0, 200, 0);

// A window that records messages and answers scroll messages like a scrolling page: guarded against
// the nested messages its own calls bring.
struct Recorder {
    std::vector<std::string> log;
    bool busy = false;
    int nestedIgnored = 0;
    COLORREF paint = green;
};
inline Recorder* recorder = nullptr;

inline LRESULT CALLBACK RecordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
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
inline std::vector<UINT> seen;
inline WNDPROC previous;
inline LRESULT CALLBACK Subclass(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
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

} // namespace recording_window
