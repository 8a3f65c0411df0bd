// The process's kernel objects: the handle table, the namespace of named objects and the one lock
// under which every object changes state. Shared by the kernel32 sources only.
#pragma once

#include <windows.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <sys/stat.h>

namespace kernel {

class Object {
public:
    virtual ~Object() = default;
};

// An object a thread can wait for. Called with the kernel lock held.
class Waitable : public Object {
public:
    virtual bool IsSignalledFor(DWORD thread) const = 0;
    // Takes the object for the thread (a mutex is owned, an auto-reset event reset, a semaphore
    // counted down). Answers true when the object was an abandoned mutex.
    virtual bool Acquire(DWORD thread) = 0;
};

// Every state change of a kernel object happens under this lock and ends with NotifyChange.
std::mutex& Lock();
// Wakes every waiting thread to look again (call with the lock held); waiters wait on Changed.
void NotifyChange();
std::condition_variable& Changed();

// The handle table (call with the lock held). Handles are never reused, so a stale handle stays invalid.
HANDLE Insert(std::shared_ptr<Object> object);
std::shared_ptr<Object> Find(HANDLE handle);
template <class T> std::shared_ptr<T> FindAs(HANDLE handle) {
    return std::dynamic_pointer_cast<T>(Find(handle));
}

// Whether the file (as stat answered it) may be replaced or removed: every handle open on it shares
// it for deletion, as the platform asks of a rename over a file. Call with the lock held.
bool SharingAllowsReplacing(const struct stat& file);

namespace detail {
std::shared_ptr<Object> FindNamed(const char* name);
void AddNamed(const char* name, const std::shared_ptr<Object>& object);
} // namespace detail

// Creates a named or unnamed object of type T. A named object that exists already is opened instead
// (ERROR_ALREADY_EXISTS, make is not called); a name taken by an object of another type fails with
// ERROR_INVALID_HANDLE. Takes the lock itself.
template <class T, class Make> HANDLE CreateOrOpen(LPCSTR name, Make make) {
    const bool named = name && *name;
    std::lock_guard guard(Lock());
    if (named) {
        if (std::shared_ptr<Object> existing = detail::FindNamed(name)) {
            if (!std::dynamic_pointer_cast<T>(existing)) {
                SetLastError(ERROR_INVALID_HANDLE);
                return nullptr;
            }
            HANDLE handle = Insert(existing);
            SetLastError(ERROR_ALREADY_EXISTS);
            return handle;
        }
    }
    std::shared_ptr<T> object = make();
    if (!object)
        return nullptr;
    if (named)
        detail::AddNamed(name, object);
    HANDLE handle = Insert(object);
    SetLastError(ERROR_SUCCESS);
    return handle;
}

} // namespace kernel
