// The message queue of a thread: posted and thread messages, the quit request, its status and the
// waits for messages and objects together.
#include <conformance.h>

#include <chrono>
#include <thread>

namespace {

using namespace std::chrono_literals;

// Leaves out QS_ALLPOSTMESSAGE, which stays set after a filtered look and would wake waits that
// are expected to time out.
constexpr DWORD messageWakeMask = QS_POSTMESSAGE | QS_TIMER | QS_PAINT | QS_SENDMESSAGE;

// With a null window the message goes to the calling thread's own queue. A failed ASSERT_TRUE
// leaves only this helper, and the test goes on.
void Post(UINT message, WPARAM wParam = 0) {
    ASSERT_TRUE(PostMessageA(nullptr, message, wParam, 0));
}

// Answers WM_NULL when nothing matches, so a posted WM_NULL could not be told from an empty queue.
// A first and last of 0 mean no filter.
UINT PeekNext(UINT first = 0, UINT last = 0, UINT remove = PM_REMOVE) {
    MSG msg{};
    return PeekMessageA(&msg, nullptr, first, last, remove) ? msg.message : WM_NULL;
}

TEST(MessageQueue, PeekTakesMessagesInOrderWithinTheFilter) {
    Post(WM_USER + 1);
    Post(WM_USER + 2);
    Post(WM_USER + 3);
    EXPECT_EQ(PeekNext(0, 0, PM_NOREMOVE), WM_USER + 1u);
    EXPECT_EQ(PeekNext(0, 0, PM_NOREMOVE), WM_USER + 1u) << "PM_NOREMOVE leaves the message";
    // Takes the second message from the middle of the queue; the first stays ahead of the third,
    // as the unfiltered looks below show.
    EXPECT_EQ(PeekNext(WM_USER + 2, WM_USER + 3), WM_USER + 2u);
    EXPECT_EQ(PeekNext(WM_USER + 2, WM_USER + 2), static_cast<UINT>(WM_NULL));
    EXPECT_EQ(PeekNext(), WM_USER + 1u);
    EXPECT_EQ(PeekNext(), WM_USER + 3u);
    EXPECT_EQ(PeekNext(), static_cast<UINT>(WM_NULL));
}

TEST(MessageQueue, QuitComesAfterThePostedMessages) {
    // Requested before the post yet delivered after it: the quit request is a mark on the queue,
    // turned into WM_QUIT only once no posted message is left.
    PostQuitMessage(3);
    Post(WM_USER);
    MSG msg;
    ASSERT_EQ(GetMessageA(&msg, nullptr, 0, 0), TRUE);
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER));
    EXPECT_EQ(GetMessageA(&msg, nullptr, 0, 0), FALSE);
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(msg.wParam, 3u);
    EXPECT_EQ(PeekNext(), static_cast<UINT>(WM_NULL)) << "the quit request was taken";
}

TEST(MessageQueue, StatusTellsWhatIsPostedAndWhatIsNew) {
    Post(WM_USER);
    // The high word tells what is in the queue, the low word what has arrived since the last look.
    // MAKELONG takes the low word first, and the call itself clears the low word's news, hence the
    // 0 in the next check.
    EXPECT_EQ(GetQueueStatus(QS_ALLINPUT), static_cast<DWORD>(MAKELONG(QS_POSTMESSAGE, QS_POSTMESSAGE)));
    EXPECT_EQ(GetQueueStatus(QS_ALLINPUT), static_cast<DWORD>(MAKELONG(0, QS_POSTMESSAGE)))
        << "no longer new";
    PeekNext();
    EXPECT_EQ(GetQueueStatus(QS_ALLINPUT), 0u);
}

