// The Windows body of a file mapping's size: the size the program gave when it made the mapping (the
// file's size when it gave none), seen through its import table from its start, as long as the handle
// stays open. The system answers only the whole pages of a view (VirtualQuery) or, under Wine, of the
// mapping itself.
#include <windows.h>

#include <standin/kernel_objects.h>
#include <standin/program_imports.h>

#include <map>
#include <mutex>

namespace {

struct Mappings {
    std::mutex lock;
    std::map<HANDLE, DWORD> sizes;
};

Mappings& TheMappings() {
    static Mappings mappings;
    return mappings;
}

void Keep(HANDLE mapping, HANDLE file, DWORD sizeHigh, DWORD sizeLow) {
    if (!mapping || GetLastError() == ERROR_ALREADY_EXISTS)
        return;
    LARGE_INTEGER fileSize{};
    if (sizeHigh == 0 && sizeLow == 0 && file != INVALID_HANDLE_VALUE && GetFileSizeEx(file, &fileSize))
        sizeLow = fileSize.LowPart;
    std::lock_guard guard(TheMappings().lock);
    TheMappings().sizes[mapping] = sizeLow;
}

template <typename Attributes, typename Name>
HANDLE MakeMapping(HANDLE(WINAPI* system)(HANDLE, Attributes, DWORD, DWORD, DWORD, Name), HANDLE file,
                   Attributes attributes, DWORD protection, DWORD sizeHigh, DWORD sizeLow, Name name) {
    HANDLE mapping = system(file, attributes, protection, sizeHigh, sizeLow, name);
    const standin::KeptLastError kept;
    Keep(mapping, file, sizeHigh, sizeLow);
    return mapping;
}

BOOL Close(decltype(&CloseHandle) system, HANDLE handle) {
    const BOOL closed = system(handle);
    const standin::KeptLastError kept;
    if (closed) {
        std::lock_guard guard(TheMappings().lock);
        TheMappings().sizes.erase(handle);
    }
    return closed;
}

const bool watched = [] {
    standin::WatchProgramImport<"CreateFileMappingA", MakeMapping<LPSECURITY_ATTRIBUTES, LPCSTR>>(
        "kernel32.dll", &CreateFileMappingA);
    standin::WatchProgramImport<"CreateFileMappingW", MakeMapping<LPSECURITY_ATTRIBUTES, LPCWSTR>>(
        "kernel32.dll", &CreateFileMappingW);
    standin::WatchProgramImport<"CloseHandle", Close>("kernel32.dll", &CloseHandle);
    return true;
}();

} // namespace

namespace standin {

DWORD FileMappingSize(HANDLE mapping) {
    std::lock_guard guard(TheMappings().lock);
    const auto found = TheMappings().sizes.find(mapping);
    return found == TheMappings().sizes.end() ? 0 : found->second;
}

} // namespace standin
