// The user's input as the user stand-in queues it: after posted messages, in the queue's status and
// waking only a wait for input.
#include <standin/user32.h>

#include <gtest/gtest.h>

namespace {

// The tests feed posted messages and input into the calling thread's own queue, through a null
// window, and read it back in three ways: by taking messages, by asking for the status bits and by
// waiting. The two masks differ in the input bits: only the second lets keys and the mouse end a
// wait.
constexpr DWORD messageWakeMask = QS_POSTMESSAGE | QS_TIMER | QS_PAINT | QS_SENDMESSAGE;
constexpr DWORD everythingWakeMask = QS_ALLINPUT | QS_ALLPOSTMESSAGE;

// A failed ASSERT here leaves only this helper; the calling test goes on.
void Post(UINT message, WPARAM wParam = 0) {
    ASSERT_TRUE(PostMessageA(nullptr, message, wParam, 0));
}

// A range of 0 to 0 filters nothing, and WM_NULL means that no message matched.
UINT PeekNext(UINT first = 0, UINT last = 0, UINT remove = PM_REMOVE) {
    MSG msg{};
    return PeekMessageA(&msg, nullptr, first, last, remove) ? msg.message : WM_NULL;
}

TEST(MessageQueue, PostedMessagesComeBeforeInputAndQuitComesLast) {
    PostQuitMessage(3);
    ASSERT_TRUE(standin::PostInputMessage(nullptr, WM_KEYDOWN, 'A', 0));
    Post(WM_USER);
    MSG msg;
    ASSERT_EQ(GetMessageA(&msg, nullptr, 0, 0), TRUE);
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER));
    ASSERT_EQ(GetMessageA(&msg, nullptr, 0, 0), TRUE);
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_KEYDOWN));
    // GetMessage answers FALSE for WM_QUIT but still fills in the message.
    EXPECT_EQ(GetMessageA(&msg, nullptr, 0, 0), FALSE);
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
}

TEST(MessageQueue, StatusTellsWhatIsQueuedAndWhatIsNew) {
    Post(WM_USER);
    ASSERT_TRUE(standin::PostInputMessage(nullptr, WM_LBUTTONDOWN, 0, 0));
    const DWORD both = QS_POSTMESSAGE | QS_MOUSEBUTTON;
    // The low word holds what arrived since the last call, the high word what is still queued, so
    // reading the status changes the next answer.
    EXPECT_EQ(GetQueueStatus(QS_ALLINPUT), static_cast<DWORD>(MAKELONG(both, both)));
    EXPECT_EQ(GetQueueStatus(QS_ALLINPUT), static_cast<DWORD>(MAKELONG(0, both))) << "no longer new";
    PeekNext();
    EXPECT_EQ(GetQueueStatus(QS_ALLINPUT), static_cast<DWORD>(MAKELONG(0, QS_MOUSEBUTTON)));
    EXPECT_EQ(GetQueueStatus(QS_KEY), 0u);
}

TEST(MessageQueue, InputWakesOnlyAWaitForInput) {
    ASSERT_TRUE(standin::PostInputMessage(nullptr, WM_MOUSEMOVE, 0, 0));
    ASSERT_TRUE(standin::PostInputMessage(nullptr, WM_KEYDOWN, 0, 0));
    // With a timeout of 0 the wait only polls.
    EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, 0, messageWakeMask),
              static_cast<DWORD>(WAIT_TIMEOUT));
    EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, 0, everythingWakeMask), WAIT_OBJECT_0);
    EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, 0, QS_KEY), WAIT_OBJECT_0);
    Post(WM_USER);
    EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, 0, messageWakeMask), WAIT_OBJECT_0);
}

} // namespace
