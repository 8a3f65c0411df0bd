/*
 * Tests the lock-bytes stream over a fake object held by the fixture, so a test can look at both
 * sides: the stream's position and size through seeks, and the object's bytes, flushes, requested
 * sizes and reference count directly. The object starts with 200 bytes that the stream is not told
 * about. Teardown releases the stream and checks that the fixture's own reference is the one left.
 */
#include "utility/bvlockbytesstream.h"
#include "utility/testing/stream_testing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

using namespace streamtesting;

namespace {

// Lock-bytes over a byte vector that records its flushes and sizes and can refuse SetSize.
class FakeLockBytes : public ILockBytes {
public:
    STDMETHOD(QueryInterface)(REFIID, void** ppv) override {
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHOD_(ULONG, AddRef)() override { return ++references; }
    // Deletes nothing at zero, because the fake is a member of the fixture; the count starts at 1
    // for that owner.
    STDMETHOD_(ULONG, Release)() override { return --references; }
    STDMETHOD(ReadAt)(ULARGE_INTEGER ulOffset, void* pv, ULONG cb, ULONG* pcbRead) override {
        // An offset past the end is brought back to it, so the subtraction below cannot wrap and
        // such a read yields 0 bytes.
        const ULONGLONG offset = std::min<ULONGLONG>(ulOffset.QuadPart, bytes.size());
        const ULONG count = static_cast<ULONG>(std::min<ULONGLONG>(cb, bytes.size() - offset));
        std::memcpy(pv, bytes.data() + offset, count);
        if (pcbRead)
            *pcbRead = count;
        return S_OK;
    }
    STDMETHOD(WriteAt)(ULARGE_INTEGER ulOffset, const void* pv, ULONG cb, ULONG* pcbWritten) override {
        // A lower limit makes a short write that still reports success, so the stream has to
        // notice it by the count.
        const ULONG count = std::min<ULONG>(cb, writeLimit);
        if (bytes.size() < ulOffset.QuadPart + count)
            bytes.resize(ulOffset.QuadPart + count);
        std::memcpy(bytes.data() + ulOffset.QuadPart, pv, count);
        if (pcbWritten)
            *pcbWritten = count;
        return S_OK;
    }
    STDMETHOD(Flush)() override {
        ++flushes;
        // Fails on purpose, to show that Commit answers S_OK all the same.
        return E_FAIL;
    }
    STDMETHOD(SetSize)(ULARGE_INTEGER cb) override {
        // Recorded before the refusal, so a test sees the requested size even when it is turned
        // down.
        sizes.push_back(cb.QuadPart);
        if (FAILED(setSizeResult))
            return setSizeResult;
        bytes.resize(cb.QuadPart);
        return setSizeResult;
    }
    STDMETHOD(LockRegion)(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return E_NOTIMPL; }
    STDMETHOD(UnlockRegion)(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return E_NOTIMPL; }
    STDMETHOD(Stat)(STATSTG*, DWORD) override { return E_NOTIMPL; }

    ULONG references = 1;
    std::vector<BYTE> bytes;
    ULONG writeLimit = 0xFFFFFFFF;
    int flushes = 0;
    std::vector<ULONGLONG> sizes;
    HRESULT setSizeResult = S_OK;
};

class LockBytesStream : public testing::Test {
protected:
    void SetUp() override {
        lockBytes.bytes.assign(200, 0x5A);
        stream = bvCreateLockBytesStream(&lockBytes);
    }
    void TearDown() override {
        // Null when the test has already released the stream itself.
        if (stream)
            stream->Release();
        EXPECT_EQ(lockBytes.references, 1u) << "the stream gave its reference back";
        EXPECT_EQ(_Module.GetLockCount(), 0);
    }

    FakeLockBytes lockBytes;
    CbvLockBytesStream* stream = nullptr;
};

TEST_F(LockBytesStream, SizeIsTheHighWaterMarkNotTheObjectsSize) {
    EXPECT_EQ(lockBytes.references, 2u);
    EXPECT_EQ(SeekTo(stream, 100, STREAM_SEEK_SET), 0u) << "nothing read or written yet";

    BYTE buffer[30];
    ULONG read = 0;
    EXPECT_EQ(stream->Read(buffer, 30, &read), S_OK);
    EXPECT_EQ(read, 30u);
    EXPECT_EQ(buffer[29], 0x5A);
    // The read of 30 bytes raised the size from 0 to 30, which now limits the seek to 100.
    EXPECT_EQ(SeekTo(stream, 100, STREAM_SEEK_SET), 30u);
    // Counted back from the end, 30 - 10 = 20; the next seek adds 5 to that.
    EXPECT_EQ(SeekTo(stream, 10, STREAM_SEEK_END), 20u);
    EXPECT_EQ(SeekTo(stream, 5, STREAM_SEEK_CUR), 25u);

    EXPECT_EQ(stream->Write(buffer, 20, nullptr), S_OK);
    // The write began at 25 and put down 20 bytes, which moves the end from 30 to 45.
    EXPECT_EQ(SeekTo(stream, 0, STREAM_SEEK_END), 45u);
    EXPECT_EQ(SeekTo(stream, 40, STREAM_SEEK_SET), 40u) << "a seek does not raise the size";
    EXPECT_EQ(SeekTo(stream, 7, 9), 40u) << "an unknown origin moves nothing";
}

TEST_F(LockBytesStream, ShortTransfersAreReported) {
    SeekTo(stream, 0, STREAM_SEEK_SET);
    BYTE buffer[250];
    // The read starts at 0 and asks for 250 of the 200 bytes there are.
    EXPECT_EQ(stream->Read(buffer, 250, nullptr), STG_E_NOMOREFILES);
    EXPECT_EQ(Position(stream), 200u) << "the position advanced by what was read";

    lockBytes.writeLimit = 3;
    ULONG written = 99;
    EXPECT_EQ(stream->Write(buffer, 10, &written), E_FAIL);
    EXPECT_EQ(written, 3u);
    // The 3 bytes that were accepted still count: 200 + 3.
    EXPECT_EQ(Position(stream), 203u);
}

TEST_F(LockBytesStream, SetSizePassesTheFullSizeAndKeepsStateWhenRefused) {
    stream->Write("abcdefgh", 8, nullptr);
    lockBytes.setSizeResult = STG_E_MEDIUMFULL;
    // The size needs more than 32 bits, so the recorded values show whether the upper half reaches
    // the object.
    EXPECT_EQ(stream->SetSize(Size(0x100000004ULL)), STG_E_MEDIUMFULL);
    EXPECT_EQ(Position(stream), 8u);
    EXPECT_EQ(SeekTo(stream, 0, STREAM_SEEK_END), 8u);

    lockBytes.setSizeResult = S_FALSE;
    EXPECT_EQ(stream->SetSize(Size(0x100000004ULL)), S_FALSE) << "the object's own result";
    EXPECT_EQ(lockBytes.sizes, (std::vector<ULONGLONG>{0x100000004ULL, 0x100000004ULL}));
    // The low half of 0x100000004 is 4, which also pulls the position back from 8.
    EXPECT_EQ(SeekTo(stream, 0, STREAM_SEEK_END), 4u) << "the low 32 bits, the position limited to them";
}

TEST_F(LockBytesStream, CommitAndReleaseFlushTheObject) {
    EXPECT_EQ(stream->Commit(), S_OK) << "whatever the flush answers";
    EXPECT_EQ(lockBytes.flushes, 1);
    stream->Release();
    // Keeps teardown from releasing the stream a second time.
    stream = nullptr;
    EXPECT_EQ(lockBytes.flushes, 2);
}

} // namespace
