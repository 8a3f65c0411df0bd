#include "store_memory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

namespace obs {
namespace {

struct Block {
    unsigned char* memory;
    size_t bytes;
    unsigned char fill;
};

Block Take(size_t bytes, unsigned char fill) {
    auto* memory = static_cast<unsigned char*>(AllocateStoreBlock(bytes));
    std::memset(memory, fill, bytes);
    return {memory, bytes, fill};
}

// Whether the blocks come from the slabs: under AddressSanitizer they come from the heap.
bool FromSlabs() {
    const size_t before = CurrentStoreMemoryUse().liveBlocks;
    void* block = AllocateStoreBlock(8);
    const bool counted = CurrentStoreMemoryUse().liveBlocks == before + 1;
    FreeStoreBlock(block, 8);
    return counted;
}

bool Intact(const Block& block) {
    for (size_t i = 0; i < block.bytes; ++i)
        if (block.memory[i] != block.fill)
            return false;
    return true;
}

// Blocks of every size, given back and taken again in a random order, never share a byte: each keeps
// what was written into it; and each is aligned for the store's values.
TEST(StoreMemoryTest, BlocksOfEverySizeKeepTheirContentsWhileOthersComeAndGo) {
    std::mt19937 random(29);
    std::uniform_int_distribution<size_t> size(1, kLargestSlabBlock + 200);
    std::vector<Block> blocks;
    for (int round = 0; round < 4; ++round) {
        for (int i = 0; i < 20000; ++i) {
            blocks.push_back(Take(size(random), static_cast<unsigned char>(blocks.size() * 7 + 1)));
            ASSERT_EQ(reinterpret_cast<uintptr_t>(blocks.back().memory) % 8, 0u);
        }
        std::shuffle(blocks.begin(), blocks.end(), random);
        for (size_t i = 0; i < blocks.size() / 2; ++i)
            FreeStoreBlock(blocks[i].memory, blocks[i].bytes);
        blocks.erase(blocks.begin(), blocks.begin() + static_cast<std::ptrdiff_t>(blocks.size() / 2));
    }
    for (const Block& block : blocks)
        EXPECT_TRUE(Intact(block)) << block.bytes << " bytes";
    for (const Block& block : blocks)
        FreeStoreBlock(block.memory, block.bytes);
}

// Memory whose blocks are all given back goes back, whatever the order the blocks came back in: slabs
// to their regions, regions to the kernel but for one.
TEST(StoreMemoryTest, MemoryWhoseBlocksAreAllGivenBackIsGivenBack) {
    if (!FromSlabs())
        GTEST_SKIP() << "the blocks come from the heap in this build";
    const StoreMemoryUse before = CurrentStoreMemoryUse();
    std::vector<Block> blocks;
    for (size_t bytes : {24u, 96u, 1024u})
        for (int i = 0; i < 12000; ++i)
            blocks.push_back(Take(bytes, 1));
    const StoreMemoryUse full = CurrentStoreMemoryUse();
    EXPECT_EQ(full.liveBlocks, before.liveBlocks + blocks.size());
    EXPECT_GE(full.regions, before.regions + 6); // 12,000 blocks of 1,024 bytes fill six regions
    std::shuffle(blocks.begin(), blocks.end(), std::mt19937(6));
    for (const Block& block : blocks)
        FreeStoreBlock(block.memory, block.bytes);
    const StoreMemoryUse after = CurrentStoreMemoryUse();
    EXPECT_EQ(after.liveBlocks, before.liveBlocks);
    EXPECT_EQ(after.slabs, before.slabs);
    EXPECT_LE(after.regions, before.regions + 1);
}

// A large block given back is kept, and handed out whole to the next that it fits without much to
// spare; empty regions are kept as well, their slabs cut anew. What is kept never exceeds what is in
// use (but for a region): beyond it, what was kept first goes back to the kernel.
TEST(StoreMemoryTest, MemoryGivenBackIsKeptForReuseWithinWhatIsInUse) {
    if (!FromSlabs())
        GTEST_SKIP() << "the blocks come from the heap in this build";
    GiveBackKeptStoreMemory();
    ASSERT_EQ(CurrentStoreMemoryUse().keptBytes, 0u);
    const Block held = Take(size_t{8} << 20, 3);
    Block first = Take(size_t{1} << 20, 1);
    unsigned char* const firstMemory = first.memory;
    FreeStoreBlock(first.memory, first.bytes);
    EXPECT_GE(CurrentStoreMemoryUse().keptBytes, size_t{1} << 20);
    const Block smaller = Take(kSmallestMappedBlock, 2); // far smaller: not the kept one
    EXPECT_NE(smaller.memory, firstMemory);
    const Block again = Take((size_t{1} << 20) - 5000, 4);
    EXPECT_EQ(again.memory, firstMemory);
    EXPECT_EQ(CurrentStoreMemoryUse().keptBytes, 0u);

    std::vector<Block> small;
    for (int i = 0; i < 6000; ++i)
        small.push_back(Take(1024, 5)); // three regions
    for (const Block& block : small)
        FreeStoreBlock(block.memory, block.bytes);
    const StoreMemoryUse regionsKept = CurrentStoreMemoryUse();
    EXPECT_GE(regionsKept.keptBytes, size_t{4} << 20);
    small.clear();
    for (int i = 0; i < 6000; ++i)
        small.push_back(Take(i % 2 ? 1024 : 40, static_cast<unsigned char>(i)));
    EXPECT_LT(CurrentStoreMemoryUse().keptBytes, regionsKept.keptBytes);

    std::vector<Block> large;
    for (int i = 0; i < 24; ++i)
        large.push_back(Take(size_t{1} << 20, 6));
    for (const Block& block : large)
        FreeStoreBlock(block.memory, block.bytes);
    const StoreMemoryUse bounded = CurrentStoreMemoryUse();
    EXPECT_LE(bounded.keptBytes, bounded.usedBytes);
    EXPECT_GE(bounded.keptBytes, bounded.usedBytes - (size_t{1} << 20));

    for (const Block* block : {&held, &smaller, &again})
        EXPECT_TRUE(Intact(*block)) << block->bytes << " bytes";
    for (const Block& block : small)
        EXPECT_TRUE(Intact(block)) << block.bytes << " bytes";
    for (const Block& block : small)
        FreeStoreBlock(block.memory, block.bytes);
    for (const Block* block : {&held, &smaller, &again})
        FreeStoreBlock(block->memory, block->bytes);
    EXPECT_LE(CurrentStoreMemoryUse().keptBytes, CurrentStoreMemoryUse().usedBytes + (size_t{2} << 20));
    GiveBackKeptStoreMemory();
    EXPECT_EQ(CurrentStoreMemoryUse().keptBytes, 0u);
}

// However much is in use, at most kMostKeptBytes is kept.
TEST(StoreMemoryTest, WhatIsKeptIsBounded) {
    if (!FromSlabs())
        GTEST_SKIP() << "the blocks come from the heap in this build";
    constexpr size_t kBlock = kMostKeptBytes / 4; // mapped, and untouched but for its head
    std::vector<void*> blocks;
    for (int i = 0; i < 10; ++i)
        blocks.push_back(AllocateStoreBlock(kBlock));
    for (int i = 0; i < 5; ++i)
        FreeStoreBlock(blocks[i], kBlock);
    EXPECT_GE(CurrentStoreMemoryUse().usedBytes, 5 * kBlock);
    EXPECT_LE(CurrentStoreMemoryUse().keptBytes, kMostKeptBytes);
    EXPECT_GE(CurrentStoreMemoryUse().keptBytes, 3 * kBlock);
    for (int i = 5; i < 10; ++i)
        FreeStoreBlock(blocks[i], kBlock);
    GiveBackKeptStoreMemory();
}

// Blocks asked for in whole cache lines begin on one, so that a small array in one reads one line.
TEST(StoreMemoryTest, BlocksInWholeLinesBeginOnALine) {
    if (!FromSlabs())
        GTEST_SKIP() << "the blocks come from the heap in this build";
    struct Entry {
        uint32_t words[9];
    };
    StoreAllocator<Entry, true> lines;
    std::vector<std::pair<Entry*, size_t>> taken;
    for (size_t count = 1; count <= 40; ++count)
        for (int copy = 0; copy < 3; ++copy) {
            taken.emplace_back(lines.allocate(count), count);
            EXPECT_EQ(reinterpret_cast<uintptr_t>(taken.back().first) % kCacheLine, 0u) << count;
        }
    for (auto [block, count] : taken)
        lines.deallocate(block, count);
}

} // namespace
} // namespace obs
