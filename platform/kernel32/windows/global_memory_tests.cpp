// The Windows body of the live global memory blocks: the program's own allocations and frees.
#include <windows.h>

#include <objidl.h>

#include <standin/global_memory.h>

#include <gtest/gtest.h>

namespace {

TEST(LiveGlobalMemoryBlocks, FollowTheProgramsAllocationsAndFrees) {
    const long before = standin::LiveGlobalMemoryBlocks();
    HGLOBAL fixed = GlobalAlloc(GMEM_FIXED, 8);
    HGLOBAL moveable = GlobalAlloc(GMEM_MOVEABLE, 8);
    EXPECT_EQ(standin::LiveGlobalMemoryBlocks(), before + 2);
    EXPECT_EQ(GlobalAlloc(GMEM_FIXED, 0xF0000000), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY)) << "the call's own error";
    EXPECT_EQ(standin::LiveGlobalMemoryBlocks(), before + 2) << "a failed allocation is no block";

    // A fixed block that grows may move: the new handle is the live one.
    HGLOBAL grown = GlobalReAlloc(fixed, 1 << 20, GMEM_MOVEABLE);
    ASSERT_NE(grown, nullptr);
    EXPECT_EQ(standin::LiveGlobalMemoryBlocks(), before + 2);
    EXPECT_EQ(GlobalFree(grown), nullptr);
    EXPECT_EQ(standin::LiveGlobalMemoryBlocks(), before + 1);

    STGMEDIUM medium{};
    medium.tymed = TYMED_HGLOBAL;
    medium.hGlobal = moveable;
    ReleaseStgMedium(&medium);
    EXPECT_EQ(standin::LiveGlobalMemoryBlocks(), before) << "the medium's release freed the block";
}

// A medium with a releasing object leaves its block to that object.
TEST(LiveGlobalMemoryBlocks, AMediumWithAReleasingObjectKeepsItsBlock) {
    class Releaser final : public IUnknown {
    public:
        HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** object) override {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
        ULONG STDMETHODCALLTYPE Release() override { return ++released; }
        ULONG released = 0;
    } releaser;
    const long before = standin::LiveGlobalMemoryBlocks();
    STGMEDIUM medium{};
    medium.tymed = TYMED_HGLOBAL;
    medium.hGlobal = GlobalAlloc(GMEM_MOVEABLE, 8);
    medium.pUnkForRelease = &releaser;
    ReleaseStgMedium(&medium);
    EXPECT_EQ(releaser.released, 1u);
    EXPECT_EQ(standin::LiveGlobalMemoryBlocks(), before + 1);
    GlobalFree(medium.hGlobal);
    EXPECT_EQ(standin::LiveGlobalMemoryBlocks(), before);
}

} // namespace
