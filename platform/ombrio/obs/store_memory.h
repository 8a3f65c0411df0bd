// The memory of the store's records, attribute lists and handles. A call on a handle reads the
// handle, its object's record and attribute list; with many objects these lie far apart, and each
// read would miss the processor's caches and its page-translation cache. Small blocks are therefore
// cut from slabs of one block size each, and the slabs from 2 MiB regions the kernel is asked to back
// with huge pages, so that a few translations cover every object. A slab whose blocks are all free
// goes back to its region. Large blocks (tables, long lists) are mapped on their own.
//
// Memory taken from the kernel anew costs a fault for each page touched, and a large configuration
// freed and the next one made would take it all again: an empty region and a large block given back
// are kept for reuse. What is kept goes back to the kernel beyond what the store holds in use (but for
// one region), what was kept first first, as far as a block no larger than the one just given back
// allows, so that a call pays for no more than it gave back; it never stays beyond twice what is in
// use, nor beyond kMostKeptBytes: what is kept and not taken again while a large import is under way
// adds to the most the process holds. The store runs on one thread.
#pragma once

#include <cstddef>
#include <vector>

namespace obs {

// Blocks of up to this many bytes come from the slabs, of at least the second are mapped on their
// own; those between from the heap.
constexpr size_t kLargestSlabBlock = 2048;
constexpr size_t kSmallestMappedBlock = size_t{512} << 10;
// The most memory kept for reuse.
constexpr size_t kMostKeptBytes = size_t{32} << 20;

// A block of at least `bytes`, aligned for any of the store's values; never null.
void* AllocateStoreBlock(size_t bytes);
// Gives back a block of AllocateStoreBlock, with the size it was asked for.
void FreeStoreBlock(void* block, size_t bytes);

// What the slabs hold now: for tests and the benchmarks.
struct StoreMemoryUse {
    size_t regions;    // regions taken from the kernel, the kept empty ones included
    size_t slabs;      // slabs holding blocks
    size_t liveBlocks; // slab blocks handed out and not given back
    size_t usedBytes;  // regions in use and mapped blocks handed out
    size_t keptBytes;  // empty regions and mapped blocks kept for reuse
};
StoreMemoryUse CurrentStoreMemoryUse();

// Gives every kept region and block back to the kernel: for a measure of what the store holds.
void GiveBackKeptStoreMemory();

// A slab's blocks begin on a cache line, and lie one after the other: blocks whose size is a whole
// number of lines each begin on one.
constexpr size_t kCacheLine = 64;

// A standard allocator over the store's blocks: every one equals every other. With `kLines`, a block
// is a whole number of cache lines, so that a search over a small array reads as few lines as it can.
template <class T, bool kLines = false> struct StoreAllocator {
    using value_type = T;
    static_assert(alignof(T) <= 8, "blocks are aligned to 8 bytes");
    template <class U> struct rebind { using other = StoreAllocator<U, kLines>; };

    StoreAllocator() = default;
    template <class U> StoreAllocator(const StoreAllocator<U, kLines>&) {}

    T* allocate(size_t count) { return static_cast<T*>(AllocateStoreBlock(Bytes(count))); }
    void deallocate(T* block, size_t count) { FreeStoreBlock(block, Bytes(count)); }
    template <class U> bool operator==(const StoreAllocator<U, kLines>&) const { return true; }

private:
    static size_t Bytes(size_t count) {
        const size_t bytes = count * sizeof(T);
        return kLines ? (bytes + kCacheLine - 1) / kCacheLine * kCacheLine : bytes;
    }
};

// A vector in the store's blocks: a long one in memory kept for reuse.
template <class T> using StoreVector = std::vector<T, StoreAllocator<T>>;

} // namespace obs
