// Waiting for kernel objects, alone or together with a wake condition of the caller (the message
// queue's, for MsgWaitForMultipleObjects).
#include "kernel_objects.h"

#include <standin/kernel_objects.h>

#include <chrono>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The objects of the handles, or an empty list after setting the error of a bad call.
std::vector<std::shared_ptr<kernel::Waitable>> WaitablesOf(DWORD count, const HANDLE* handles, BOOL waitAll) {
    std::vector<std::shared_ptr<kernel::Waitable>> objects;
    for (DWORD i = 0; i < count; ++i) {
        std::shared_ptr<kernel::Object> found = kernel::Find(handles[i]);
        std::shared_ptr<kernel::Waitable> object = std::dynamic_pointer_cast<kernel::Waitable>(found);
        if (!object) {
            // A handle of an object that cannot be waited for lacks the right to wait.
            SetLastError(found ? ERROR_ACCESS_DENIED : ERROR_INVALID_HANDLE);
            return {};
        }
        for (const auto& earlier : objects)
            if (waitAll && earlier == object) {
                SetLastError(ERROR_INVALID_PARAMETER);
                return {};
            }
        objects.push_back(std::move(object));
    }
    return objects;
}

// The result for the objects as they are now, taking the objects it reports; WAIT_TIMEOUT when the wait
// is not satisfied. With any object wanted, the wake condition is one more choice after the objects
// (WAIT_OBJECT_0 + count); with every object wanted, it must hold as well.
DWORD TryToTake(const std::vector<std::shared_ptr<kernel::Waitable>>& objects, BOOL waitAll,
                const std::function<bool()>& wake, DWORD thread) {
    const DWORD count = static_cast<DWORD>(objects.size());
    if (!waitAll) {
        for (DWORD i = 0; i < count; ++i)
            if (objects[i]->IsSignalledFor(thread))
                return (objects[i]->Acquire(thread) ? WAIT_ABANDONED_0 : WAIT_OBJECT_0) + i;
        return wake && wake() ? WAIT_OBJECT_0 + count : WAIT_TIMEOUT;
    }
    for (const auto& object : objects)
        if (!object->IsSignalledFor(thread))
            return WAIT_TIMEOUT;
    if (wake && !wake())
        return WAIT_TIMEOUT;
    DWORD result = WAIT_OBJECT_0;
    for (DWORD i = 0; i < count; ++i)
        if (objects[i]->Acquire(thread) && result == WAIT_OBJECT_0)
            result = WAIT_ABANDONED_0 + i;
    return result;
}

} // namespace

namespace standin {

DWORD WaitForObjectsOrWake(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds,
                           const std::function<bool()>& wake) {
    if (count > MAXIMUM_WAIT_OBJECTS || (count == 0 && !wake) || (count > 0 && !handles)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return WAIT_FAILED;
    }
    const DWORD thread = GetCurrentThreadId();
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(milliseconds);
    std::unique_lock lock(kernel::Lock());
    const auto objects = WaitablesOf(count, handles, waitAll);
    if (objects.size() != count)
        return WAIT_FAILED;
    for (;;) {
        const DWORD result = TryToTake(objects, waitAll, wake, thread);
        if (result != WAIT_TIMEOUT)
            return result;
        if (milliseconds == INFINITE)
            kernel::Changed().wait(lock);
        else if (kernel::Changed().wait_until(lock, deadline) == std::cv_status::timeout)
            return TryToTake(objects, waitAll, wake, thread);
    }
}

void WakeWaiters() {
    std::lock_guard guard(kernel::Lock());
    kernel::NotifyChange();
}

} // namespace standin

extern "C" DWORD WINAPI WaitForMultipleObjects(DWORD nCount, const HANDLE* lpHandles, BOOL bWaitAll,
                                               DWORD dwMilliseconds) {
    return standin::WaitForObjectsOrWake(nCount, lpHandles, bWaitAll, dwMilliseconds, nullptr);
}

extern "C" DWORD WINAPI WaitForSingleObject(HANDLE hHandle, DWORD dwMilliseconds) {
    return WaitForMultipleObjects(1, &hHandle, FALSE, dwMilliseconds);
}
