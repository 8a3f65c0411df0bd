// Item records with an item each, kept one after the other in one array and found through a probed
// array of their hashes: a lookup reads a hash or two and one entry, instead of the nodes of a hash map
// spread over the heap, which matters once the module's items are thousands.
#pragma once

#include "framework/bvim.h"

#include <obitem.h>

#include <cstdint>
#include <utility>
#include <vector>

class ObItemMap {
public:
    using value_type = std::pair<CBVIM, IobItemUI*>;
    using iterator = value_type*;
    using const_iterator = const value_type*;

    iterator begin() { return entries_.data(); }
    iterator end() { return entries_.data() + entries_.size(); }
    const_iterator begin() const { return entries_.data(); }
    const_iterator end() const { return entries_.data() + entries_.size(); }
    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }

    // The entry of a record equal to `record` (CBVIM::Equal); end() when none.
    iterator find(const BVIM& record);
    size_t count(const BVIM& record) { return find(record) == end() ? 0 : 1; }
    // The item of the record's entry, made with no item when there is none.
    IobItemUI*& operator[](const BVIM& record);
    // Sets the record's entry to the item, made from `record` when there is none.
    void insert_or_assign(CBVIM&& record, IobItemUI* item);
    // Removes the entry; the last entry takes its place, so iterators past it no longer hold.
    void erase(iterator entry);
    // Removes every entry; the storage stays.
    void clear();

private:
    // A place of the probed array: the hash of its record and the record's place in entries_.
    struct Slot {
        uint32_t hash;
        uint32_t entry;
    };
    static constexpr uint32_t kFree = UINT32_MAX;
    static constexpr uint32_t kErased = UINT32_MAX - 1; // a probe goes on past it

    static uint32_t HashOf(const BVIM& record) { return static_cast<uint32_t>(CBVIMHash()(record)); }
    // The slot of the record's entry; kFree when it has none.
    size_t SlotOf(const BVIM& record, uint32_t hash) const;
    // The slot that names entries_[entry].
    size_t SlotOfEntry(uint32_t entry) const;
    iterator Add(CBVIM&& record, uint32_t hash, IobItemUI* item);
    // Room for one more entry: the probed array is kept at most half used, erased slots counted.
    void MakeRoom();

    std::vector<value_type> entries_;
    std::vector<Slot> slots_; // a power of two of them, or none
    size_t erased_ = 0;       // slots marked kErased
};
