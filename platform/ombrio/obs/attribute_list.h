// The attributes of a stored object: its values in one array sorted by attribute id, so that a lookup
// is a binary search over memory that lies together, and an object costs little more than its values.
#pragma once

#include "prefetch.h"
#include "store_memory.h"
#include "value.h"

#include <algorithm>
#include <vector>

namespace obs {

struct Attribute {
    ULONG id;
    // The configuration's generation in which the value's change was last journaled (0: never).
    uint32_t journaled;
    Value value;
};

// Where a list's entries lie and how many there are: what a handle keeps to reach its object's values
// without reading the object's record. Valid while AttributeList::Moves() stays the same.
struct AttributeView {
    Attribute* first = nullptr;
    size_t count = 0;

    Attribute* Find(ULONG id) const {
        Attribute* last = first + count;
        Attribute* at = std::lower_bound(
            first, last, id, [](const Attribute& entry, ULONG wanted) { return entry.id < wanted; });
        return at != last && at->id == id ? at : nullptr;
    }
};

// Whether the attribute found holds the 32-bit number: a write of it would change nothing.
inline bool Holds(const Attribute* found, uint32_t number) {
    const auto* held = found ? std::get_if<uint32_t>(&found->value) : nullptr;
    return held && *held == number;
}

class AttributeList {
    using Entries = std::vector<Attribute, StoreAllocator<Attribute>>;

public:
    using iterator = Entries::iterator;
    using const_iterator = Entries::const_iterator;

    AttributeList() = default;
    AttributeList(const AttributeList& other) : entries_(other.entries_) {}
    AttributeList(AttributeList&& other) noexcept : entries_(std::move(other.entries_)) { ++moves_; }
    AttributeList& operator=(const AttributeList& other) {
        entries_ = other.entries_;
        ++moves_;
        return *this;
    }
    AttributeList& operator=(AttributeList&& other) noexcept {
        entries_ = std::move(other.entries_);
        ++moves_;
        return *this;
    }
    ~AttributeList() { ++moves_; }

    // Counts the changes, in any list, of where its entries lie or how many there are: a view of a
    // list stays valid while the count stays the same.
    static uint64_t Moves() { return moves_; }
    AttributeView View() { return {entries_.data(), entries_.size()}; }

    Attribute* Find(ULONG id) { return View().Find(id); }
    const Attribute* Find(ULONG id) const { return const_cast<AttributeList*>(this)->Find(id); }
    // Adds an attribute the list does not hold, in its place.
    Attribute& Insert(ULONG id, Value value, uint32_t journaled = 0) {
        auto at = entries_.empty() || entries_.back().id < id ? entries_.end() : LowerBound(id);
        ++moves_;
        return *entries_.insert(at, Attribute{id, journaled, std::move(value)});
    }
    void Erase(ULONG id) {
        auto at = LowerBound(id);
        if (at != entries_.end() && at->id == id) {
            entries_.erase(at);
            ++moves_;
        }
    }
    // The attributes, sorted by id and each once, in memory of their own size.
    template <class Iterator> void Assign(Iterator first, Iterator last) {
        entries_.assign(first, last);
        ++moves_;
    }
    // Brings the values into the cache ahead of a lookup.
    void Prefetch() const { obs::Prefetch(entries_.data(), entries_.size() * sizeof(Attribute)); }
    // Gives back the room that appending left unused.
    void Fit() {
        entries_.shrink_to_fit();
        ++moves_;
    }
    // Whether the next Insert moves the list into larger memory, with room it may not fill.
    bool Full() const { return entries_.size() == entries_.capacity(); }

    // The values may change in place; the ids stay.
    iterator begin() { return entries_.begin(); }
    iterator end() { return entries_.end(); }
    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }
    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }

private:
    iterator LowerBound(ULONG id) {
        return std::lower_bound(entries_.begin(), entries_.end(), id,
                                [](const Attribute& entry, ULONG wanted) { return entry.id < wanted; });
    }

    Entries entries_;
    // The store runs on one thread; the count starts above 0, which no view is valid for.
    static inline uint64_t moves_ = 1;
};

} // namespace obs
