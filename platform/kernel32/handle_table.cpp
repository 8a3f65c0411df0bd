// The handle table, the namespace of named objects and CloseHandle.
#include "kernel_objects.h"

#include <algorithm>
#include <map>
#include <string>

namespace {

struct Table {
    std::mutex lock;
    std::condition_variable changed;
    std::map<ULONG_PTR, std::shared_ptr<kernel::Object>> handles;
    std::map<std::string, std::weak_ptr<kernel::Object>> names;
    ULONG_PTR next = 0x100;
};

// Never destroyed: threads may still close handles while the process ends.
Table& TheTable() {
    static Table* table = new Table;
    return *table;
}

} // namespace

namespace kernel {

std::mutex& Lock() {
    return TheTable().lock;
}
std::condition_variable& Changed() {
    return TheTable().changed;
}
void NotifyChange() {
    TheTable().changed.notify_all();
}

HANDLE Insert(std::shared_ptr<Object> object) {
    Table& table = TheTable();
    table.next += 4;
    table.handles.emplace(table.next, std::move(object));
    return reinterpret_cast<HANDLE>(table.next);
}

std::shared_ptr<Object> Find(HANDLE handle) {
    auto& handles = TheTable().handles;
    auto it = handles.find(reinterpret_cast<ULONG_PTR>(handle));
    return it == handles.end() ? nullptr : it->second;
}

namespace detail {
// A name belongs to its object while a handle is open on it: an object that lives on without one (a
// file mapping kept by its views) has lost its name.
std::shared_ptr<Object> FindNamed(const char* name) {
    auto& names = TheTable().names;
    auto it = names.find(name);
    if (it == names.end())
        return nullptr;
    std::shared_ptr<Object> object = it->second.lock();
    const auto& handles = TheTable().handles;
    if (!object || std::none_of(handles.begin(), handles.end(),
                                [&](const auto& entry) { return entry.second == object; })) {
        names.erase(it);
        return nullptr;
    }
    return object;
}

void AddNamed(const char* name, const std::shared_ptr<Object>& object) {
    TheTable().names[name] = object;
}
} // namespace detail

} // namespace kernel

namespace standin {
size_t OpenKernelHandles() {
    std::lock_guard guard(kernel::Lock());
    return TheTable().handles.size();
}
} // namespace standin

extern "C" BOOL WINAPI CloseHandle(HANDLE hObject) {
    // The current process's pseudo handle (GetCurrentProcess) closes as a no-op.
    if (hObject == reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-1)))
        return TRUE;
    std::shared_ptr<kernel::Object> closed; // destroyed after the lock is released
    {
        std::lock_guard guard(kernel::Lock());
        auto& handles = TheTable().handles;
        auto it = handles.find(reinterpret_cast<ULONG_PTR>(hObject));
        if (it == handles.end()) {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
        closed = std::move(it->second);
        handles.erase(it);
    }
    return TRUE;
}
