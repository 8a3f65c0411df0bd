/*
 * Finds records by linear probing: the hash picks a starting slot, and the search steps on,
 * wrapping at the end, until it meets a match or a slot marked free. Slots hold indexes into the
 * dense entry array, so a change of an entry's place there must be mirrored in its slot. Add calls
 * MakeRoom first, which keeps some slots free; a search for a missing record ends only at one of
 * those.
 */
#include "framework/item_map.h"

namespace {

constexpr size_t kNoSlot = static_cast<size_t>(-1);

} // namespace

size_t ObItemMap::SlotOf(const BVIM& record, uint32_t hash) const {
    if (slots_.empty())
        return kNoSlot;
    const size_t mask = slots_.size() - 1;
    // With 16 slots the mask is 15, so hash 0x2F starts at slot 15 and goes on to slot 0.
    for (size_t at = hash & mask;; at = (at + 1) & mask) {
        const Slot& slot = slots_[at];
        if (slot.entry == kFree)
            return kNoSlot;
        // The kErased test must come first, since that mark is no index into entries_.
        if (slot.entry != kErased && slot.hash == hash && CBVIM::Equal(entries_[slot.entry].first, record))
            return at;
    }
}

// The entry must have a slot: the loop does not stop at a free one.
size_t ObItemMap::SlotOfEntry(uint32_t entry) const {
    const size_t mask = slots_.size() - 1;
    size_t at = HashOf(entries_[entry].first) & mask;
    while (slots_[at].entry != entry)
        at = (at + 1) & mask;
    return at;
}

ObItemMap::iterator ObItemMap::find(const BVIM& record) {
    const size_t slot = SlotOf(record, HashOf(record));
    return slot == kNoSlot ? end() : begin() + slots_[slot].entry;
}

IobItemUI*& ObItemMap::operator[](const BVIM& record) {
    const uint32_t hash = HashOf(record);
    if (const size_t slot = SlotOf(record, hash); slot != kNoSlot)
        return entries_[slots_[slot].entry].second;
    CBVIM key;
    CBVIM::Copy(key, record);
    return Add(std::move(key), hash, nullptr)->second;
}

void ObItemMap::insert_or_assign(CBVIM&& record, IobItemUI* item) {
    const uint32_t hash = HashOf(record);
    if (const size_t slot = SlotOf(record, hash); slot != kNoSlot)
        entries_[slots_[slot].entry].second = item;
    else
        Add(std::move(record), hash, item);
}

// The room is made and the entry added before its slot is taken, so that a failure to allocate leaves
// the map as it was.
ObItemMap::iterator ObItemMap::Add(CBVIM&& record, uint32_t hash, IobItemUI* item) {
    MakeRoom();
    entries_.emplace_back(std::move(record), item);
    // Read after MakeRoom, which may have replaced the array with a larger one.
    const size_t mask = slots_.size() - 1;
    size_t at = hash & mask;
    // No search for an equal record is made here, so callers must have found none; an erased slot
    // is used again.
    while (slots_[at].entry != kFree && slots_[at].entry != kErased)
        at = (at + 1) & mask;
    if (slots_[at].entry == kErased)
        --erased_;
    slots_[at] = {hash, static_cast<uint32_t>(entries_.size() - 1)};
    return &entries_.back();
}

void ObItemMap::erase(iterator entry) {
    const auto index = static_cast<uint32_t>(entry - begin());
    const auto last = static_cast<uint32_t>(entries_.size() - 1);
    // Marked erased, not free: a free slot would cut off records that were probed past this one.
    slots_[SlotOfEntry(index)].entry = kErased;
    ++erased_;
    if (index != last) {
        // Must precede the move, because SlotOfEntry hashes the record still at `last`. Erasing
        // entry 1 of 4 makes the slot of entry 3 say 1.
        slots_[SlotOfEntry(last)].entry = index;
        entries_[index] = std::move(entries_[last]);
    }
    entries_.pop_back();
}

void ObItemMap::clear() {
    entries_.clear();
    for (Slot& slot : slots_)
        slot = {0, kFree};
    erased_ = 0;
}

// Rebuilt at least four times as large as the entries, so that as many changes again pass before the
// next rebuild; the erased slots go.
void ObItemMap::MakeRoom() {
    // 16 slots take an eighth entry, as 8 * 2 is 16; a ninth needs 18, and the rebuild goes to 64,
    // the first power of two not below 36.
    if ((entries_.size() + erased_ + 1) * 2 <= slots_.size())
        return;
    size_t room = 16;
    while (room < (entries_.size() + 1) * 4)
        room *= 2;
    std::vector<Slot> slots(room, Slot{0, kFree});
    const size_t mask = room - 1;
    for (uint32_t entry = 0; entry < entries_.size(); ++entry) {
        const uint32_t hash = HashOf(entries_[entry].first);
        size_t at = hash & mask;
        while (slots[at].entry != kFree)
            at = (at + 1) & mask;
        slots[at] = {hash, entry};
    }
    slots_.swap(slots);
    erased_ = 0;
}
