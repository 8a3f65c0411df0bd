// The module's maps of live items, keyed by item record, and the three module-wide locks.
#pragma once

#include "framework/bvim.h"
#include "framework/item_map.h"
#include "utility/bvsync.h"

#include <atlbase.h>
#include <obitem.h>

extern CbvCS obProviderLock;
extern CbvCS obLiveItemsLock;
extern CbvCS obTopLevelItemsLock;
// In both maps an entry whose item pointer is null counts as absent; the maps hold no references.
// Every live item of the module.
extern ObItemMap obLiveItems;
// The live items attached without a parent item.
extern ObItemMap obTopLevelItems;

// The live item of a completed record, or null.
CComPtr<IobItemUI> obFindLiveItem(const BVIM& record);
