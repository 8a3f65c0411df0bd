// The Windows bodies of the live task memory blocks and BSTRs: each allocation counts on its own side
// until it is freed, a reallocation keeps its block counted, and a block that merely begins like a
// BSTR is not one.
#include <windows.h>

#include <standin/com.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace {

// Takes both live counts together and checks how allocations move them. A table pairs each way to
// allocate with its matching free and the expected change, and one loop runs the cases, measuring
// before, after allocating and after freeing. A separate test covers reallocation to zero bytes.
struct Live {
    long blocks;
    long strings;
};

Live Now() {
    return {standin::LiveTaskMemoryBlocks(), standin::LiveBStrings()};
}

TEST(LiveAllocations, EachKindCountsOnItsOwnSideUntilFreed) {
    struct Case {
        const char* what;
        std::function<void*()> allocate; // answers what free takes
        std::function<void(void*)> free;
        // The change expected in both counts, so a BSTR must add nothing to the plain blocks: {0,
        // 1}.
        Live added;
    };
    const auto freeString = [](void* text) { SysFreeString(static_cast<BSTR>(text)); };
    const auto freeBlock = [](void* block) { CoTaskMemFree(block); };
    const Case cases[] = {
        {"a task memory block", [] { return CoTaskMemAlloc(40); }, freeBlock, {1, 0}},
        {"a block of no bytes", [] { return CoTaskMemAlloc(0); }, freeBlock, {1, 0}},
        {"a BSTR", [] { return SysAllocString(L"text"); }, freeString, {0, 1}},
        {"an empty BSTR", [] { return SysAllocString(L""); }, freeString, {0, 1}},
        {"a BSTR of an odd byte length", [] { return SysAllocStringByteLen("odd", 3); }, freeString, {0, 1}},
        {"a long BSTR", [] { return SysAllocStringLen(nullptr, 5000); }, freeString, {0, 1}},
        {"a BSTR made longer",
         [] {
             // SysReAllocString may move the string, so the lambda returns the updated pointer,
             // the one that must be freed.
             BSTR text = SysAllocString(L"a");
             SysReAllocString(&text, L"a much longer text than before");
             return text;
         },
         freeString,
         {0, 1}},
        {"a block made larger", [] { return CoTaskMemRealloc(CoTaskMemAlloc(8), 4000); }, freeBlock, {1, 0}},
        {"a block laid out as a BSTR of another length",
         [] {
             // The prefix claims 2 bytes and a null follows them, but 64 - 6 - 2 leaves 56 bytes
             // over. The spy accepts fewer than 16 as rounding, so this counts as a plain block.
             auto block = static_cast<BYTE*>(CoTaskMemAlloc(64));
             std::memset(block, 0, 64);
             const UINT32 bytes = 2;
             std::memcpy(block, &bytes, sizeof bytes);
             return block;
         },
         freeBlock,
         {1, 0}},
    };
    for (const Case& c : cases) {
        // Taken anew for each case, so the checks compare differences and not totals.
        const Live before = Now();
        void* allocated = c.allocate();
        // A null here ends the whole test, as the counts below would mean nothing without an
        // allocation.
        ASSERT_NE(allocated, nullptr) << c.what;
        EXPECT_EQ(Now().blocks, before.blocks + c.added.blocks) << c.what;
        EXPECT_EQ(Now().strings, before.strings + c.added.strings) << c.what;
        c.free(allocated);
        EXPECT_EQ(Now().blocks, before.blocks) << c.what << ": freed";
        EXPECT_EQ(Now().strings, before.strings) << c.what << ": freed";
    }
}

TEST(LiveAllocations, AReallocationToNoBytesFreesTheBlock) {
    // The spy drops the block in PreRealloc, before the allocator acts, so the count must be back
    // although CoTaskMemFree is not called here.
    const long before = standin::LiveTaskMemoryBlocks();
    void* block = CoTaskMemAlloc(16);
    EXPECT_EQ(CoTaskMemRealloc(block, 0), nullptr);
    EXPECT_EQ(standin::LiveTaskMemoryBlocks(), before);
}

} // namespace
