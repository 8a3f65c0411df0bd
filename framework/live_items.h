// The module's maps of live items, keyed by item record, and the three module-wide locks.
#pragma once

#include "framework/bvim.h"
#include "utility/bvsync.h"

#include <atlbase.h>
#include <obitem.h>

#include <unordered_map>

// An entry whose item pointer is null counts as absent. The maps hold no references.
typedef std::unordered_map<CBVIM, IobItemUI*, CBVIMHash, CBVIMEqual> ObItemMap;

extern CbvCS obProviderLock;
extern CbvCS obLiveItemsLock;
extern CbvCS obTopLevelItemsLock;
// Every live item of the module.
extern ObItemMap obLiveItems;
// The live items attached without a parent item.
extern ObItemMap obTopLevelItems;

// The live item of a completed record, or null.
CComPtr<IobItemUI> obFindLiveItem(const BVIM& record);
