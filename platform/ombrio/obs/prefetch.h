// A hint to the processor to bring memory into its cache ahead of its use.
#pragma once

#include <cstddef>

namespace obs {

// How many objects ahead of its work a pass through many asks for what it will read: table entries
// that ids' hashes scatter over a table far larger than the cache, or records strewn across memory.
constexpr size_t kFetchAhead = 8;

// Changes nothing and never faults, whatever the address; the build's target processor has no such
// instruction by default, so it is written out.
inline void Prefetch(const void* address) {
    asm volatile("prefetcht0 (%0)" : : "r"(address));
}

// Every cache line of `size` bytes from `address`.
inline void Prefetch(const void* address, size_t size) {
    constexpr size_t kLine = 64;
    const char* first = static_cast<const char*>(address);
    for (size_t offset = 0; offset < size; offset += kLine)
        Prefetch(first + offset);
    if (size)
        Prefetch(first + size - 1);
}

} // namespace obs
