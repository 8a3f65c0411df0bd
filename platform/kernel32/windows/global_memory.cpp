// The Windows bodies of what tests ask of global memory. The live blocks are those the program itself
// allocated (GlobalAlloc, GlobalReAlloc) and has not freed (GlobalFree, or ReleaseStgMedium, which frees
// a global medium that has no releasing object), seen through its import table from its start: the
// system's heap cannot tell them, as the system's libraries allocate from it too.
#include <windows.h>

#include <objidl.h>

#include <standin/global_memory.h>
#include <standin/program_imports.h>

#include <mutex>
#include <set>

namespace {

class LiveBlocks {
public:
    void Add(HGLOBAL block) {
        std::lock_guard guard(lock_);
        blocks_.insert(block);
    }
    void Remove(HGLOBAL block) {
        std::lock_guard guard(lock_);
        blocks_.erase(block);
    }
    // A block of the program's that moved to another handle.
    void Move(HGLOBAL from, HGLOBAL to) {
        std::lock_guard guard(lock_);
        if (blocks_.erase(from))
            blocks_.insert(to);
    }
    long Count() {
        std::lock_guard guard(lock_);
        return static_cast<long>(blocks_.size());
    }

private:
    std::mutex lock_;
    std::set<HGLOBAL> blocks_;
};

LiveBlocks& TheLiveBlocks() {
    static LiveBlocks blocks;
    return blocks;
}

HGLOBAL Allocate(decltype(&GlobalAlloc) system, UINT flags, SIZE_T bytes) {
    HGLOBAL block = system(flags, bytes);
    const standin::KeptLastError kept;
    if (block)
        TheLiveBlocks().Add(block);
    return block;
}

HGLOBAL Reallocate(decltype(&GlobalReAlloc) system, HGLOBAL block, SIZE_T bytes, UINT flags) {
    HGLOBAL moved = system(block, bytes, flags);
    const standin::KeptLastError kept;
    if (moved && moved != block)
        TheLiveBlocks().Move(block, moved);
    return moved;
}

HGLOBAL Free(decltype(&GlobalFree) system, HGLOBAL block) {
    HGLOBAL failed = system(block);
    const standin::KeptLastError kept;
    if (!failed)
        TheLiveBlocks().Remove(block);
    return failed;
}

void ReleaseMedium(decltype(&ReleaseStgMedium) system, STGMEDIUM* medium) {
    const bool freesBlock = medium && medium->tymed == TYMED_HGLOBAL && !medium->pUnkForRelease;
    const HGLOBAL block = freesBlock ? medium->hGlobal : nullptr;
    system(medium);
    const standin::KeptLastError kept;
    if (block)
        TheLiveBlocks().Remove(block);
}

const bool watched = [] {
    standin::WatchProgramImport<"GlobalAlloc", Allocate>("kernel32.dll", &GlobalAlloc);
    standin::WatchProgramImport<"GlobalReAlloc", Reallocate>("kernel32.dll", &GlobalReAlloc);
    standin::WatchProgramImport<"GlobalFree", Free>("kernel32.dll", &GlobalFree);
    standin::WatchProgramImport<"ReleaseStgMedium", ReleaseMedium>("ole32.dll", &ReleaseStgMedium);
    return true;
}();

} // namespace

namespace standin {

long LiveGlobalMemoryBlocks() {
    return TheLiveBlocks().Count();
}

long GlobalMemoryLockCount(HGLOBAL hMem) {
    const UINT flags = GlobalFlags(hMem);
    return flags == GMEM_INVALID_HANDLE ? -1 : static_cast<long>(flags & GMEM_LOCKCOUNT);
}

} // namespace standin
