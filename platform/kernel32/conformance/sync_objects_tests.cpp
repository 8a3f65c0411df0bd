// Critical sections, mutexes, events and semaphores, their names and handles, and the waits for them.
#include <conformance.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Runs f on a thread of its own and waits for it to end.
template <class F> void OnOtherThread(F f) {
    // The join comes before the return, so f may capture the caller's locals by reference, and the
    // thread has ended by the time the next statement runs.
    std::thread(f).join();
}

TEST(CriticalSection, IsRecursiveForItsOwnerAndExcludesOthersUntilItsLastLeave) {
    CRITICAL_SECTION cs;
    InitializeCriticalSection(&cs);
    EnterCriticalSection(&cs);
    EXPECT_TRUE(TryEnterCriticalSection(&cs)) << "its owner enters again";
    // The attempt must come from another thread: the same call here would succeed as one more
    // recursive entry.
    OnOtherThread([&] { EXPECT_FALSE(TryEnterCriticalSection(&cs)); });
    LeaveCriticalSection(&cs);
    OnOtherThread([&] { EXPECT_FALSE(TryEnterCriticalSection(&cs)) << "entered twice, left once"; });
    LeaveCriticalSection(&cs);
    OnOtherThread([&] {
        ASSERT_TRUE(TryEnterCriticalSection(&cs));
        LeaveCriticalSection(&cs);
    });
    EXPECT_TRUE(TryEnterCriticalSection(&cs));
    LeaveCriticalSection(&cs);
    DeleteCriticalSection(&cs);
}

// Threads that wait at a held section go in one at a time once it is left, each woken in turn.
TEST(CriticalSection, WaitersGoInOneAtATimeWhenTheOwnerLeaves) {
    CRITICAL_SECTION cs;
    InitializeCriticalSection(&cs);
    EnterCriticalSection(&cs);
    constexpr int kThreads = 4, kRounds = 2000;
    std::atomic<int> inside{0}, mostInside{0};
    int counted = 0; // written only inside the section
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&] {
            for (int round = 0; round < kRounds; ++round) {
                EnterCriticalSection(&cs);
                const int now = ++inside;
                // A load followed by a store is not one atomic step; it suffices because a single
                // thread at a time runs here as long as the section excludes.
                mostInside = std::max(mostInside.load(), now);
                // A plain increment: if two threads overlapped here, updates could be lost and the
                // total could fall short of 4 * 2000 = 8000.
                ++counted;
                --inside;
                LeaveCriticalSection(&cs);
            }
        });
    // Gives the threads time to reach the section and block, so that the leave below has waiters
    // to wake.
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(counted, 0) << "no thread went in while the section was held";
    LeaveCriticalSection(&cs);
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(counted, kThreads * kRounds);
    EXPECT_EQ(mostInside, 1);
    DeleteCriticalSection(&cs);
}

TEST(Mutex, IsRecursiveForItsOwnerAndExcludesOthers) {
    HANDLE mutex = CreateMutexA(nullptr, TRUE, nullptr);
    ASSERT_NE(mutex, nullptr);
    EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0);
    OnOtherThread([&] {
        EXPECT_EQ(WaitForSingleObject(mutex, 0), static_cast<DWORD>(WAIT_TIMEOUT));
        EXPECT_FALSE(ReleaseMutex(mutex));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_OWNER));
    });
    EXPECT_TRUE(ReleaseMutex(mutex));
    OnOtherThread([&] { EXPECT_EQ(WaitForSingleObject(mutex, 0), static_cast<DWORD>(WAIT_TIMEOUT)); });
    EXPECT_TRUE(ReleaseMutex(mutex));
    EXPECT_FALSE(ReleaseMutex(mutex)) << "released more often than taken";
    OnOtherThread([&] {
        EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0);
        EXPECT_TRUE(ReleaseMutex(mutex));
    });
    CloseHandle(mutex);
}

TEST(Mutex, IsAbandonedWhenItsOwnerEnds) {
    HANDLE mutex = CreateMutexA(nullptr, FALSE, nullptr);
    // The thread ends while it still owns the mutex; the join guarantees that end before the next
    // wait.
    OnOtherThread([&] { EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0); });
    // WAIT_ABANDONED grants the mutex as WAIT_OBJECT_0 does, so a release is due for it as well.
    EXPECT_EQ(WaitForSingleObject(mutex, 0), static_cast<DWORD>(WAIT_ABANDONED));
    EXPECT_TRUE(ReleaseMutex(mutex)) << "the waiter that saw it abandoned owns it";
    EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_OBJECT_0) << "abandoned only once";
    CloseHandle(mutex);
}

TEST(Mutex, WaiterIsWokenWhenTheOwnerReleases) {
    HANDLE mutex = CreateMutexA(nullptr, TRUE, nullptr);
    // 0xDEAD is none of the results a wait gives, so it marks the wait as still running.
    std::atomic<DWORD> result{0xDEAD};
    std::thread waiter([&] {
        // The five second limit lets a lost wake-up end as WAIT_TIMEOUT and a failed expectation
        // instead of a hang.
        result = WaitForSingleObject(mutex, 5000);
        ReleaseMutex(mutex);
    });
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(result, 0xDEADu);
    ReleaseMutex(mutex);
    waiter.join();
    EXPECT_EQ(result, WAIT_OBJECT_0);
    CloseHandle(mutex);
}

