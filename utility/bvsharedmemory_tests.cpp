/*
 * Checks the size, sharing and failure results of the shared memory blocks, and that closing one
 * gives its handles back.
 */
#include "utility/bvsharedmemory.h"

#include <standin/kernel_objects.h>

#include <gtest/gtest.h>

namespace {

// The system opens a handle of its own at the process's first named object: a first block comes before
// the count.
TEST(SharedMemory, BlockIsFourBytesLargerThanAskedFor) {
    bvSharedMemory block{};
    bvCreateSharedMemory("Status", 100, block);
    bvCloseSharedMemory(block.pView, block.hMapping);
    const size_t handles = standin::OpenKernelHandles();
    auto* view = static_cast<unsigned char*>(bvCreateSharedMemory("Status", 100, block));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view, block.pView);
    EXPECT_EQ(standin::FileMappingSize(block.hMapping), 104u);
    // Byte 103 is the last of 100 + 4, so the write shows that the view covers the extra bytes
    // too.
    view[103] = 0x5A;
    bvCloseSharedMemory(block.pView, block.hMapping);
    EXPECT_EQ(standin::OpenKernelHandles(), handles);
}

TEST(SharedMemory, SameNameSharesTheBlock) {
    bvSharedMemory first{}, second{};
    auto* writer = static_cast<char*>(bvCreateSharedMemory("Status", 16, first));
    auto* reader = static_cast<const char*>(bvCreateSharedMemory("Status", 16, second));
    // Offset 19 is the last byte of 16 + 4; the second view sees it because both map the same
    // named object.
    writer[19] = 'z';
    EXPECT_EQ(reader[19], 'z');
    bvCloseSharedMemory(second.pView, second.hMapping);
    bvCloseSharedMemory(first.pView, first.hMapping);
}

TEST(SharedMemory, FailedMappingLeavesTheBlockNull) {
    // The fields start non-null, so null afterwards proves that the failed call overwrote them.
    bvSharedMemory block{reinterpret_cast<LPVOID>(1), reinterpret_cast<HANDLE>(1)};
    EXPECT_EQ(bvCreateSharedMemory("", 0xFFFFFFFC, block), nullptr) << "size + 4 wraps to 0";
    EXPECT_EQ(block.pView, nullptr);
    EXPECT_EQ(block.hMapping, nullptr);
}

} // namespace
