/*
 * Puts an item under its record in two shared maps and takes it out again, holding one map's lock
 * at a time. Removal compares the stored pointer as well as the record, so an item that leaves
 * late cannot drop the entry of one that has replaced it.
 */
#include "framework/item_registration.h"

#include "framework/live_items.h"

namespace {

void SetEntry(ObItemMap& map, CbvCS& lock, const BVIM& record, IobItemUI* item) {
    // Copied before the lock is taken, which keeps the copying out of the locked stretch.
    CBVIM key;
    CBVIM::Copy(key, record);
    CbvLockGuard guard(&lock, INFINITE);
    map.insert_or_assign(std::move(key), item);
}

void EraseEntryOf(ObItemMap& map, CbvCS& lock, const BVIM& record, IobItemUI* item) {
    CbvLockGuard guard(&lock, INFINITE);
    auto entry = map.find(record);
    if (entry != map.end() && entry->second == item)
        map.erase(entry);
}

} // namespace

void obEnterLiveItem(const BVIM& record, IobItemUI* item, bool topLevel) {
    if (topLevel)
        SetEntry(obTopLevelItems, obTopLevelItemsLock, record, item);
    try {
        SetEntry(obLiveItems, obLiveItemsLock, record, item);
    } catch (...) {
        if (topLevel)
            EraseEntryOf(obTopLevelItems, obTopLevelItemsLock, record, item);
        throw;
    }
}

void obLeaveLiveItems(const BVIM& record, IobItemUI* item) {
    EraseEntryOf(obLiveItems, obLiveItemsLock, record, item);
    EraseEntryOf(obTopLevelItems, obTopLevelItemsLock, record, item);
}
