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
constexpr size_t kPageBytes = 4096;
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

// The head of a mapped block, a cache line before the block: the mapping's size.
struct Mapping {
    size_t bytes;
};
static_assert(sizeof(Mapping) <= kCacheLine);
// At most this many mappings are kept, as many as the smallest fill the most kept.
constexpr size_t kMostKeptMappings = kMostKeptBytes / kSmallestMappedBlock;

// A kept mapping as the pool lists it, so that a search reads the list and not each mapping.
struct KeptMapping {
    size_t bytes;
    Mapping* mapping;
};

// Nothing to destroy: handles and records may outlive static destruction.
struct Pool {
    Slab* withRoom[kClasses];
    uint32_t slabsMade[kClasses]; // of each block size, for their colours
    Region* regions;
    Region* keptRegions;                         // empty, kept for the next slabs
    KeptMapping keptMappings[kMostKeptMappings]; // the one kept first first
    size_t keptMappingCount;
    size_t regionCount;
    size_t keptRegionCount;
    size_t slabs;
    size_t liveBlocks;
    size_t usedBytes; // regions in use and mapped blocks handed out
    size_t keptBytes; // kept regions and mappings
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

Mapping* MapBlock(size_t bytes) {
#ifdef _WIN32
    void* memory = std::malloc(bytes);
    if (!memory)
        throw std::bad_alloc();
#else
    void* memory = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED)
        throw std::bad_alloc();
    // The whole huge pages within a block are backed in a fault each.
    if (bytes >= 2 * kRegionBytes)
        madvise(memory, bytes, MADV_HUGEPAGE);
#endif
    return new (memory) Mapping{bytes};
}

void UnmapBlock(Mapping* mapping) {
#ifdef _WIN32
    std::free(mapping);
#else
    munmap(mapping, mapping->bytes);
#endif
}

// Gives kept memory back to the kernel until at most `allowed` is kept: regions first, as a region
// taken again costs one fault of a huge page where a block costs one a page; then of the blocks no
// larger than `largest`, those kept longest. A call that gave back a block of `largest` bytes so pays
// in proportion to it, not for a larger block that others gave back before.
void GiveBackBeyond(Pool& pool, size_t allowed, size_t largest) {
    while (pool.keptBytes > allowed && pool.keptRegions) {
        Region* region = pool.keptRegions;
        pool.keptRegions = region->next;
        --pool.keptRegionCount;
        pool.keptBytes -= kRegionBytes;
        UnmapRegion(region->base);
        delete region;
    }
    size_t kept = 0;
    for (size_t at = 0; at < pool.keptMappingCount; ++at) {
        const KeptMapping entry = pool.keptMappings[at];
        if (pool.keptBytes > allowed && entry.bytes <= largest) {
            pool.keptBytes -= entry.bytes;
            UnmapBlock(entry.mapping);
        } else {
            pool.keptMappings[kept++] = entry;
        }
    }
    pool.keptMappingCount = kept;
}

// What was given back is kept, and what is kept goes back to the kernel beyond as much as is in use
// (at least a region), in proportion to `given` (the bytes of the block or region given back); beyond
// twice as much, or beyond kMostKeptBytes, whatever it takes.
void KeepWithinUse(Pool& pool, size_t given) {
    const size_t inUse = std::max(pool.usedBytes, kRegionBytes);
    GiveBackBeyond(pool, std::min(inUse, kMostKeptBytes), given);
    if (const size_t limit = std::min(2 * inUse, kMostKeptBytes); pool.keptBytes > limit)
        GiveBackBeyond(pool, limit, SIZE_MAX);
}

// A kept mapping of at least `bytes`, and not much more, so that little of it lies unused; the smallest
// such.
Mapping* TakeKeptMapping(Pool& pool, size_t bytes) {
    KeptMapping* const kept = pool.keptMappings;
    KeptMapping* const end = kept + pool.keptMappingCount;
    KeptMapping* best = end;
    for (KeptMapping* at = kept; at != end; ++at)
        if (at->bytes >= bytes && at->bytes - bytes <= bytes / 4 && (best == end || at->bytes < best->bytes))
            best = at;
    if (best == end)
        return nullptr;
    Mapping* mapping = best->mapping;
    pool.keptBytes -= best->bytes;
    std::copy(best + 1, end, best);
    --pool.keptMappingCount;
    return mapping;
}

void* AllocateMappedBlock(Pool& pool, size_t bytes) {
    const size_t mapped = (bytes + kCacheLine + kPageBytes - 1) / kPageBytes * kPageBytes;
    Mapping* mapping = TakeKeptMapping(pool, mapped);
    if (!mapping)
        mapping = MapBlock(mapped);
    pool.usedBytes += mapping->bytes;
    return reinterpret_cast<char*>(mapping) + kCacheLine;
}

void FreeMappedBlock(Pool& pool, void* block) {
    auto* mapping = reinterpret_cast<Mapping*>(static_cast<char*>(block) - kCacheLine);
    const size_t bytes = mapping->bytes;
    pool.usedBytes -= bytes;
    if (pool.keptMappingCount == kMostKeptMappings) {
        UnmapBlock(mapping);
        return;
    }
    pool.keptMappings[pool.keptMappingCount++] = {bytes, mapping};
    pool.keptBytes += bytes;
    KeepWithinUse(pool, bytes);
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
    Region* region = pool.keptRegions;
    if (region) {
        pool.keptRegions = region->next;
        --pool.keptRegionCount;
        pool.keptBytes -= kRegionBytes;
    } else {
        region = new Region{MapRegion(), kAllSlabsFree, nullptr};
    }
    region->next = pool.regions;
    pool.regions = region;
    ++pool.regionCount;
    pool.usedBytes += kRegionBytes;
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

// The slab holds no blocks: it goes back to its region, and an empty region is kept for reuse.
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
    pool.usedBytes -= kRegionBytes;
    region.next = pool.keptRegions;
    pool.keptRegions = &region;
    ++pool.keptRegionCount;
    pool.keptBytes += kRegionBytes;
    KeepWithinUse(pool, kRegionBytes);
}

} // namespace

void* AllocateStoreBlock(size_t bytes) {
    if (kSlabs && bytes >= kSmallestMappedBlock)
        return AllocateMappedBlock(g_pool, bytes);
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
    if (kSlabs && bytes >= kSmallestMappedBlock)
        return FreeMappedBlock(g_pool, block);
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
    return {g_pool.regionCount + g_pool.keptRegionCount, g_pool.slabs, g_pool.liveBlocks, g_pool.usedBytes,
            g_pool.keptBytes};
}

void GiveBackKeptStoreMemory() {
    GiveBackBeyond(g_pool, 0, SIZE_MAX);
}

} // namespace obs
