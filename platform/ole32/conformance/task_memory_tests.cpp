// The task allocator's reallocation: a null block is allocated, a block keeps its contents as it
// grows, and a size of zero frees it.
#include <conformance.h>

#include <objbase.h>

#include <cstring>

namespace {

TEST(TaskMemory, ReallocationAllocatesGrowsAndFrees) {
    auto* block = static_cast<char*>(CoTaskMemRealloc(nullptr, 4));
    ASSERT_NE(block, nullptr) << "a null block is allocated";
    std::memcpy(block, "abc", 4);
    block = static_cast<char*>(CoTaskMemRealloc(block, 4096));
    ASSERT_NE(block, nullptr);
    EXPECT_STREQ(block, "abc") << "the contents move with the block";
    EXPECT_EQ(CoTaskMemRealloc(block, 0), nullptr) << "a size of zero frees the block";
    CoTaskMemFree(nullptr);
}

} // namespace
