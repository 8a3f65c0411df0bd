// Tables of ids in one array probed in turn from an id's hash: a lookup reads one or two neighbouring
// entries instead of the nodes of a hash map spread over the heap, which matters once the ids are many.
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

// Objects that hold their own ids, found by their ids: an array at least twice as large as the objects
// are many, of a value naming each object (its address, its place in a list) with its id's hash,
// probed in turn from the hash. `idOf(value)` is the id of the object the value names; Value{} names
// none and marks a free entry. A probe reads an object only where the hashes match, so that an insert,
// or a lookup of a missing id, reads the array alone. The objects are the caller's.
template <class Value, class IdOf> class HashedIndex {
public:
    explicit HashedIndex(IdOf idOf = {}) : idOf_(idOf) { Rebuild(IdTableRoom(0)); }

    size_t Size() const { return size_; }
    // How many objects the array holds before it grows.
    size_t Room() const { return entries_.size() / 2; }
    // Room for this many objects in all, made at once rather than by doubling as they come.
    void Reserve(size_t objects) {
        if (objects * 2 > entries_.size())
            Rebuild(IdTableRoom(objects));
    }

    // Value{} when the id is not there.
    Value Find(const GUID& id) const { return entries_[SlotOf(id, GuidHash()(id))].value; }
    // Brings what a Find or an Insert of the id reads first into the cache: a large table's entries lie
    // far apart in memory.
    void Prefetch(const GUID& id) const { obs::Prefetch(&entries_[GuidHash()(id) & (entries_.size() - 1)]); }

    // The id of the object the value names is not there yet.
    void Insert(Value value) {
        if ((size_ + 1) * 2 > entries_.size())
            Rebuild(entries_.size() * 2);
        const GUID& id = idOf_(value);
        const size_t hash = GuidHash()(id);
        entries_[SlotOf(id, hash)] = {hash, value};
        ++size_;
    }

    // Takes the id's object out: the entries after it in its run move up into its place, those whose
    // probe passes it, so that every probe still ends at a free entry.
    void Erase(const GUID& id) {
        const size_t mask = entries_.size() - 1;
        size_t hole = SlotOf(id, GuidHash()(id));
        if (entries_[hole].value == Value{})
            return;
        for (size_t at = (hole + 1) & mask; entries_[at].value != Value{}; at = (at + 1) & mask) {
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

    // Calls `visit` with every value, in the order of the array.
    template <class Visit> void ForEach(const Visit& visit) const {
        for (const Entry& entry : entries_)
            if (entry.value != Value{})
                visit(entry.value);
    }

    // Forgets every object, and gives back the array's room.
    void Clear() {
        entries_ = StoreVector<Entry>(IdTableRoom(0));
        size_ = 0;
    }

private:
    struct Entry {
        size_t hash = 0;
        Value value{};
    };

    // The place of the id's entry, or of the free one where it belongs.
    size_t SlotOf(const GUID& id, size_t hash) const {
        const size_t mask = entries_.size() - 1;
        for (size_t at = hash & mask;; at = (at + 1) & mask) {
            const Entry& entry = entries_[at];
            if (entry.value == Value{} || (entry.hash == hash && idOf_(entry.value) == id))
                return at;
        }
    }

    void Rebuild(size_t room) {
        StoreVector<Entry> old(room);
        old.swap(entries_);
        const size_t mask = entries_.size() - 1;
        for (const Entry& entry : old)
            if (entry.value != Value{}) {
                size_t at = entry.hash & mask;
                while (entries_[at].value != Value{})
                    at = (at + 1) & mask;
                entries_[at] = entry;
            }
    }

    IdOf idOf_;
    StoreVector<Entry> entries_;
    size_t size_ = 0;
};

template <class Record> struct IdOfRecord {
    const GUID& operator()(Record* record) const { return record->id; }
};
// Records that hold their own ids (`record->id`), by their addresses.
template <class Record> using RecordIndex = HashedIndex<Record*, IdOfRecord<Record>>;

} // namespace obs
