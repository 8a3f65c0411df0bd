// Entering a newly initialised item into the module's maps of live items.
#pragma once

#include <obitem.h>

// Sets the entries of the record to the item: in the top-level map first when `topLevel`, then in the
// map of all live items, each under its own lock. When the second entry cannot be made, the first is
// taken back before the failure is rethrown, so no map keeps an item that is about to be released.
void obEnterLiveItem(const BVIM& record, IobItemUI* item, bool topLevel);
// Removes the record's entries from both maps where they name the item.
void obLeaveLiveItems(const BVIM& record, IobItemUI* item);
