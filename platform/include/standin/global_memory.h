// Test interface of the global memory of the kernel stand-in.
#pragma once

#include <windows.h>

namespace standin {

// Blocks from GlobalAlloc not yet freed (for leak checks).
long LiveGlobalMemoryBlocks();
// The lock count of a moveable block (0 for a fixed one); -1 when the handle is no block.
long GlobalMemoryLockCount(HGLOBAL hMem);

} // namespace standin