TEST(Event, AutoResetLetsOneWaitThrough) {
    HANDLE event = CreateEventA(nullptr, FALSE, TRUE, nullptr);
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(event, 0), static_cast<DWORD>(WAIT_TIMEOUT));
    SetEvent(event);
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
    CloseHandle(event);
}

TEST(Event, ManualResetStaysSignalledUntilReset) {
    HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    EXPECT_EQ(WaitForSingleObject(event, 0), static_cast<DWORD>(WAIT_TIMEOUT));
    SetEvent(event);
    // A wait that succeeds on a manual-reset event leaves it signalled, hence two passes in a row
    // after one SetEvent.
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
    ResetEvent(event);
    EXPECT_EQ(WaitForSingleObject(event, 0), static_cast<DWORD>(WAIT_TIMEOUT));
    CloseHandle(event);
}

TEST(Semaphore, CountsDownToZeroAndUpToItsMaximum) {
    HANDLE semaphore = CreateSemaphoreA(nullptr, 1, 2, nullptr);
    EXPECT_EQ(WaitForSingleObject(semaphore, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(semaphore, 0), static_cast<DWORD>(WAIT_TIMEOUT));
    LONG previous = -1;
    // 0 + 2 reaches the maximum exactly; previous receives the count before the release.
    EXPECT_TRUE(ReleaseSemaphore(semaphore, 2, &previous));
    EXPECT_EQ(previous, 0);
    // 2 + 1 would pass the maximum of 2, so the release is refused whole and the count stays at 2.
    EXPECT_FALSE(ReleaseSemaphore(semaphore, 1, &previous));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_TOO_MANY_POSTS));
    EXPECT_EQ(previous, 0) << "unchanged by a failed release";
    EXPECT_EQ(WaitForSingleObject(semaphore, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(semaphore, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(semaphore, 0), static_cast<DWORD>(WAIT_TIMEOUT));
    CloseHandle(semaphore);
}

TEST(Semaphore, RefusesCountsOutsideItsRange) {
    const LONG cases[][2] = {{0, 0}, {2, 1}, {-1, 1}};
    for (const auto& [initial, maximum] : cases) {
        // Cleared so that the error checked below must come from this creation and not from an
        // earlier call.
        SetLastError(0);
        EXPECT_EQ(CreateSemaphoreA(nullptr, initial, maximum, nullptr), nullptr) << initial << "/" << maximum;
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    }
}

TEST(NamedObjects, AnExistingNameIsOpenedAndItsArgumentsIgnored) {
    HANDLE first = CreateEventA(nullptr, TRUE, FALSE, "Local\\Ready");
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
    // Asks for the opposite of the first creation, auto-reset and signalled; the checks below show
    // that neither took effect.
    HANDLE second = CreateEventA(nullptr, FALSE, TRUE, "Local\\Ready");
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(WaitForSingleObject(second, 0), static_cast<DWORD>(WAIT_TIMEOUT)) << "initial state ignored";
    SetEvent(second);
    EXPECT_EQ(WaitForSingleObject(first, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(first, 0), WAIT_OBJECT_0) << "still the manual-reset event";

    // Names are shared by the kinds of objects, so a mutex cannot take a name an event holds.
    EXPECT_EQ(CreateMutexA(nullptr, FALSE, "Local\\Ready"), nullptr) << "the name belongs to an event";
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));

    CloseHandle(first);
    // The name lives as long as a handle to the event is open, so both must be closed before the
    // creation below can make a new event.
    CloseHandle(second);
    HANDLE fresh = CreateEventA(nullptr, TRUE, TRUE, "Local\\Ready");
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS)) << "the name went with its last handle";
    EXPECT_EQ(WaitForSingleObject(fresh, 0), WAIT_OBJECT_0);
    CloseHandle(fresh);
}

TEST(NamedObjects, OpenedMutexKeepsItsOwner) {
    HANDLE owned = CreateMutexA(nullptr, TRUE, "Lock");
    OnOtherThread([] {
        // The request for initial ownership applies to a new mutex and is ignored when one is
        // opened. The handle is closed without a release, as this thread never owned the mutex.
        HANDLE opened = CreateMutexA(nullptr, TRUE, "Lock");
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
        EXPECT_EQ(WaitForSingleObject(opened, 0), static_cast<DWORD>(WAIT_TIMEOUT));
        CloseHandle(opened);
    });
    ReleaseMutex(owned);
    CloseHandle(owned);
}

