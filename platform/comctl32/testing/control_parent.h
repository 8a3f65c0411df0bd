// A parent window that records its controls' WM_COMMAND notifications, and the fixture of the
// controls' tests over it.
#pragma once

#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace control_testing {

// A parent window that records the WM_COMMAND notifications of its controls as (id, code).
struct Notification {
    int id;
    UINT code;
    bool operator==(const Notification&) const = default;
};
inline std::vector<Notification> commands;

inline LRESULT CALLBACK ParentProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND)
        commands.push_back({LOWORD(wParam), HIWORD(wParam)});
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

class Controls : public testing::Test {
protected:
    void SetUp() override {
        InitCommonControls();
        WNDCLASSA parentClass{};
        parentClass.lpfnWndProc = ParentProcedure;
        parentClass.lpszClassName = "ControlParent";
        RegisterClassA(&parentClass);
        parent = CreateWindowExA(0, "ControlParent", "", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr, nullptr,
                                 nullptr);
        ASSERT_NE(parent, nullptr);
        commands.clear();
    }
    void TearDown() override { DestroyWindow(parent); }

    HWND Control(const char* className, int id, DWORD style = 0, const char* text = "") {
        return CreateWindowExA(0, className, text, WS_CHILD | WS_VISIBLE | style, 0, 0, 100, 20, parent,
                               reinterpret_cast<HMENU>(static_cast<ULONG_PTR>(id)), nullptr, nullptr);
    }
    static std::string Text(HWND hwnd) {
        char text[64] = {};
        GetWindowTextA(hwnd, text, sizeof text);
        return text;
    }

    HWND parent = nullptr;
};

} // namespace control_testing
