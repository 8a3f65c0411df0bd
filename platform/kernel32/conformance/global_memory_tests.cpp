// Global memory: fixed and moveable blocks, their locks and reallocation.
#include <conformance.h>

#include <cstring>

namespace {

// Checks the two kinds of global block. A fixed block's handle is its address, while a moveable
// block has to be locked to get an address, counts its locks, and may change address when
// reallocated though its handle stays the same. Several calls report through unusual results:
// GlobalFree returns null on success, and GlobalUnlock returns false both for the final unlock and
// for a failure, which only the last error tells apart.
TEST(GlobalMemory, FixedBlockIsItsOwnAddress) {
    HGLOBAL block = GlobalAlloc(GMEM_FIXED | GMEM_ZEROINIT, 16);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(GlobalLock(block), block);
    EXPECT_EQ(static_cast<const BYTE*>(block)[15], 0) << "zero-initialised";
    EXPECT_TRUE(GlobalUnlock(block));
    EXPECT_EQ(GlobalSize(block), 16u);
    EXPECT_EQ(GlobalFree(block), nullptr);
}

TEST(GlobalMemory, MoveableBlockCountsItsLocks) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 8);
    ASSERT_NE(block, nullptr);
    void* first = GlobalLock(block);
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, static_cast<void*>(block)) << "the handle is not the address";
    EXPECT_EQ(GlobalLock(block), first);
    // The count goes from 2 to 1 here, then to 0 with a false result; a further unlock finds
    // nothing locked.
    EXPECT_TRUE(GlobalUnlock(block)) << "still locked once";
    // Set to a real error first, so that NO_ERROR below must come from the unlock.
    SetLastError(ERROR_INVALID_HANDLE);
    EXPECT_FALSE(GlobalUnlock(block));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(NO_ERROR)) << "unlocked, no failure";
    EXPECT_FALSE(GlobalUnlock(block));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_LOCKED));
    EXPECT_EQ(GlobalFree(block), nullptr);
}

TEST(GlobalMemory, ReallocatedMoveableBlockKeepsHandleAndContentsButMoves) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 4);
    auto* before = static_cast<char*>(GlobalLock(block));
    std::memcpy(before, "abcd", 4);
    // Unlocked so that the block is free to move; the old pointer must not be used after the
    // reallocation.
    GlobalUnlock(block);
    EXPECT_EQ(GlobalReAlloc(block, 64, GMEM_MOVEABLE | GMEM_ZEROINIT), block);
    EXPECT_EQ(GlobalSize(block), 64u);
    auto* after = static_cast<char*>(GlobalLock(block));
    EXPECT_EQ(std::memcmp(after, "abcd", 4), 0);
    EXPECT_EQ(after[63], 0) << "the grown part is zeroed when asked";
    GlobalUnlock(block);
    GlobalFree(block);
}

TEST(GlobalMemory, ABlockShrinksInPlace) {
    HGLOBAL moveable = GlobalAlloc(GMEM_MOVEABLE, 8);
    void* locked = GlobalLock(moveable);
    // Without GMEM_MOVEABLE a locked block has to stay where it is, which works here because 4
    // bytes fit in the 8 it has.
    EXPECT_EQ(GlobalReAlloc(moveable, 4, 0), moveable) << "a locked block";
    EXPECT_EQ(GlobalSize(moveable), 4u);
    EXPECT_EQ(GlobalLock(moveable), locked);
    // Two unlocks for the two locks taken above.
    GlobalUnlock(moveable);
    GlobalUnlock(moveable);
    GlobalFree(moveable);

    HGLOBAL fixed = GlobalAlloc(GMEM_FIXED, 16);
    EXPECT_EQ(GlobalReAlloc(fixed, 8, 0), fixed);
    EXPECT_EQ(GlobalSize(fixed), 8u);
    GlobalFree(fixed);
}

TEST(GlobalMemory, InvalidHandlesAndEmptyBlocks) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 0);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(GlobalLock(block), nullptr) << "a block of no bytes has no address";
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DISCARDED));
    GlobalFree(block);

    // On failure the handle itself comes back, so a result equal to block means it was refused.
    EXPECT_EQ(GlobalFree(block), block) << "freed twice";
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_EQ(GlobalSize(block), 0u);
    EXPECT_EQ(GlobalLock(block), nullptr);
    EXPECT_EQ(GlobalReAlloc(block, 8, GMEM_MOVEABLE), nullptr);
    EXPECT_EQ(GlobalFree(nullptr), nullptr);
}

} // namespace
