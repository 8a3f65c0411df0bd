// The global memory's test interface: the blocks alive and their lock counts; and blocks that move
// whenever they may and grow only by moving, so that an address kept across a reallocation shows as
// stale (the system may grow a block in place when there is room).
#include <standin/global_memory.h>

#include <gtest/gtest.h>

namespace {

TEST(GlobalMemory, BlocksAndLocksAreCounted) {
    const long live = standin::LiveGlobalMemoryBlocks();
    HGLOBAL fixed = GlobalAlloc(GMEM_FIXED, 16);
    EXPECT_EQ(standin::GlobalMemoryLockCount(fixed), 0) << "a fixed block has no lock count";
    HGLOBAL moveable = GlobalAlloc(GMEM_MOVEABLE, 8);
    EXPECT_EQ(standin::LiveGlobalMemoryBlocks(), live + 2);
    GlobalLock(moveable);
    GlobalLock(moveable);
    EXPECT_EQ(standin::GlobalMemoryLockCount(moveable), 2);
    GlobalUnlock(moveable);
    EXPECT_EQ(standin::GlobalMemoryLockCount(moveable), 1);
    GlobalUnlock(moveable);
    GlobalFree(fixed);
    GlobalFree(moveable);
    EXPECT_EQ(standin::LiveGlobalMemoryBlocks(), live);
    EXPECT_EQ(standin::GlobalMemoryLockCount(moveable), -1) << "a freed block";
}

TEST(GlobalMemory, AReallocatedMoveableBlockMoves) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 4);
    void* before = GlobalLock(block);
    GlobalUnlock(block);
    ASSERT_EQ(GlobalReAlloc(block, 64, GMEM_MOVEABLE), block);
    EXPECT_NE(GlobalLock(block), before) << "an address kept across the reallocation is stale";
    GlobalUnlock(block);
    GlobalFree(block);
}

TEST(GlobalMemory, ALockedOrFixedBlockGrowsOnlyWhenAllowedToMove) {
    HGLOBAL moveable = GlobalAlloc(GMEM_MOVEABLE, 8);
    GlobalLock(moveable);
    EXPECT_EQ(GlobalReAlloc(moveable, 16, 0), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY));
    EXPECT_EQ(GlobalReAlloc(moveable, 4, 0), moveable) << "shrinking in place";
    EXPECT_EQ(GlobalSize(moveable), 4u);
    GlobalFree(moveable);

    HGLOBAL fixed = GlobalAlloc(GMEM_FIXED, 8);
    EXPECT_EQ(GlobalReAlloc(fixed, 16, 0), nullptr);
    HGLOBAL moved = GlobalReAlloc(fixed, 16, GMEM_MOVEABLE);
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(GlobalSize(moved), 16u);
    EXPECT_NE(moved, fixed) << "a fixed block that moves has a new address";
    EXPECT_EQ(GlobalSize(fixed), 0u) << "the old address is no block any more";
    GlobalFree(moved);
}

} // namespace
