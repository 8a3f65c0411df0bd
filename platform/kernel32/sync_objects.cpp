// Mutexes (recursive, owned by a thread, abandoned when the owner ends), events (manual or automatic
// reset) and semaphores.
#include "kernel_objects.h"

#include <vector>

namespace {

// While the mutex is free, owner is 0; while it is held, recursion counts how often the owner has
// taken it. The methods take no lock themselves, so calls on a mutex that other threads can reach
// belong under the kernel lock.
class Mutex : public kernel::Waitable, public std::enable_shared_from_this<Mutex> {
public:
    // The owner passes its own mutex again at once, so a second wait by the same thread does not
    // block on itself.
    bool IsSignalledFor(DWORD thread) const override { return owner == 0 || owner == thread; }
    bool Acquire(DWORD thread) override;
    bool Release(DWORD thread);
    // The owning thread ended without releasing the mutex.
    void Abandon() {
        owner = 0;
        recursion = 0;
        // Stays set until the next Acquire, which reports it once and clears it.
        abandoned = true;
    }
    bool IsOwnedBy(DWORD thread) const { return owner == thread; }

private:
    DWORD owner = 0;
    LONG recursion = 0;
    bool abandoned = false;
};

// The mutexes a thread has owned; those it still owns when it ends become abandoned.
class OwnedMutexes {
public:
    // Called for a mutex the thread has just come to own; forgets the mutexes it no longer owns.
    void Add(std::weak_ptr<Mutex> mutex, DWORD thread) {
        std::erase_if(owned, [thread](const std::weak_ptr<Mutex>& entry) {
            std::shared_ptr<Mutex> owned = entry.lock();
            return !owned || !owned->IsOwnedBy(thread);
        });
        owned.push_back(std::move(mutex));
    }
    ~OwnedMutexes() {
        // Runs on the ending thread itself, so the current id is the one its mutexes carry as
        // owner.
        const DWORD thread = GetCurrentThreadId();
        std::lock_guard guard(kernel::Lock());
        // An entry may have expired, been released or gone to another thread since it was added,
        // so ownership is tested again before abandoning.
        for (const std::weak_ptr<Mutex>& entry : owned)
            if (std::shared_ptr<Mutex> mutex = entry.lock(); mutex && mutex->IsOwnedBy(thread))
                mutex->Abandon();
        // Waiters sleep until told of a change; without this they would not notice that an
        // abandoned mutex is free.
        kernel::NotifyChange();
    }

private:
    // Weak, so that the list by itself keeps no mutex alive.
    std::vector<std::weak_ptr<Mutex>> owned;
};

// Acquire adds to the calling thread's list, so the id passed to it must be that thread's own.
thread_local OwnedMutexes ownedByThisThread;

// Call only once IsSignalledFor holds for the thread. True means the last owner ended while
// holding the mutex, which a wait reports as WAIT_ABANDONED_0 plus the index; the caller owns the
// mutex either way.
bool Mutex::Acquire(DWORD thread) {
    if (owner == thread) {
        ++recursion;
        return false;
    }
    owner = thread;
    recursion = 1;
    ownedByThisThread.Add(weak_from_this(), thread);
    const bool wasAbandoned = abandoned;
    abandoned = false;
    return wasAbandoned;
}

bool Mutex::Release(DWORD thread) {
    if (owner != thread)
        return false;
    // Each Acquire needs its own Release: after three, recursion goes 3, 2, 1, 0, and the mutex is
    // free only at 0.
    if (--recursion == 0)
        owner = 0;
    return true;
}

class Event : public kernel::Waitable {
public:
    Event(bool manualReset, bool signalled) : manualReset(manualReset), signalled(signalled) {}
    bool IsSignalledFor(DWORD) const override { return signalled; }
    bool Acquire(DWORD) override {
        // With automatic reset, the wait that takes the event clears it, so one Set lets one wait
        // through. A manual event stays signalled until Set(false).
        if (!manualReset)
            signalled = false;
        return false;
    }
    void Set(bool state) { signalled = state; }

private:
    const bool manualReset;
    bool signalled;
};

class Semaphore : public kernel::Waitable {
public:
    Semaphore(LONG count, LONG maximum) : count(count), maximum(maximum) {}
    bool IsSignalledFor(DWORD) const override { return count > 0; }
    // A wait tests IsSignalledFor under the same lock first, so the count does not fall below 0.
    bool Acquire(DWORD) override {
        --count;
        return false;
    }
    // Adds to the count unless that would pass the maximum; answers the count before.
    bool Release(LONG amount, LONG& previous) {
        // Compared by subtraction because count + amount could overflow a LONG. With maximum 5 and
        // count 3, an amount of 3 exceeds 2 and is refused, leaving the count as it was.
        if (amount > maximum - count)
            return false;
        previous = count;
        count += amount;
        return true;
    }

private:
    LONG count;
    const LONG maximum;
};

// Runs change on the object of the handle under the kernel lock; fails with ERROR_INVALID_HANDLE for a
// handle that is not an object of type T.
template <class T, class Change> BOOL ChangeObject(HANDLE handle, Change change) {
    std::lock_guard guard(kernel::Lock());
    std::shared_ptr<T> object = kernel::FindAs<T>(handle);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // A change that refuses sets its own error, and no waiter is woken since nothing changed.
    if (!change(*object))
        return FALSE;
    kernel::NotifyChange();
    return TRUE;
}

} // namespace

