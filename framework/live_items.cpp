#include "framework/live_items.h"

CbvCS obProviderLock;
CbvCS obLiveItemsLock;
CbvCS obTopLevelItemsLock;
ObItemMap obLiveItems;
ObItemMap obTopLevelItems;

// The reference is taken under the lock, so the item cannot leave the map in between.
CComPtr<IobItemUI> obFindLiveItem(const BVIM& record) {
    CbvLockGuard guard(&obLiveItemsLock, INFINITE);
    auto entry = obLiveItems.find(record);
    return entry == obLiveItems.end() ? nullptr : entry->second;
}
