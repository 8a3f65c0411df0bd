// Ids with a value each (a place in a list, a record), in one array at least twice as large as the
// ids it holds, probed in turn from an id's hash: a lookup reads one or two neighbouring entries
// instead of the nodes of a hash map spread over the heap, which matters once the ids are many.
// `kFree` is the value no id takes: it marks a free entry.
#pragma once

#include "value.h"

#include <cstdint>
#include <vector>

namespace obs {

template <class T, T kFree> class IdTable {
public:
    explicit IdTable(size_t expected = 0) { Rebuild(RoomFor(expected)); }

    // Adds the id with its value; false, and nothing changed, when the id is there already.
    bool Insert(const GUID& id, T value) {
        if ((size_ + 1) * 2 > entries_.size())
            Rebuild(entries_.size() * 2);
        Entry& entry = entries_[SlotOf(id)];
        if (entry.value != kFree)
            return false;
        entry = {id, value};
        ++size_;
        return true;
    }

    // The id's value; kFree when the id is not there.
    T Find(const GUID& id) const { return entries_[SlotOf(id)].value; }
    bool Has(const GUID& id) const { return Find(id) != kFree; }

private:
    struct Entry {
        GUID id;
        T value;
    };

    static size_t RoomFor(size_t ids) {
        size_t room = 16;
        while (room < ids * 2)
            room *= 2;
        return room;
    }

    // The place of the id's entry, or of the free one where it belongs.
    size_t SlotOf(const GUID& id) const {
        const size_t mask = entries_.size() - 1;
        for (size_t at = GuidHash()(id) & mask;; at = (at + 1) & mask)
            if (entries_[at].value == kFree || entries_[at].id == id)
                return at;
    }

    void Rebuild(size_t room) {
        std::vector<Entry> old(room, Entry{GUID_NULL, kFree});
        old.swap(entries_);
        for (const Entry& entry : old)
            if (entry.value != kFree)
                entries_[SlotOf(entry.id)] = entry;
    }

    std::vector<Entry> entries_;
    size_t size_ = 0;
};

// The places of ids in a list.
using IdPlaces = IdTable<uint32_t, UINT32_MAX>;
// A set of ids.
using IdSet = IdTable<bool, false>;

} // namespace obs
