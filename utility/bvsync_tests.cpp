/*
 * Checks what Lock answers for each kind of lock, when the guard unlocks, and how named and failed
 * objects behave. Most waits use a time-out of 0, so they only ask for the present state. Where
 * ownership matters a second thread is used, since an owner can take its own mutex or critical
 * section again.
 */
#include "utility/bvsync.h"

#include <standin/kernel_objects.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Joins before returning, so the caller's next line runs after the thread has ended.
template <class F> void OnOtherThread(F f) {
    std::thread(f).join();
}

TEST(CriticalSection, LockWaitsForTheOwnerWhateverTheTimeOut) {
    CbvCS section;
    std::atomic<bool> held{false};
    std::thread owner([&] {
        section.Lock(INFINITE);
        held = true;
        std::this_thread::sleep_for(100ms);
        section.Unlock();
    });
    // Without this wait the test could enter the section before the owner does, and nothing would
    // block.
    while (!held)
        std::this_thread::yield();
    const auto start = Clock::now();
    EXPECT_TRUE(section.Lock(0));
    // The owner sleeps for 100 ms after setting held, and part of that may pass before the clock
    // starts, hence the lower bound of 50 ms.
    EXPECT_GE(Clock::now() - start, 50ms);
    EXPECT_TRUE(section.Lock(0)) << "the owner may take it again";
    // Two successful locks need two unlocks before another thread could enter.
    section.Unlock();
    section.Unlock();
    owner.join();
}

// Answers as told and records the calls, so the guard can be tested without a real lock.
class CountingLock : public CbvSyncObject {
public:
    explicit CountingLock(bool answer) : answer(answer) {}
    bool Lock(DWORD timeout) override {
        lastTimeout = timeout;
        return answer;
    }
    void Unlock() override { ++unlocks; }
    const bool answer;
    DWORD lastTimeout = 0;
    int unlocks = 0;
};

TEST(LockGuard, UnlocksOnlyWhatItHolds) {
    for (bool taken : {true, false}) {
        CountingLock lock(taken);
        {
            CbvLockGuard guard(&lock, 1234);
            EXPECT_EQ(lock.lastTimeout, 1234u);
            EXPECT_EQ(lock.unlocks, 0);
        }
        EXPECT_EQ(lock.unlocks, taken ? 1 : 0) << taken;
    }
}

TEST(KernelLocks, LockIsTrueOnlyWhenTheObjectWasSignalled) {
    CbvMutex mutex(nullptr, false);
    EXPECT_TRUE(mutex.Lock(0));
    EXPECT_TRUE(mutex.Lock(0)) << "recursive for its owner";
    // A lock by this thread would succeed again, so only another thread can see the time-out.
    OnOtherThread([&] { EXPECT_FALSE(mutex.Lock(20)) << "timed out"; });
    mutex.Unlock();
    mutex.Unlock();

    OnOtherThread([&] { EXPECT_TRUE(mutex.Lock(0)); });
    EXPECT_FALSE(mutex.Lock(0)) << "abandoned by its owner";
    mutex.Unlock(); // the abandoned wait handed the mutex over all the same
}

TEST(KernelLocks, EventAndSemaphoreFollowTheirArguments) {
    CbvEvent manual(nullptr, true, true);
    // A wait does not clear a manual-reset event, so it succeeds repeatedly until Reset.
    EXPECT_TRUE(manual.Lock(0));
    EXPECT_TRUE(manual.Lock(0));
    manual.Reset();
    EXPECT_FALSE(manual.Lock(0));
    manual.Unlock();
    EXPECT_TRUE(manual.Lock(0));

    CbvEvent automatic(nullptr, false, false);
    EXPECT_FALSE(automatic.Lock(0));
    automatic.Unlock();
    // The successful wait clears an automatic event, so the next one fails.
    EXPECT_TRUE(automatic.Lock(0));
    EXPECT_FALSE(automatic.Lock(0));

    CbvSemaphore semaphore(nullptr, 2, 1); // maximum 2, initially 1
    EXPECT_TRUE(semaphore.Lock(0));
    EXPECT_FALSE(semaphore.Lock(0));
    semaphore.Unlock();
    semaphore.Unlock();
    semaphore.Unlock(); // beyond the maximum: refused
    // The count went from 1 to 0 and then up to its maximum of 2, so exactly two locks succeed
    // before the third fails.
    EXPECT_TRUE(semaphore.Lock(0));
    EXPECT_TRUE(semaphore.Lock(0));
    EXPECT_FALSE(semaphore.Lock(0));
}

TEST(KernelLocks, NamedLocksOpenTheExistingObject) {
    CbvEvent first("Ready", false, true);
    CbvEvent second("Ready", true, false); // opened: its arguments are ignored
    EXPECT_FALSE(second.Lock(0));
    first.Unlock();
    EXPECT_TRUE(second.Lock(0));
    EXPECT_TRUE(second.Lock(0)) << "still manual reset";
}

TEST(KernelLocks, FailedCreationMakesEveryLockFalse) {
    const auto failedLocks = [] {
        // A maximum of 0 is invalid, so no semaphore is created.
        CbvSemaphore semaphore(nullptr, 0, 0);
        EXPECT_FALSE(semaphore.Lock(0));
        // The same null handle now goes through the pumping wait, which must answer false as well.
        semaphore.SetPumpMessages(true);
        EXPECT_FALSE(semaphore.Lock(0));
        // Events and mutexes share one namespace, so while this mutex lives no event can be
        // created under its name.
        CbvMutex mutex("Ready", false);
        CbvEvent event("Ready", true, true);
        EXPECT_FALSE(event.Lock(0)) << "the name belongs to a mutex";
    };
    // The system keeps handles of its own from the first message wait of a thread and the first named
    // object of a process: the handles are counted around a second round.
    failedLocks();
    const size_t handles = standin::OpenKernelHandles();
    failedLocks();
    EXPECT_EQ(standin::OpenKernelHandles(), handles) << "every lock closed its handle";
}

} // namespace
