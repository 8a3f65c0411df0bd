#include "store_memory.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <new>

#ifdef _WIN32
#include <malloc.h>
#else
#include <sys/mman.h>
#endif

namespace obs {

namespace {

// Under AddressSanitizer every block comes from the heap, so that its checks see each one.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSlabs = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSlabs = false;
#else
constexpr bool kSlabs = true;
#endif
#else
constexpr bool kSlabs = true;
#endif

constexpr size_t kRegionBytes = size_t{2} << 20;
constexpr size_t kSlabBytes = size_t{64} << 10;
constexpr size_t kSlabsPerRegion = kRegionBytes / kSlabBytes;
static_assert(kSlabsPerRegion <= 32, "a region's free slabs are the bits of a 32-bit mask");
constexpr size_t kGrain = 8;
constexpr size_t kClasses = kLargestSlabBlock / kGrain;
constexpr uint32_t kAllSlabsFree = kSlabsPerRegion == 32 ? UINT32_MAX : (1u << kSlabsPerRegion) - 1;

struct Region {
    char* base;
    uint32_t freeSlabs; // a bit for each slab that holds no blocks
    Region* next;       // among the regions in use
};

// The head of a slab, at its start; its blocks follow, from a line that changes from one slab of a
// block size to the next (its colour): the lines a call reads first in each block, which lie as far
// apart as the blocks are long, then fall on every set of the cache instead of on some of them.
struct Slab {
    Slab* next; // among its class's slabs with room
    Slab* prev;
    Region* region;
    void* freeBlocks;    // given back, each holding the next
    uint32_t firstBlock; // the offset of the first block
    uint32_t blockBytes;
    uint32_t capacity; // blocks
    uint32_t live;     // blocks handed out
    uint32_t cut;      // blocks cut from the slab's untouched end so far
    bool withRoom;     // listed among its class's slabs with room
};
constexpr size_t kSlabHead = (sizeof(Slab) + kCacheLine - 1) / kCacheLine * kCacheLine;

struct FreeBlock {
    FreeBlock* next;
};

// Nothing to destroy: handles and records may outlive static destruction.
struct Pool {
    Slab* withRoom[kClasses];
    uint32_t slabsMade[kClasses]; // of each block size, for their colours
    Region* regions;
    Region* spare; // an empty region kept for the next slab
    size_t regionCount;
    size_t slabs;
    size_t liveBlocks;
};
constinit Pool g_pool{};

char* MapRegion() {
#ifdef _WIN32
    void* memory = _aligned_malloc(kRegionBytes, kRegionBytes);
    if (!memory)
        throw std::bad_alloc();
    return static_cast<char*>(memory);
#else
    // Twice the size, then the ends cut off: a region begins on a 2 MiB boundary, where a huge page can.
    void* mapped =
        mmap(nullptr, 2 * kRegionBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        throw std::bad_alloc();
    char* first = static_cast<char*>(mapped);
    char* base = reinterpret_cast<char*>((reinterpret_cast<uintptr_t>(first) + kRegionBytes - 1) &
                                         ~(uintptr_t{kRegionBytes} - 1));
    if (base != first)
        munmap(first, static_cast<size_t>(base - first));
    if (char* end = base + kRegionBytes; end != first + 2 * kRegionBytes)
        munmap(end, static_cast<size_t>(first + 2 * kRegionBytes - end));
    madvise(base, kRegionBytes, MADV_HUGEPAGE);
    return base;
#endif
}

void UnmapRegion(char* base) {
#ifdef _WIN32
    _aligned_free(base);
#else
    munmap(base, kRegionBytes);
#endif
}

size_t ClassOf(size_t bytes) {
    return (bytes + kGrain - 1) / kGrain - 1;
}

void List(Pool& pool, Slab& slab, size_t cls) {
    slab.prev = nullptr;
    slab.next = pool.withRoom[cls];
    if (slab.next)
        slab.next->prev = &slab;
    pool.withRoom[cls] = &slab;
    slab.withRoom = true;
}

void Unlist(Pool& pool, Slab& slab, size_t cls) {
    (slab.prev ? slab.prev->next : pool.withRoom[cls]) = slab.next;
    if (slab.next)
        slab.next->prev = slab.prev;
    slab.withRoom = false;
}

Region& RegionWithFreeSlab(Pool& pool) {
    for (Region* region = pool.regions; region; region = region->next)
        if (region->freeSlabs)
            return *region;
    Region* region = pool.spare;
    pool.spare = nullptr;
    if (!region)
        region = new Region{MapRegion(), kAllSlabsFree, nullptr};
    region->next = pool.regions;
    pool.regions = region;
    ++pool.regionCount;
    return *region;
}

Slab& NewSlab(Pool& pool, size_t cls) {
    Region& region = RegionWithFreeSlab(pool);
    const unsigned index = static_cast<unsigned>(__builtin_ctz(region.freeSlabs));
    region.freeSlabs &= ~(1u << index);
    const size_t blockBytes = (cls + 1) * kGrain;
    // As many colours as lines of a block, as far as the room the blocks leave allows.
    const size_t leftOver = (kSlabBytes - kSlabHead) % blockBytes;
    const size_t colours = std::min(leftOver / kCacheLine + 1, (blockBytes + kCacheLine - 1) / kCacheLine);
    const size_t first = kSlabHead + pool.slabsMade[cls]++ % colours * kCacheLine;
    auto* slab =
        new (region.base + index * kSlabBytes) Slab{nullptr,
                                                    nullptr,
                                                    &region,
                                                    nullptr,
                                                    static_cast<uint32_t>(first),
                                                    static_cast<uint32_t>(blockBytes),
                                                    static_cast<uint32_t>((kSlabBytes - first) / blockBytes),
                                                    0,
                                                    0,
                                                    false};
    ++pool.slabs;
    List(pool, *slab, cls);
    return *slab;
}

// The slab holds no blocks: it goes back to its region, and an empty region to the kernel, but for
// one kept.
void ReleaseSlab(Pool& pool, Slab& slab, size_t cls) {
    Unlist(pool, slab, cls);
    Region& region = *slab.region;
    const auto index = static_cast<unsigned>((reinterpret_cast<char*>(&slab) - region.base) / kSlabBytes);
    region.freeSlabs |= 1u << index;
    --pool.slabs;
    if (region.freeSlabs != kAllSlabsFree)
        return;
    Region** link = &pool.regions;
    while (*link != &region)
        link = &(*link)->next;
    *link = region.next;
    --pool.regionCount;
    if (pool.spare) {
        UnmapRegion(region.base);
        delete &region;
    } else {
        pool.spare = &region;
    }
}

} // namespace

void* AllocateStoreBlock(size_t bytes) {
    if (!kSlabs || bytes > kLargestSlabBlock)
        return ::operator new(bytes);
    if (bytes == 0)
        bytes = 1;
    Pool& pool = g_pool;
    const size_t cls = ClassOf(bytes);
    Slab& slab = pool.withRoom[cls] ? *pool.withRoom[cls] : NewSlab(pool, cls);
    void* block;
    if (slab.freeBlocks) {
        auto* free = static_cast<FreeBlock*>(slab.freeBlocks);
        slab.freeBlocks = free->next;
        block = free;
    } else {
        block = reinterpret_cast<char*>(&slab) + slab.firstBlock + size_t{slab.cut} * slab.blockBytes;
        ++slab.cut;
    }
    ++slab.live;
    ++pool.liveBlocks;
    if (slab.live == slab.capacity)
        Unlist(pool, slab, cls);
    return block;
}

void FreeStoreBlock(void* block, size_t bytes) {
    if (!block)
        return;
    if (!kSlabs || bytes > kLargestSlabBlock) {
        ::operator delete(block);
        return;
    }
    if (bytes == 0)
        bytes = 1;
    Pool& pool = g_pool;
    const size_t cls = ClassOf(bytes);
    auto& slab = *reinterpret_cast<Slab*>(reinterpret_cast<uintptr_t>(block) & ~(uintptr_t{kSlabBytes} - 1));
    slab.freeBlocks = new (block) FreeBlock{static_cast<FreeBlock*>(slab.freeBlocks)};
    --slab.live;
    --pool.liveBlocks;
    if (!slab.withRoom)
        List(pool, slab, cls);
    if (slab.live == 0)
        ReleaseSlab(pool, slab, cls);
}

StoreMemoryUse CurrentStoreMemoryUse() {
    return {g_pool.regionCount + (g_pool.spare ? 1 : 0), g_pool.slabs, g_pool.liveBlocks};
}

} // namespace obs
