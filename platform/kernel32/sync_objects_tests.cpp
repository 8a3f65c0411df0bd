// The kernel objects' test interface: the count of open handles and the wait with a wake condition.
#include <standin/kernel_objects.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using namespace std::chrono_literals;

// Handles are never reused, so a closed one stays invalid.
TEST(Handles, AClosedHandleStaysInvalidAndIsNoLongerCounted) {
    HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    // Counted after the creation, so handles left open elsewhere do not disturb the comparison.
    const size_t open = standin::OpenKernelHandles();
    EXPECT_TRUE(CloseHandle(event));
    EXPECT_EQ(standin::OpenKernelHandles(), open - 1);
    SetLastError(0);
    EXPECT_FALSE(CloseHandle(event));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_EQ(standin::OpenKernelHandles(), open - 1) << "a refused close counts nothing";
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_FAILED);
    EXPECT_FALSE(SetEvent(event));
}

TEST(Waits, WakeConditionIsOneMoreChoiceAfterTheObjects) {
    HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    std::atomic<bool> wake{false};
    auto condition = [&] { return wake.load(); };
    // Neither the event nor the condition holds, and a timeout of 0 ends the wait after testing
    // them.
    EXPECT_EQ(standin::WaitForObjectsOrWake(1, &event, FALSE, 0, condition),
              static_cast<DWORD>(WAIT_TIMEOUT));
    // The flag is set before WakeWaiters takes the kernel lock, so the waiter either sees it when
    // testing or is already asleep when the notification comes.
    std::thread waker([&] {
        std::this_thread::sleep_for(30ms);
        wake = true;
        standin::WakeWaiters();
    });
    EXPECT_EQ(standin::WaitForObjectsOrWake(1, &event, FALSE, 5000, condition), WAIT_OBJECT_0 + 1);
    waker.join();
    SetEvent(event);
    // Both choices hold now; the objects are tested first, so the event's index wins over the wake
    // condition's.
    EXPECT_EQ(standin::WaitForObjectsOrWake(1, &event, FALSE, 0, condition), WAIT_OBJECT_0);
    // With no objects, the wake condition itself has index 0.
    EXPECT_EQ(standin::WaitForObjectsOrWake(0, nullptr, FALSE, 0, condition), WAIT_OBJECT_0);
    CloseHandle(event);
}

} // namespace
