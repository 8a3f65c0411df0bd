/*
 * Checks which messages each wait dispatches, which it swallows and what it answers. The fixture
 * creates a parent and a child window whose procedure appends chosen messages to a list and sets
 * an event on WM_APP + 1, so a posted message can end a wait from inside its own dispatch. The
 * list and the event are globals because a window procedure receives no fixture pointer. A
 * thread's messages reach only its own queue, so the waits run on the test thread that made the
 * windows, and helper threads just post or signal.
 */
#include "utility/bvsync.h"
#include "utility/bvwait.h"

#include <standin/user32.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// The last keyboard message a busy wait swallows, and the next one (WM_UNICHAR), which it lets through.
constexpr UINT kLastSwallowedKey = 0x108;
constexpr UINT kFirstKeptAfterKeys = 0x109;

// A window that records the messages it receives; WM_APP + 1 sets the event of the test.
std::vector<UINT> received;
HANDLE finish = nullptr;

LRESULT CALLBACK RecordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Creation, activation and painting also send messages here; leaving them out lets the tests
    // compare the whole list exactly.
    if (message >= WM_APP || message == WM_LBUTTONDOWN || message == WM_KEYDOWN ||
        message == kLastSwallowedKey || message == kFirstKeptAfterKeys)
        received.push_back(message);
    if (message == WM_APP + 1)
        SetEvent(finish);
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

class Waits : public ::testing::Test {
protected:
    void SetUp() override {
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = RecordingProc;
        windowClass.lpszClassName = "Recording";
        RegisterClassA(&windowClass);
        window = CreateWindowExA(0, "Recording", "", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                                 nullptr);
        // Input for the child shows that the active window's descendants count as well. Destroying
        // the parent destroys it too, so TearDown names only the parent.
        child = CreateWindowExA(0, "Recording", "", WS_CHILD, 0, 0, 5, 5, window, nullptr, nullptr, nullptr);
        // Manual-reset: once set it stays signalled through a successful wait, until ResetEvent.
        finish = CreateEventA(nullptr, TRUE, FALSE, nullptr);
        received.clear();
        standin::ClearCursorLog();
    }
    void TearDown() override {
        DestroyWindow(window);
        CloseHandle(finish);
    }
    // Posts WM_APP to the window count times, every interval, from another thread.
    std::thread PostEvery(int count, std::chrono::milliseconds interval) {
        return std::thread([this, count, interval] {
            for (int i = 0; i < count; ++i) {
                std::this_thread::sleep_for(interval);
                PostMessageA(window, WM_APP, 0, 0);
                // Taken just after the post, so the gap measured from it can come out slightly
                // short; the test allows 140 ms for a 150 ms time-out.
                lastPost = Clock::now();
            }
        });
    }
    static std::vector<HCURSOR> WaitThenArrow() {
        return {LoadCursorA(nullptr, IDC_WAIT), LoadCursorA(nullptr, IDC_ARROW)};
    }

    HWND window = nullptr;
    HWND child = nullptr;
    std::atomic<Clock::time_point> lastPost{};
};

TEST_F(Waits, MessageLoopAnswersTheSignalledHandleOrTimedOut) {
    HANDLE second = CreateEventA(nullptr, TRUE, TRUE, nullptr);
    HANDLE handles[2] = {finish, second};
    // Only the second handle is signalled, so the answer is WAIT_OBJECT_0 + 1.
    EXPECT_EQ(bvWaitWithMessageLoop(handles, 2, 1000, nullptr), 1u);
    ResetEvent(second);
    EXPECT_EQ(bvWaitWithMessageLoop(handles, 2, 20, nullptr), bvWaitTimedOut);
    EXPECT_EQ(bvWaitTimedOut, 0xFFFFFFFFu);
    CloseHandle(second);
}

TEST_F(Waits, PumpingLockTimesOutOnlyAfterAQuietStretch) {
    CbvEvent never(nullptr, false, false);
    never.SetPumpMessages(true);
    // Posts come at about 60, 120, 180, 240 and 300 ms. Each gap is below 150 ms, so the time-out
    // keeps restarting and ends near 450 ms; one counted from the start would end after two posts.
    std::thread poster = PostEvery(5, 60ms);
    const auto start = Clock::now();
    EXPECT_FALSE(never.Lock(150));
    const auto end = Clock::now();
    poster.join();
    EXPECT_EQ(received, std::vector<UINT>(5, WM_APP)) << "every message was dispatched during the wait";
    EXPECT_GE(end - start, 300ms) << "longer than the time-out: the messages kept it waiting";
    EXPECT_GE(end - lastPost.load(), 140ms) << "a full time-out after the last message";
}

