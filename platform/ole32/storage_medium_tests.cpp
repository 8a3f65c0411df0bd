// The global memory a released storage medium frees, as the stand-in counts it.
#include <objbase.h>
#include <standin/global_memory.h>

#include <gtest/gtest.h>

namespace {

TEST(ReleaseStgMedium, FreesItsGlobalMemoryBlock) {
    const long before = standin::LiveGlobalMemoryBlocks();
    STGMEDIUM medium{};
    medium.tymed = TYMED_HGLOBAL;
    medium.hGlobal = GlobalAlloc(GMEM_ZEROINIT, 16);
    EXPECT_EQ(standin::LiveGlobalMemoryBlocks(), before + 1);
    ReleaseStgMedium(&medium);
    EXPECT_EQ(standin::LiveGlobalMemoryBlocks(), before);
}

} // namespace
