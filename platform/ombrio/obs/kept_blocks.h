// Blocks of one size whose memory is kept when they are given back, up to a bound, for the next to
// be taken: for the store's small objects that are made and released on almost every call of some
// kind, and only on the store's thread.
#pragma once

#include <cstddef>
#include <new>

namespace obs {

template <size_t kBytes> class KeptBlocks {
public:
    static void* Take(size_t bytes) noexcept {
        if (!kept_ || bytes != kBytes)
            return ::operator new(bytes, std::nothrow);
        Kept* taken = kept_;
        kept_ = taken->next;
        --count_;
        return taken;
    }
    static void Give(void* block, size_t bytes) noexcept {
        if (!block)
            return;
        if (count_ == kMost || bytes != kBytes) {
            ::operator delete(block);
            return;
        }
        kept_ = new (block) Kept{kept_};
        ++count_;
    }

private:
    struct Kept {
        Kept* next;
    };
    static constexpr size_t kMost = 64;
    static inline Kept* kept_ = nullptr;
    static inline size_t count_ = 0;
};

} // namespace obs