TEST(MessageQueue, ThreadMessagesReachTheQueueOfAnotherThread) {
    const DWORD self = GetCurrentThreadId();
    PeekNext(0, 0, PM_NOREMOVE); // this thread's queue exists from its first queue call
    std::thread poster([self] {
        // The delay lets the main thread reach GetMessageA first, so that the post normally has to
        // wake a blocked wait.
        std::this_thread::sleep_for(30ms);
        EXPECT_TRUE(PostThreadMessageA(self, WM_USER + 7, 42, 0));
    });
    MSG msg;
    ASSERT_EQ(GetMessageA(&msg, nullptr, 0, 0), TRUE);
    poster.join();
    EXPECT_EQ(msg.message, WM_USER + 7u);
    EXPECT_EQ(msg.wParam, 42u);
    EXPECT_EQ(msg.hwnd, nullptr);
}

TEST(MessageQueue, AnEndedThreadHasNoQueue) {
    DWORD ended = 0;
    // The comma runs both steps: the id is stored, then the look creates the queue. Without that
    // look the post could fail merely because there never was a queue. The join makes sure the
    // thread has ended before the post.
    std::thread([&ended] { ended = GetCurrentThreadId(), PeekNext(0, 0, PM_NOREMOVE); }).join();
    EXPECT_FALSE(PostThreadMessageA(ended, WM_USER, 0, 0)) << "the queue ended with its thread";
    SKIP_WHERE_WINE_DIFFERS("it answers ERROR_INVALID_PARAMETER for a thread that has ended");
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_THREAD_ID));
}

// QS_POSTMESSAGE goes with any look at the queue, QS_ALLPOSTMESSAGE only with a look without a filter.
TEST(MessageQueue, WaitWakesOnlyForMessagesNotSeenYet) {
    Post(WM_USER);
    // The filter does not match the posted WM_USER, yet the look is enough to make QS_POSTMESSAGE
    // old, so the wait of 0 ms times out.
    PeekNext(WM_USER + 1, WM_USER + 1, PM_NOREMOVE);
    EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, 0, messageWakeMask),
              static_cast<DWORD>(WAIT_TIMEOUT));
    EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, 0, QS_ALLPOSTMESSAGE), WAIT_OBJECT_0)
        << "a filtered look leaves QS_ALLPOSTMESSAGE";
    PeekNext(0, 0, PM_NOREMOVE);
    EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, 0, QS_ALLPOSTMESSAGE),
              static_cast<DWORD>(WAIT_TIMEOUT));
    EXPECT_EQ(PeekNext(), static_cast<UINT>(WM_USER)) << "the message is still there";
}

TEST(MessageQueue, WaitAnswersASignalledHandleBeforeTheQueue) {
    HANDLE events[2] = {CreateEventA(nullptr, TRUE, FALSE, nullptr),
                        CreateEventA(nullptr, TRUE, TRUE, nullptr)};
    Post(WM_USER);
    // The events are manual-reset, so this wait leaves events[1] signalled, and it must be reset
    // before the queue can answer. The queue's index is the number of handles: 2 here, after 0 and
    // 1 for the events.
    EXPECT_EQ(MsgWaitForMultipleObjects(2, events, FALSE, 0, messageWakeMask), WAIT_OBJECT_0 + 1);
    ResetEvent(events[1]);
    EXPECT_EQ(MsgWaitForMultipleObjects(2, events, FALSE, 0, messageWakeMask), WAIT_OBJECT_0 + 2);
    PeekNext();
    EXPECT_EQ(MsgWaitForMultipleObjects(2, events, FALSE, 20, messageWakeMask),
              static_cast<DWORD>(WAIT_TIMEOUT));
    for (HANDLE event : events)
        CloseHandle(event);
}

TEST(MessageQueue, WaitIsWokenByAMessageFromAnotherThread) {
    HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    const DWORD self = GetCurrentThreadId();
    // Creates the queue before the poster starts; a post to a thread without one fails, and the
    // wait below would run its full 5 seconds.
    PeekNext(0, 0, PM_NOREMOVE);
    std::thread poster([self] {
        std::this_thread::sleep_for(30ms);
        PostThreadMessageA(self, WM_USER, 0, 0);
    });
    // One handle, so index 1 is the queue; the event is never signalled.
    EXPECT_EQ(MsgWaitForMultipleObjects(1, &event, FALSE, 5000, messageWakeMask), WAIT_OBJECT_0 + 1);
    poster.join();
    CloseHandle(event);
}

} // namespace
