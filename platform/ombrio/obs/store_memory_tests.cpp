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
