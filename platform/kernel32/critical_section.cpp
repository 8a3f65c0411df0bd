// Critical sections: recursive locks owned by a thread, kept in the section itself as the system
// keeps them. LockCount is -1 while the section is free, 0 while it is held and 1 while it is held
// and a thread may be waiting for it; only the owner touches RecursionCount.
#include <windows.h>

#include <atomic>

namespace {

constexpr LONG kFree = -1;
constexpr LONG kHeld = 0;
constexpr LONG kWaitedFor = 1;

HANDLE ThisThread() {
    return reinterpret_cast<HANDLE>(static_cast<ULONG_PTR>(GetCurrentThreadId()));
}

// Another thread writes the owner while this one reads it; it reads as this thread only when this
// thread wrote it.
std::atomic_ref<HANDLE> Owner(LPCRITICAL_SECTION cs) {
    return std::atomic_ref<HANDLE>(cs->OwningThread);
}

std::atomic_ref<LONG> Lock(LPCRITICAL_SECTION cs) {
    return std::atomic_ref<LONG>(cs->LockCount);
}

void Own(LPCRITICAL_SECTION cs, HANDLE thread) {
    Owner(cs).store(thread, std::memory_order_relaxed);
    cs->RecursionCount = 1;
}

} // namespace

extern "C" void WINAPI InitializeCriticalSection(LPCRITICAL_SECTION cs) {
    *cs = CRITICAL_SECTION{};
    cs->LockCount = kFree;
}

extern "C" void WINAPI EnterCriticalSection(LPCRITICAL_SECTION cs) {
    const HANDLE thread = ThisThread();
    if (Owner(cs).load(std::memory_order_relaxed) == thread) {
        ++cs->RecursionCount;
        return;
    }
    std::atomic_ref<LONG> lock = Lock(cs);
    LONG seen = kFree;
    if (!lock.compare_exchange_strong(seen, kHeld, std::memory_order_acquire)) {
        // Marked as waited for before each wait, so that the owner's leave wakes a waiter.
        if (seen != kWaitedFor)
            seen = lock.exchange(kWaitedFor, std::memory_order_acquire);
        while (seen != kFree) {
            lock.wait(kWaitedFor, std::memory_order_relaxed);
            seen = lock.exchange(kWaitedFor, std::memory_order_acquire);
        }
    }
    Own(cs, thread);
}

extern "C" BOOL WINAPI TryEnterCriticalSection(LPCRITICAL_SECTION cs) {
    const HANDLE thread = ThisThread();
    if (Owner(cs).load(std::memory_order_relaxed) == thread) {
        ++cs->RecursionCount;
        return TRUE;
    }
    LONG seen = kFree;
    if (!Lock(cs).compare_exchange_strong(seen, kHeld, std::memory_order_acquire))
        return FALSE;
    Own(cs, thread);
    return TRUE;
}

extern "C" void WINAPI LeaveCriticalSection(LPCRITICAL_SECTION cs) {
    if (--cs->RecursionCount > 0)
        return;
    Owner(cs).store(nullptr, std::memory_order_relaxed);
    std::atomic_ref<LONG> lock = Lock(cs);
    if (lock.exchange(kFree, std::memory_order_release) == kWaitedFor)
        lock.notify_one();
}

extern "C" void WINAPI DeleteCriticalSection(LPCRITICAL_SECTION cs) {
    *cs = CRITICAL_SECTION{};
}
