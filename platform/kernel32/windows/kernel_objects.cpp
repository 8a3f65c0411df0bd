// The Windows body of what tests ask of the kernel's objects: the process's open handles.
#include <windows.h>

#include <standin/kernel_objects.h>

#include <cstddef>
#include <vector>

namespace {

// The system's list of open handles (SystemHandleInformation), one entry a handle with its process.
constexpr ULONG kSystemHandleInformation = 16;
constexpr LONG kInfoLengthMismatch = static_cast<LONG>(0xC0000004);

struct SystemHandle {
    ULONG processId;
    BYTE objectType;
    BYTE flags;
    USHORT handle;
    PVOID object;
    ACCESS_MASK access;
};

struct SystemHandles {
    ULONG count;
    SystemHandle handles[1];
};

using QuerySystemInformation = LONG(WINAPI*)(ULONG, PVOID, ULONG, PULONG);

} // namespace

namespace standin {

// GetProcessHandleCount answers 0 under Wine, so the handles are counted in the system's list.
size_t OpenKernelHandles() {
    static const auto query = reinterpret_cast<QuerySystemInformation>(
        GetProcAddress(GetModuleHandleA("ntdll.dll"), "NtQuerySystemInformation"));
    std::vector<BYTE> buffer(1 << 16);
    LONG status = 0;
    while ((status = query(kSystemHandleInformation, buffer.data(), static_cast<ULONG>(buffer.size()),
                           nullptr)) == kInfoLengthMismatch)
        buffer.resize(buffer.size() * 2);
    if (status != 0)
        return 0;
    const auto* list = reinterpret_cast<const SystemHandles*>(buffer.data());
    const size_t fits = (buffer.size() - offsetof(SystemHandles, handles)) / sizeof(SystemHandle);
    const size_t listed = list->count < fits ? list->count : fits;
    const DWORD self = GetCurrentProcessId();
    size_t count = 0;
    for (size_t i = 0; i < listed; ++i)
        count += list->handles[i].processId == self;
    return count;
}

} // namespace standin
