// Ids with a value each (a place in a list, a record), in one array at least twice as large as the
// ids it holds, probed in turn from an id's hash: a lookup reads one or two neighbouring entries
// instead of the nodes of a hash map spread over the heap, which matters once the ids are many.
// `kFree` is the value no id takes: it marks a free entry.
#pragma once

#include "prefetch.h"
#include "store_memory.h"
#include "value.h"

#include <cstdint>
#include <vector>

namespace obs {

// The entries of a table for `ids` ids: a power of two, at least twice as many and at least 16.
inline size_t IdTableRoom(size_t ids) {
    size_t room = 16;
    while (room < ids * 2)
        room *= 2;
    return room;
}

// The place in `entries` (a power of two of them, some free) of the first entry, probed in turn from
// the id's hash, that `stop` says is the id's or free.
template <class Entry, class Allocator, class Stop>
size_t ProbeFor(const std::vector<Entry, Allocator>& entries, const GUID& id, const Stop& stop) {
    const size_t mask = entries.size() - 1;
    for (size_t at = GuidHash()(id) & mask;; at = (at + 1) & mask)
        if (stop(entries[at]))
            return at;
}

// Brings the first entry of the id's probe into the cache ahead of a lookup: a large table's entries
// lie far apart in memory.
template <class Entry, class Allocator>
void PrefetchProbe(const std::vector<Entry, Allocator>& entries, const GUID& id) {
    obs::Prefetch(&entries[GuidHash()(id) & (entries.size() - 1)]);
}

template <class T, T kFree> class IdTable {
public:
    explicit IdTable(size_t expected = 0) { Rebuild(IdTableRoom(expected)); }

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

    // Brings what an Insert or Find of the id reads first into the cache.
    void Prefetch(const GUID& id) const { PrefetchProbe(entries_, id); }

    // The id's value; kFree when the id is not there.
    T Find(const GUID& id) const { return entries_[SlotOf(id)].value; }
    bool Has(const GUID& id) const { return Find(id) != kFree; }

private:
    struct Entry {
        GUID id;
        T value;
    };

    // The place of the id's entry, or of the free one where it belongs.
    size_t SlotOf(const GUID& id) const {
        return ProbeFor(entries_, id,
                        [&](const Entry& entry) { return entry.value == kFree || entry.id == id; });
    }

    void Rebuild(size_t room) {
        StoreVector<Entry> old(room, Entry{GUID_NULL, kFree});
        old.swap(entries_);
        for (const Entry& entry : old)
            if (entry.value != kFree)
                entries_[SlotOf(entry.id)] = entry;
    }

    StoreVector<Entry> entries_;
    size_t size_ = 0;
};

// The places of ids in a list.
using IdPlaces = IdTable<uint32_t, UINT32_MAX>;
// A set of ids.
using IdSet = IdTable<bool, false>;

// Records that hold their own ids (`record->id`), found by their ids: an array at least twice as large
// as the records are many, of each record's address with its id's hash, probed in turn from the hash.
// A probe reads a record only where the hashes match, so that an insert, or a lookup of a missing id,
// reads the array alone. The records are the caller's; their addresses are what the array holds.
template <class Record> class RecordIndex {
public:
    RecordIndex() { Rebuild(IdTableRoom(0)); }

    size_t Size() const { return size_; }
    // How many records the array holds before it grows.
    size_t Room() const { return entries_.size() / 2; }
    // Room for this many records in all, made at once rather than by doubling as they come.
    void Reserve(size_t records) {
        if (records * 2 > entries_.size())
            Rebuild(IdTableRoom(records));
    }

    // Null when the id is not there.
    Record* Find(const GUID& id) const { return entries_[SlotOf(id, GuidHash()(id))].record; }
    // Brings what a Find or an Insert of the id reads first into the cache.
    void Prefetch(const GUID& id) const { PrefetchProbe(entries_, id); }

    // The record's id is not there yet.
    void Insert(Record* record) {
        if ((size_ + 1) * 2 > entries_.size())
            Rebuild(entries_.size() * 2);
        const size_t hash = GuidHash()(record->id);
        entries_[SlotOf(record->id, hash)] = {hash, record};
        ++size_;
    }

    // Takes the id's record out: the records after it in its run of entries move up into its place,
    // those whose probe passes it, so that every probe still ends at a free entry.
    void Erase(const GUID& id) {
        const size_t mask = entries_.size() - 1;
        size_t hole = SlotOf(id, GuidHash()(id));
        if (!entries_[hole].record)
            return;
        for (size_t at = (hole + 1) & mask; entries_[at].record; at = (at + 1) & mask) {
            const size_t home = entries_[at].hash & mask;
            // The entry may fill the hole when its probe, from home to where it is, passes the hole.
            if (((at - home) & mask) >= ((at - hole) & mask)) {
                entries_[hole] = entries_[at];
                hole = at;
            }
        }
        entries_[hole] = Entry{};
        --size_;
    }

    // Calls `visit` with every record, in the order of the array.
    template <class Visit> void ForEach(const Visit& visit) const {
        for (const Entry& entry : entries_)
            if (entry.record)
                visit(entry.record);
    }

    // Forgets every record, and gives back the array's room.
    void Clear() {
        entries_ = StoreVector<Entry>(IdTableRoom(0));
        size_ = 0;
    }

private:
    struct Entry {
        size_t hash = 0;
        Record* record = nullptr;
    };

    // The place of the id's entry, or of the free one where it belongs.
    size_t SlotOf(const GUID& id, size_t hash) const {
        const size_t mask = entries_.size() - 1;
        for (size_t at = hash & mask;; at = (at + 1) & mask) {
            const Entry& entry = entries_[at];
            if (!entry.record || (entry.hash == hash && entry.record->id == id))
                return at;
        }
    }

    void Rebuild(size_t room) {
        StoreVector<Entry> old(room);
        old.swap(entries_);
        const size_t mask = entries_.size() - 1;
        for (const Entry& entry : old)
            if (entry.record) {
                size_t at = entry.hash & mask;
                while (entries_[at].record)
                    at = (at + 1) & mask;
                entries_[at] = entry;
            }
    }

    StoreVector<Entry> entries_;
    size_t size_ = 0;
};

} // namespace obs