extern "C" HANDLE WINAPI CreateMutexA(LPSECURITY_ATTRIBUTES, BOOL bInitialOwner, LPCSTR lpName) {
    return kernel::CreateOrOpen<Mutex>(lpName, [&] {
        auto mutex = std::make_shared<Mutex>();
        // Recursion starts at 1 here, so the creating thread owes one ReleaseMutex.
        if (bInitialOwner)
            mutex->Acquire(GetCurrentThreadId());
        return mutex;
    });
}

extern "C" BOOL WINAPI ReleaseMutex(HANDLE hMutex) {
    return ChangeObject<Mutex>(hMutex, [](Mutex& mutex) {
        if (mutex.Release(GetCurrentThreadId()))
            return true;
        SetLastError(ERROR_NOT_OWNER);
        return false;
    });
}

extern "C" HANDLE WINAPI CreateEventA(LPSECURITY_ATTRIBUTES, BOOL bManualReset, BOOL bInitialState,
                                      LPCSTR lpName) {
    return kernel::CreateOrOpen<Event>(lpName,
                                       [&] { return std::make_shared<Event>(bManualReset, bInitialState); });
}

extern "C" BOOL WINAPI SetEvent(HANDLE hEvent) {
    return ChangeObject<Event>(hEvent, [](Event& event) {
        event.Set(true);
        return true;
    });
}

extern "C" BOOL WINAPI ResetEvent(HANDLE hEvent) {
    return ChangeObject<Event>(hEvent, [](Event& event) {
        event.Set(false);
        return true;
    });
}

extern "C" HANDLE WINAPI CreateSemaphoreA(LPSECURITY_ATTRIBUTES, LONG lInitialCount, LONG lMaximumCount,
                                          LPCSTR lpName) {
    // Establishes 0 <= count <= maximum, which Semaphore::Release relies on. A count of 0 is
    // allowed and makes the first waits block.
    if (lMaximumCount <= 0 || lInitialCount < 0 || lInitialCount > lMaximumCount) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return kernel::CreateOrOpen<Semaphore>(
        lpName, [&] { return std::make_shared<Semaphore>(lInitialCount, lMaximumCount); });
}

extern "C" BOOL WINAPI ReleaseSemaphore(HANDLE hSemaphore, LONG lReleaseCount, LPLONG lpPreviousCount) {
    if (lReleaseCount <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return ChangeObject<Semaphore>(hSemaphore, [&](Semaphore& semaphore) {
        LONG previous = 0;
        if (!semaphore.Release(lReleaseCount, previous)) {
            SetLastError(ERROR_TOO_MANY_POSTS);
            return false;
        }
        // Written only on success; a refused release leaves the caller's variable alone.
        if (lpPreviousCount)
            *lpPreviousCount = previous;
        return true;
    });
}
