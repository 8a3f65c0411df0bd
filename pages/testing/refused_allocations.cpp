/*
 * Replaces the nothrow operator new for the whole program: a set number of requests of exactly the
 * chosen size return null, and other requests go to the ordinary operator.
 */
#include "pages/testing/refused_allocations.h"

#include <atomic>
#include <new>

namespace {
std::atomic<std::size_t> refusedSize{0};
std::atomic<int> refusals{0};
} // namespace

void RefuseAllocations(std::size_t size, int count) {
    refusedSize = size;
    refusals = count;
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (size == refusedSize && refusals > 0) {
        --refusals;
        return nullptr;
    }
    // The ordinary operator throws on failure, which a noexcept function must turn into null.
    try {
        return ::operator new(size);
    } catch (...) {
        return nullptr;
    }
}