TEST_F(Waits, MessageLoopDispatchesInputOnlyWhenAMessageWakesIt) {
    standin::PostInputMessage(child, WM_LBUTTONDOWN, 0, 0);
    EXPECT_EQ(bvWaitWithMessageLoop(&finish, 1, 20, nullptr), bvWaitTimedOut);
    EXPECT_TRUE(received.empty()) << "input does not wake the default wait";
    PostMessageA(window, WM_APP + 1, 0, 0);
    EXPECT_EQ(bvWaitWithMessageLoop(&finish, 1, 1000, nullptr), WAIT_OBJECT_0);
    // Posted messages are retrieved before input, and dispatching this one sets the event, so the
    // click is still queued when the wait ends.
    EXPECT_EQ(received, (std::vector<UINT>{WM_APP + 1}))
        << "the posted message first; the handle is then signalled";

    ResetEvent(finish);
    received.clear();
    // The key press is the new input that wakes the wait; the click left from above is then
    // drained ahead of it.
    standin::PostInputMessage(child, WM_KEYDOWN, 0, 0);
    const DWORD everything = QS_ALLINPUT | QS_ALLPOSTMESSAGE;
    EXPECT_EQ(bvWaitWithMessageLoop(&finish, 1, 20, &everything), bvWaitTimedOut);
    EXPECT_EQ(received, (std::vector<UINT>{WM_LBUTTONDOWN, WM_KEYDOWN}))
        << "woken by new input, all dispatched";
}

TEST_F(Waits, BusyWaitSwallowsWhatTheUserStartsAndShowsTheWaitCursor) {
    SetActiveWindow(window);
    PostMessageA(child, WM_LBUTTONDOWN, 0, 0);
    PostMessageA(window, WM_CLOSE, 0, 0);
    PostMessageA(window, WM_SYSCOMMAND, 0, 0);
    PostMessageA(window, WM_NCLBUTTONDOWN, 0, 0);
    PostMessageA(window, WM_KEYDOWN, 0, 0);
    PostMessageA(window, kLastSwallowedKey, 0, 0);
    PostMessageA(window, kFirstKeptAfterKeys, 0, 0);
    PostThreadMessageA(GetCurrentThreadId(), WM_QUIT, 0, 0);
    PostMessageA(window, WM_APP, 0, 0);
    // Posted last, so everything before it has been handled by the time its dispatch signals the
    // event.
    PostMessageA(window, WM_APP + 1, 0, 0);
    EXPECT_EQ(bvWaitWithBusyCursor(&finish, 1, 1000), WAIT_OBJECT_0);
    EXPECT_EQ(received, (std::vector<UINT>{kFirstKeptAfterKeys, WM_APP, WM_APP + 1}));
    // DefWindowProcA destroys the window on WM_CLOSE, so a surviving window proves the message was
    // never dispatched.
    EXPECT_TRUE(IsWindow(window)) << "WM_CLOSE was swallowed";
    MSG msg;
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) << "WM_QUIT was swallowed";
    const std::vector<HCURSOR> log = standin::CursorLog();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), LoadCursorA(nullptr, IDC_WAIT));
    EXPECT_EQ(log.back(), LoadCursorA(nullptr, IDC_ARROW));
}

TEST_F(Waits, BusyWaitWakesForInputWhileItWaits) {
    SetActiveWindow(window);
    HANDLE second = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE handles[2] = {finish, second};
    std::thread user([this, second] {
        std::this_thread::sleep_for(30ms);
        standin::PostInputMessage(child, WM_LBUTTONDOWN, 0, 0);
        // Signals only after the click has set the cursor. Otherwise the wait could end before
        // handling the click, and the log would lack the wait cursor.
        while (standin::CursorLog().empty())
            std::this_thread::sleep_for(1ms);
        SetEvent(second);
    });
    EXPECT_EQ(bvWaitWithBusyCursor(handles, 2, 5000), WAIT_OBJECT_0 + 1);
    user.join();
    EXPECT_TRUE(received.empty());
    EXPECT_EQ(standin::CursorLog(), WaitThenArrow());
    CloseHandle(second);
}

TEST_F(Waits, BusyWaitLeavesTheCursorAloneForOtherWindows) {
    PostMessageA(window, WM_LBUTTONDOWN, 0, 0); // no window is active
    EXPECT_EQ(bvWaitWithBusyCursor(&finish, 1, 20), bvWaitTimedOut);
    EXPECT_TRUE(received.empty());
    EXPECT_TRUE(standin::CursorLog().empty());

    SetActiveWindow(window);
    // With the window active, a single key press is enough to show the wait cursor. The event
    // stays unset, so the arrow must come from the time-out path.
    standin::PostInputMessage(window, WM_KEYDOWN, 0, 0);
    EXPECT_EQ(bvWaitWithBusyCursor(&finish, 1, 20), bvWaitTimedOut);
    EXPECT_EQ(standin::CursorLog(), WaitThenArrow()) << "the arrow comes back at the time-out";
}

} // namespace
