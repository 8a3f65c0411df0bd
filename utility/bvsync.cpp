/*
 * Wraps the Windows lock objects behind one Lock and Unlock pair. Constructors do not report a
 * failed creation: the handle is then null, and each later Lock answers false because its wait
 * fails.
 */
#include "utility/bvsync.h"

#include "utility/bvwait.h"

// With a single handle, WAIT_OBJECT_0 is the only result for a signalled object; a time-out or
// failed wait gives false.
bool CbvSyncObject::LockHandle(HANDLE handle, DWORD timeout) const {
    const DWORD result = m_bPumpMessages ? bvWaitWithMessageLoop(&handle, 1, timeout, nullptr)
                                         : WaitForSingleObject(handle, timeout);
    return result == WAIT_OBJECT_0;
}

CbvCS::CbvCS() {
    InitializeCriticalSection(&m_cs);
}
CbvCS::~CbvCS() {
    DeleteCriticalSection(&m_cs);
}
bool CbvCS::Lock(DWORD) {
    EnterCriticalSection(&m_cs);
    return true;
}
void CbvCS::Unlock() {
    LeaveCriticalSection(&m_cs);
}

CbvMutex::CbvMutex(const char* name, bool initiallyOwned)
    : m_hMutex(CreateMutexA(nullptr, initiallyOwned, name)) {}
CbvMutex::~CbvMutex() {
    CloseHandle(m_hMutex);
}
bool CbvMutex::Lock(DWORD timeout) {
    return LockHandle(m_hMutex, timeout);
}
void CbvMutex::Unlock() {
    ReleaseMutex(m_hMutex);
}

// CreateEventA takes manual reset before the initial state, the reverse of this constructor's
// order.
CbvEvent::CbvEvent(const char* name, bool initiallySignalled, bool manualReset)
    : m_hEvent(CreateEventA(nullptr, manualReset, initiallySignalled, name)) {}
CbvEvent::~CbvEvent() {
    CloseHandle(m_hEvent);
}
bool CbvEvent::Lock(DWORD timeout) {
    return LockHandle(m_hEvent, timeout);
}
void CbvEvent::Unlock() {
    SetEvent(m_hEvent);
}
void CbvEvent::Reset() {
    ResetEvent(m_hEvent);
}

// The two counts also change places here: CreateSemaphoreA expects the initial count first.
CbvSemaphore::CbvSemaphore(const char* name, LONG maximumCount, LONG initialCount)
    : m_hSemaphore(CreateSemaphoreA(nullptr, initialCount, maximumCount, name)) {}
CbvSemaphore::~CbvSemaphore() {
    CloseHandle(m_hSemaphore);
}
bool CbvSemaphore::Lock(DWORD timeout) {
    return LockHandle(m_hSemaphore, timeout);
}
void CbvSemaphore::Unlock() {
    ReleaseSemaphore(m_hSemaphore, 1, nullptr);
}
