// The utility library's locks: a lockable base, the critical section, mutex, event and semaphore on
// it, and the scoped guard through which a lock is taken.
#pragma once

#include <windows.h>

// A lock. Lock answers whether it was taken within the time-out (INFINITE waits without limit);
// Unlock may only follow a Lock that answered true.
class CbvSyncObject {
public:
    CbvSyncObject() = default;
    CbvSyncObject(const CbvSyncObject&) = delete;
    CbvSyncObject& operator=(const CbvSyncObject&) = delete;
    virtual ~CbvSyncObject() = default;
    virtual bool Lock(DWORD timeout) = 0;
    virtual void Unlock() = 0;

    // Whether a later Lock of a mutex, event or semaphore keeps the thread's messages flowing while it
    // waits (bvWaitWithMessageLoop) instead of waiting plainly. No effect on a critical section.
    void SetPumpMessages(bool pumpMessages) { m_bPumpMessages = pumpMessages; }

protected:
    // Waits for a kernel object as the pump-messages flag says: true only when it was signalled.
    bool LockHandle(HANDLE handle, DWORD timeout) const;

private:
    bool m_bPumpMessages = false;
};

// A critical section: the owning thread may take it again; others wait without a time-out.
class CbvCS : public CbvSyncObject {
public:
    CbvCS();
    ~CbvCS() override;
    // Waits until the section is free, whatever the time-out; always true.
    bool Lock(DWORD timeout) override;
    void Unlock() override;

private:
    CRITICAL_SECTION m_cs;
};

// A mutex, named (opened when it exists already) or unnamed (null name).
class CbvMutex : public CbvSyncObject {
public:
    CbvMutex(const char* name, bool initiallyOwned);
    ~CbvMutex() override;
    bool Lock(DWORD timeout) override;
    void Unlock() override;

private:
    HANDLE m_hMutex;
};

// An event; Unlock sets it and Reset clears it.
class CbvEvent : public CbvSyncObject {
public:
    CbvEvent(const char* name, bool initiallySignalled, bool manualReset);
    ~CbvEvent() override;
    bool Lock(DWORD timeout) override;
    void Unlock() override;
    void Reset();

private:
    HANDLE m_hEvent;
};

// A semaphore; Unlock releases one count.
class CbvSemaphore : public CbvSyncObject {
public:
    CbvSemaphore(const char* name, LONG maximumCount, LONG initialCount);
    ~CbvSemaphore() override;
    bool Lock(DWORD timeout) override;
    void Unlock() override;

private:
    HANDLE m_hSemaphore;
};

// Takes a lock for one scope and gives it back at the end, if it was taken.
class CbvLockGuard {
public:
    CbvLockGuard(CbvSyncObject* lockable, DWORD timeout)
        : m_pLockable(lockable), m_bHeld(lockable->Lock(timeout)) {}
    ~CbvLockGuard() {
        if (m_bHeld)
            m_pLockable->Unlock();
    }
    CbvLockGuard(const CbvLockGuard&) = delete;
    CbvLockGuard& operator=(const CbvLockGuard&) = delete;

private:
    CbvSyncObject* m_pLockable;
    bool m_bHeld;
};
