/*
 * Creates and closes named memory blocks, each a mapping handle together with its view.
 */
#include "utility/bvsharedmemory.h"

namespace {
// Every block is this much larger than asked for.
constexpr DWORD extraBytes = 4;
} // namespace

LPVOID bvCreateSharedMemory(const std::string& name, DWORD size, bvSharedMemory& block) {
    block.hMapping =
        CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, size + extraBytes, name.c_str());
    // After a failed creation the handle is null and this call fails too, so the answer is null
    // either way.
    block.pView = MapViewOfFile(block.hMapping, FILE_MAP_WRITE, 0, 0, size + extraBytes);
    return block.pView;
}

void bvCloseSharedMemory(LPVOID view, HANDLE mapping) {
    UnmapViewOfFile(view);
    CloseHandle(mapping);
}
