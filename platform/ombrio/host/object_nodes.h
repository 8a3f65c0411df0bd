// The first and the last node of each object the tree shows, in one array at least twice as large as
// the objects, probed in turn from the object's hash: a lookup reads one or two neighbouring entries
// instead of the nodes of a hash map spread over the heap. The nodes chain the others of their object
// themselves, in the order they were kept.
#pragma once

#include <guiddef.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace ombrio {

class ObjectNodes {
public:
    static constexpr size_t kNone = static_cast<size_t>(-1);

    // The object's first node; kNone when it has none.
    size_t First(const GUID& object) const {
        return entries_.empty() ? kNone : entries_[SlotOf(entries_, object)].first;
    }
    // Makes the node the object's last; answers the node that was last before, for the caller to chain
    // the new one after it (kNone when the node is the object's first).
    size_t Append(const GUID& object, size_t node) {
        if ((objects_ + 1) * 2 > entries_.size())
            Grow();
        Entry& entry = entries_[SlotOf(entries_, object)];
        const size_t last = entry.last;
        if (entry.first == kNone) {
            entry = {object, node, node};
            ++objects_;
        } else {
            entry.last = node;
        }
        return last;
    }
    // Forgets every object; the room stays for the next tree.
    void Clear() {
        for (Entry& entry : entries_)
            entry = Entry{};
        objects_ = 0;
    }

private:
    struct Entry {
        GUID object{};
        size_t first = kNone; // kNone: a free entry
        size_t last = kNone;
    };

    static size_t Hash(const GUID& object) {
        uint32_t words[4];
        std::memcpy(words, &object, sizeof words);
        uint32_t hash = 0x811C9DC5u;
        for (uint32_t word : words)
            hash = (hash ^ word) * 0x01000193u;
        return hash ^ (hash >> 15);
    }
    // The place of the object's entry, or of the free one where it belongs; `entries` is a power of two
    // long and never full.
    static size_t SlotOf(const std::vector<Entry>& entries, const GUID& object) {
        const size_t mask = entries.size() - 1;
        size_t at = Hash(object) & mask;
        while (entries[at].first != kNone && !IsEqualGUID(entries[at].object, object))
            at = (at + 1) & mask;
        return at;
    }
    void Grow() {
        std::vector<Entry> old(entries_.empty() ? 64 : entries_.size() * 2);
        old.swap(entries_);
        for (const Entry& entry : old)
            if (entry.first != kNone)
                entries_[SlotOf(entries_, entry.object)] = entry;
    }

    std::vector<Entry> entries_;
    size_t objects_ = 0;
};

} // namespace ombrio
