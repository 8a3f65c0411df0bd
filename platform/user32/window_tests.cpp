// The cursors set, as the user stand-in logs them; a child given to SetActiveWindow, which activates
// its top-level window; and a message sent to another thread's window, which the stand-in refuses
// (it has no sends between threads).
#include <standin/user32.h>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

TEST(ActiveWindow, AChildActivatesItsTopLevelWindowAndAnotherThreadIsNotServed) {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.lpszClassName = "Plain";
    ASSERT_NE(RegisterClassA(&windowClass), 0);
    HWND top =
        CreateWindowExA(0, "Plain", "T", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    HWND child = CreateWindowExA(0, "Plain", "C", WS_CHILD, 0, 0, 5, 5, top, nullptr, nullptr, nullptr);
    EXPECT_EQ(GetActiveWindow(), nullptr);
    EXPECT_EQ(SetActiveWindow(child), nullptr);
    EXPECT_EQ(GetActiveWindow(), top);
    std::thread([top] {
        EXPECT_EQ(SetActiveWindow(top), nullptr);
        EXPECT_EQ(SendMessageA(top, WM_USER, 0, 0), 0) << "another thread's window is not served";
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    }).join();
    DestroyWindow(top);
}

TEST(Cursors, TheArrowShowsAtStartAndEverySetIsLogged) {
    HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
    HCURSOR wait = LoadCursorA(nullptr, IDC_WAIT);
    EXPECT_EQ(GetCursor(), arrow);
    standin::ClearCursorLog();
    SetCursor(wait);
    SetCursor(arrow);
    EXPECT_EQ(standin::CursorLog(), (std::vector<HCURSOR>{wait, arrow}));
}

} // namespace
