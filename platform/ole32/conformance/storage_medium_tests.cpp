// Releasing storage media: global memory is freed unless a release object owns the data.
#include <conformance.h>

#include <objbase.h>

namespace {

// Checks through a reference-counting fake what releasing a medium frees. Counted starts at one
// reference and does not delete itself at zero, so the tests can keep it on the stack and read the
// count afterwards.
struct Counted : IUnknown {
    STDMETHODIMP QueryInterface(REFIID, void** ppv) override {
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return static_cast<ULONG>(++references); }
    STDMETHODIMP_(ULONG) Release() override { return static_cast<ULONG>(--references); }
    long references = 1;
};

TEST(ReleaseStgMedium, FreesGlobalMemoryAndEmptiesTheMedium) {
    STGMEDIUM medium{};
    medium.tymed = TYMED_HGLOBAL;
    medium.hGlobal = GlobalAlloc(GMEM_ZEROINIT, 16);
    ReleaseStgMedium(&medium);
    EXPECT_EQ(medium.tymed, static_cast<DWORD>(TYMED_NULL));
    // The first release left TYMED_NULL, so this one must not free the old handle again, even if
    // the field still holds it.
    ReleaseStgMedium(&medium);
    ReleaseStgMedium(nullptr);
}

TEST(ReleaseStgMedium, AReleaseObjectOwnsTheData) {
    HGLOBAL memory = GlobalAlloc(GMEM_ZEROINIT, 16);
    Counted owner;
    STGMEDIUM medium{};
    medium.tymed = TYMED_HGLOBAL;
    medium.hGlobal = memory;
    medium.pUnkForRelease = &owner;
    ReleaseStgMedium(&medium);
    EXPECT_EQ(owner.references, 0);
    EXPECT_EQ(GlobalSize(memory), 16u) << "the block is still allocated";
    // The release object took the place of GlobalFree, so the test frees the block itself.
    GlobalFree(memory);
}

TEST(ReleaseStgMedium, ReleasesAStream) {
    Counted stream;
    STGMEDIUM medium{};
    medium.tymed = TYMED_ISTREAM;
    // The cast works because only Release is called, which sits in the same IUnknown slot of the
    // table for both types.
    medium.pstm = reinterpret_cast<IStream*>(static_cast<IUnknown*>(&stream));
    ReleaseStgMedium(&medium);
    EXPECT_EQ(stream.references, 0);
}

} // namespace
