#include "framework/live_items.h"

CbvCS obProviderLock;
CbvCS obLiveItemsLock;
CbvCS obTopLevelItemsLock;
ObItemMap obLiveItems;
ObItemMap obTopLevelItems;

IobItemUI* obFindLiveItem(const BVIM& record) {
    CbvLockGuard guard(&obLiveItemsLock, INFINITE);
    auto entry = obLiveItems.find(record);
    IobItemUI* item = entry == obLiveItems.end() ? nullptr : entry->second;
    if (item)
        item->AddRef();
    return item;
}
