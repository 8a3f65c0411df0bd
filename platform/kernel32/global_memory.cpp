// Global memory: fixed blocks, whose handle is their address, and moveable blocks, reached through a
// handle and locked to get their address. A moveable block moves at every reallocation that lets it,
// so that an address kept across a GlobalReAlloc is caught rather than silently still valid.
#include <standin/global_memory.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>

namespace {

struct Block {
    bool moveable;
    BYTE* data;
    SIZE_T size;
    UINT locks;
};

struct Table {
    std::mutex lock;
    std::map<HGLOBAL, std::unique_ptr<Block>> blocks;
};

Table& Blocks() {
    static auto* table = new Table;
    return *table;
}

// Call with the table's lock held.
Block* Find(HGLOBAL hMem) {
    auto found = Blocks().blocks.find(hMem);
    if (found == Blocks().blocks.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return found->second.get();
}

// Room for size bytes; a block of 0 bytes still has an address of its own.
BYTE* NewStorage(SIZE_T size, bool zeroed) {
    void* data = zeroed ? std::calloc(size ? size : 1, 1) : std::malloc(size ? size : 1);
    return static_cast<BYTE*>(data);
}

// The block's contents in new storage of newSize bytes (the grown part zeroed when asked).
BYTE* MovedStorage(const Block& block, SIZE_T newSize, bool zeroGrowth) {
    BYTE* data = NewStorage(newSize, zeroGrowth);
    if (data)
        std::memcpy(data, block.data, block.size < newSize ? block.size : newSize);
    return data;
}

} // namespace

namespace standin {

long LiveGlobalMemoryBlocks() {
    std::lock_guard guard(Blocks().lock);
    return static_cast<long>(Blocks().blocks.size());
}

long GlobalMemoryLockCount(HGLOBAL hMem) {
    std::lock_guard guard(Blocks().lock);
    const Block* block = Find(hMem);
    return block ? static_cast<long>(block->locks) : -1;
}

} // namespace standin

extern "C" HGLOBAL WINAPI GlobalAlloc(UINT uFlags, SIZE_T dwBytes) {
    BYTE* data = NewStorage(dwBytes, uFlags & GMEM_ZEROINIT);
    if (!data) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    const bool moveable = uFlags & GMEM_MOVEABLE;
    auto block = std::make_unique<Block>(Block{moveable, data, dwBytes, 0});
    HGLOBAL handle = moveable ? static_cast<HGLOBAL>(block.get()) : static_cast<HGLOBAL>(data);
    std::lock_guard guard(Blocks().lock);
    Blocks().blocks.emplace(handle, std::move(block));
    return handle;
}

extern "C" LPVOID WINAPI GlobalLock(HGLOBAL hMem) {
    std::lock_guard guard(Blocks().lock);
    Block* block = Find(hMem);
    if (!block)
        return nullptr;
    if (block->moveable) {
        if (block->size == 0) {
            SetLastError(ERROR_DISCARDED);
            return nullptr;
        }
        ++block->locks;
    }
    return block->data;
}

// A fixed block has no lock count: unlocking it answers TRUE.
extern "C" BOOL WINAPI GlobalUnlock(HGLOBAL hMem) {
    std::lock_guard guard(Blocks().lock);
    Block* block = Find(hMem);
    if (!block)
        return FALSE;
    if (!block->moveable)
        return TRUE;
    if (block->locks == 0) {
        SetLastError(ERROR_NOT_LOCKED);
        return FALSE;
    }
    if (--block->locks > 0)
        return TRUE;
    SetLastError(NO_ERROR);
    return FALSE;
}

// A locked moveable block or a fixed block moves only when GMEM_MOVEABLE is given; otherwise it can
// only shrink in place. A fixed block that moves gets a new handle, its new address.
extern "C" HGLOBAL WINAPI GlobalReAlloc(HGLOBAL hMem, SIZE_T dwBytes, UINT uFlags) {
    std::lock_guard guard(Blocks().lock);
    Block* block = Find(hMem);
    if (!block)
        return nullptr;
    const bool mayMove = (uFlags & GMEM_MOVEABLE) || (block->moveable && block->locks == 0);
    if (!mayMove) {
        if (dwBytes > block->size) {
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return nullptr;
        }
        block->size = dwBytes;
        return hMem;
    }
    BYTE* data = MovedStorage(*block, dwBytes, uFlags & GMEM_ZEROINIT);
    if (!data) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    std::free(block->data);
    block->data = data;
    block->size = dwBytes;
    if (block->moveable)
        return hMem;
    auto node = Blocks().blocks.extract(hMem);
    node.key() = data;
    Blocks().blocks.insert(std::move(node));
    return data;
}

// Answers null when the block was freed, the handle when it is no block.
extern "C" HGLOBAL WINAPI GlobalFree(HGLOBAL hMem) {
    if (!hMem)
        return nullptr;
    std::lock_guard guard(Blocks().lock);
    Block* block = Find(hMem);
    if (!block)
        return hMem;
    std::free(block->data);
    Blocks().blocks.erase(hMem);
    return nullptr;
}

extern "C" SIZE_T WINAPI GlobalSize(HGLOBAL hMem) {
    std::lock_guard guard(Blocks().lock);
    const Block* block = Find(hMem);
    return block ? block->size : 0;
}