TEST(Handles, CloseHandleRefusesWhatIsNoHandle) {
    HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    EXPECT_TRUE(CloseHandle(event));
    SetLastError(0);
    EXPECT_FALSE(CloseHandle(nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    // INVALID_HANDLE_VALUE has the same value as GetCurrentProcess returns, and closing that
    // pseudo handle succeeds without effect.
    EXPECT_TRUE(CloseHandle(INVALID_HANDLE_VALUE)) << "the current process's pseudo handle";
}

TEST(Waits, AnyAnswersTheFirstSignalledHandle) {
    // Manual-reset events, so that the waits below do not change them; the first is not signalled,
    // the other two are.
    HANDLE events[3] = {CreateEventA(nullptr, TRUE, FALSE, nullptr),
                        CreateEventA(nullptr, TRUE, TRUE, nullptr),
                        CreateEventA(nullptr, TRUE, TRUE, nullptr)};
    EXPECT_EQ(WaitForMultipleObjects(3, events, FALSE, 0), WAIT_OBJECT_0 + 1);
    ResetEvent(events[1]);
    EXPECT_EQ(WaitForMultipleObjects(3, events, FALSE, 0), WAIT_OBJECT_0 + 2);
    ResetEvent(events[2]);
    EXPECT_EQ(WaitForMultipleObjects(3, events, FALSE, 0), static_cast<DWORD>(WAIT_TIMEOUT));
    for (HANDLE event : events)
        CloseHandle(event);
}

TEST(Waits, AllTakesEveryObjectAtOnceOrNone) {
    HANDLE semaphore = CreateSemaphoreA(nullptr, 1, 1, nullptr);
    HANDLE event = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    HANDLE both[2] = {semaphore, event};
    // The semaphore is ready but the event is not. A wait that took the objects one by one would
    // have lowered the count to 0 before it timed out.
    EXPECT_EQ(WaitForMultipleObjects(2, both, TRUE, 0), static_cast<DWORD>(WAIT_TIMEOUT));
    EXPECT_EQ(WaitForSingleObject(semaphore, 0), WAIT_OBJECT_0) << "the semaphore was not taken";
    // Gives back the count that the check above took, so that only the event is missing for the
    // next wait.
    ReleaseSemaphore(semaphore, 1, nullptr);
    std::thread setter([&] {
        std::this_thread::sleep_for(30ms);
        SetEvent(event);
    });
    EXPECT_EQ(WaitForMultipleObjects(2, both, TRUE, 5000), WAIT_OBJECT_0);
    setter.join();
    // The successful wait consumed both: the semaphore's one count and the auto-reset event's
    // signal.
    EXPECT_EQ(WaitForSingleObject(semaphore, 0), static_cast<DWORD>(WAIT_TIMEOUT));
    EXPECT_EQ(WaitForSingleObject(event, 0), static_cast<DWORD>(WAIT_TIMEOUT));
    CloseHandle(semaphore);
    CloseHandle(event);
}

TEST(Waits, AllRefusesAHandleTwice) {
    SKIP_WHERE_WINE_DIFFERS("a wait for all takes the same handle twice");
    HANDLE event = CreateEventA(nullptr, TRUE, TRUE, nullptr);
    HANDLE twice[2] = {event, event};
    EXPECT_EQ(WaitForMultipleObjects(2, twice, TRUE, 0), WAIT_FAILED);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    CloseHandle(event);
}

TEST(Waits, TimeOutAfterTheirTime) {
    HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(WaitForSingleObject(event, 100), static_cast<DWORD>(WAIT_TIMEOUT));
    const auto waited = std::chrono::steady_clock::now() - start;
    // A little under the 100 ms asked for allows for clock granularity; the upper bound is wide,
    // for a busy machine.
    EXPECT_GE(waited, 95ms);
    EXPECT_LT(waited, 2s);
    CloseHandle(event);
}

TEST(Waits, RefuseBadArguments) {
    HANDLE event = CreateEventA(nullptr, TRUE, TRUE, nullptr);
    HANDLE mapping = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 16, nullptr);
    // One more than the limit, so that the case with MAXIMUM_WAIT_OBJECTS + 1 handles stays inside
    // the array.
    HANDLE handles[MAXIMUM_WAIT_OBJECTS + 1];
    // The signalled event fills the slots, so a call that wrongly accepted its arguments would
    // return WAIT_OBJECT_0 at once rather than WAIT_FAILED.
    std::fill(std::begin(handles), std::end(handles), event);
    struct Case {
        DWORD count;
        HANDLE handle;
        DWORD error;
    } cases[] = {{0, event, ERROR_INVALID_PARAMETER},
                 {MAXIMUM_WAIT_OBJECTS + 1, event, ERROR_INVALID_PARAMETER},
                 {1, nullptr, ERROR_INVALID_HANDLE},
                 {1, mapping, ERROR_ACCESS_DENIED}}; // a mapping cannot be waited for
    for (const Case& c : cases) {
        handles[0] = c.handle;
        EXPECT_EQ(WaitForMultipleObjects(c.count, handles, FALSE, 0), WAIT_FAILED) << c.count;
        EXPECT_EQ(GetLastError(), c.error) << c.count;
    }
    CloseHandle(event);
    CloseHandle(mapping);
}

} // namespace
