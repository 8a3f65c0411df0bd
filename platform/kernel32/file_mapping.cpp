// File mappings backed by the paging file, and views of them. Every view of a mapping is a separate
// address range over the same memory; a view keeps its mapping alive after the handle is closed. A
// mapping's memory is whole pages: a view may reach to the end of its last page.
#include "kernel_objects.h"

#include <standin/kernel_objects.h>

#include <map>
#include <sys/mman.h>
#include <unistd.h>

namespace {

constexpr DWORD allocationGranularity = 0x10000;
constexpr DWORD pageSize = 0x1000;

DWORD WholePages(DWORD size) {
    // A size of 100 gives 0x1000, and 0x1001 gives 0x2000. The sum wraps for a size above
    // 0xFFFFF000, which CreateFileMappingA refuses beforehand.
    return (size + pageSize - 1) / pageSize * pageSize;
}

class FileMapping : public kernel::Object {
public:
    FileMapping(int memory, DWORD size, DWORD protection)
        : memory(memory), size(size), protection(protection) {}
    // Runs once no shared_ptr to the mapping is left; each View holds one, so the descriptor
    // outlives the views.
    ~FileMapping() override { close(memory); }

    const int memory; // a memory file descriptor of WholePages(size) bytes
    const DWORD size;
    const DWORD protection;
};

struct View {
    std::shared_ptr<FileMapping> mapping;
    SIZE_T length;
};

std::map<LPCVOID, View>& Views() {
    // Never destroyed, so that a view can still be unmapped while static objects are torn down at
    // exit.
    static auto* views = new std::map<LPCVOID, View>;
    return *views;
}

std::shared_ptr<FileMapping> NewPagingFileMapping(LPCSTR name, DWORD protection, DWORD size) {
    // The name is a mere label on the descriptor; finding a mapping by its name is not done
    // through it.
    const int memory = memfd_create(name && *name ? name : "mapping", MFD_CLOEXEC);
    if (memory < 0 || ftruncate(memory, WholePages(size)) != 0) {
        if (memory >= 0)
            close(memory);
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    return std::make_shared<FileMapping>(memory, size, protection);
}

} // namespace

namespace standin {
DWORD FileMappingSize(HANDLE mapping) {
    std::lock_guard guard(kernel::Lock());
    std::shared_ptr<FileMapping> object = kernel::FindAs<FileMapping>(mapping);
    // The size as asked for at creation, not rounded to pages; 0 for a handle that names no
    // mapping.
    return object ? object->size : 0;
}
} // namespace standin

extern "C" HANDLE WINAPI CreateFileMappingA(HANDLE hFile, LPSECURITY_ATTRIBUTES, DWORD flProtect,
                                            DWORD dwMaximumSizeHigh, DWORD dwMaximumSizeLow, LPCSTR lpName) {
    if (hFile != INVALID_HANDLE_VALUE) {
        // Only mappings backed by the paging file exist here.
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    // The bound is 0xFFFFF000, the largest size that WholePages can round: 0xFFFFF001 would wrap
    // to 0.
    if (dwMaximumSizeLow > ~DWORD{0} - pageSize + 1) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    if (dwMaximumSizeHigh != 0 || dwMaximumSizeLow == 0 ||
        (flProtect != PAGE_READONLY && flProtect != PAGE_READWRITE)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return kernel::CreateOrOpen<FileMapping>(
        lpName, [&] { return NewPagingFileMapping(lpName, flProtect, dwMaximumSizeLow); });
}

extern "C" LPVOID WINAPI MapViewOfFile(HANDLE hFileMappingObject, DWORD dwDesiredAccess,
                                       DWORD dwFileOffsetHigh, DWORD dwFileOffsetLow,
                                       SIZE_T dwNumberOfBytesToMap) {
    std::lock_guard guard(kernel::Lock());
    std::shared_ptr<FileMapping> mapping = kernel::FindAs<FileMapping>(hFileMappingObject);
    if (!mapping) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    if (dwFileOffsetHigh != 0 || dwFileOffsetLow % allocationGranularity != 0) {
        SetLastError(ERROR_MAPPED_ALIGNMENT);
        return nullptr;
    }
    const bool write = (dwDesiredAccess & FILE_MAP_WRITE) != 0;
    const DWORD pages = WholePages(mapping->size);
    // For an offset past the end the subtraction wraps, but the check of dwFileOffsetLow against
    // pages refuses that case before length is compared. A mapping of 100 bytes has 0x1000 in
    // pages, so a length of 0 at offset 0 maps 0x1000 bytes.
    const SIZE_T length = dwNumberOfBytesToMap ? dwNumberOfBytesToMap : pages - dwFileOffsetLow;
    if ((write && mapping->protection != PAGE_READWRITE) || dwFileOffsetLow >= pages ||
        length > pages - dwFileOffsetLow) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    void* address = mmap(nullptr, length, write ? PROT_READ | PROT_WRITE : PROT_READ, MAP_SHARED,
                         mapping->memory, dwFileOffsetLow);
    if (address == MAP_FAILED) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    Views().emplace(address, View{std::move(mapping), length});
    return address;
}

extern "C" BOOL WINAPI UnmapViewOfFile(LPCVOID lpBaseAddress) {
    // Declared outside the locked block, so that the last reference to the mapping may go, and its
    // descriptor close, after the lock is released.
    View view;
    {
        std::lock_guard guard(kernel::Lock());
        auto it = Views().find(lpBaseAddress);
        if (it == Views().end()) {
            SetLastError(ERROR_INVALID_ADDRESS);
            return FALSE;
        }
        view = std::move(it->second);
        // The entry goes before munmap: once unmapped, the address can be handed out again, and
        // emplace in MapViewOfFile would keep a stale entry.
        Views().erase(it);
    }
    munmap(const_cast<LPVOID>(lpBaseAddress), view.length);
    return TRUE;
}
