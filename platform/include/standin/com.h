// Test interface of the COM run-time stand-in: live allocations and repeatable GUIDs.
#pragma once

#include <objbase.h>

namespace standin {

// Blocks from CoTaskMemAlloc/CoTaskMemRealloc not yet freed.
long LiveTaskMemoryBlocks();
// BSTRs from the SysAlloc* functions not yet freed.
long LiveBStrings();

// Makes CoCreateGuid answer a repeatable sequence derived from the seed.
void SetGuidSeed(unsigned long seed);

} // namespace standin
