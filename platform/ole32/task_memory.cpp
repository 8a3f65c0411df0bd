// The task allocator, with a count of live blocks for leak checks.
#include <standin/com.h>

#include <atomic>
#include <cstdlib>

namespace {
// Wraps the C heap and counts blocks handed out but not yet freed; the count is atomic, as threads
// may allocate at once.
std::atomic<long> liveBlocks{0};
}

long standin::LiveTaskMemoryBlocks() {
    return liveBlocks;
}

extern "C" LPVOID WINAPI CoTaskMemAlloc(SIZE_T cb) {
    // malloc(0) may answer null, which would look like a failure.
    void* block = std::malloc(cb ? cb : 1);
    if (block)
        ++liveBlocks;
    return block;
}

extern "C" LPVOID WINAPI CoTaskMemRealloc(LPVOID pv, SIZE_T cb) {
    if (!pv)
        return CoTaskMemAlloc(cb);
    if (cb == 0) {
        CoTaskMemFree(pv);
        return nullptr;
    }
    // One block replaces another, or the old one survives a failure, so the count stays.
    return std::realloc(pv, cb);
}

extern "C" void WINAPI CoTaskMemFree(LPVOID pv) {
    if (!pv)
        return;
    --liveBlocks;
    std::free(pv);
}

extern "C" HRESULT WINAPI CoInitialize(LPVOID) {
    return S_OK;
}
extern "C" void WINAPI CoUninitialize() {}
