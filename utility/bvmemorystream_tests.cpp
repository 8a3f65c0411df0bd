/*
 * Drives the memory stream through its public calls and compares results, position and the bytes
 * read back. The MemoryStream tests run once over heap and once over global storage, since both
 * kinds must behave alike; the MemoryStreamAttach tests hand blocks in and out, so the kind can
 * change within a test. Both fixtures note the live global blocks beforehand and compare in
 * TearDown, so a stream must be released before that comparison. Seeking to the end serves as the
 * size query, and it moves the position, so a test that continues at the old place seeks back
 * first.
 */
#include "utility/bvmemorystream.h"
#include "utility/testing/stream_testing.h"

#include <standin/global_memory.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <malloc.h>

using namespace streamtesting;

namespace {

// A stream of each storage kind, released at the end of the test; no global block outlives it.
class MemoryStream : public testing::TestWithParam<bool> {
protected:
    void SetUp() override { stream = bvCreateMemoryStream(GetParam()); }
    void TearDown() override {
        // The release comes first: a live stream would still hold its global block and the module
        // lock that the two checks below count.
        if (stream)
            stream->Release();
        EXPECT_EQ(standin::LiveGlobalMemoryBlocks(), liveGlobalBlocks);
        EXPECT_EQ(_Module.GetLockCount(), 0);
    }

    // Initialized before SetUp makes the stream, so the stream's own block is not part of the
    // baseline.
    const long liveGlobalBlocks = standin::LiveGlobalMemoryBlocks();
    CbvMemoryStream* stream = nullptr;
};

std::string StorageName(const testing::TestParamInfo<bool>& info) {
    return info.param ? "Global" : "Heap";
}

TEST_P(MemoryStream, WritingTenBytesGrowsAnEmptyStreamTo64) {
    const char text[] = "0123456789";
    ULONG written = 0;
    EXPECT_EQ(stream->Write(text, 10, &written), S_OK);
    EXPECT_EQ(written, 10u);
    EXPECT_EQ(Position(stream), 10u);
    EXPECT_EQ(SeekTo(stream, 0, STREAM_SEEK_END), 64u) << "the size is the storage's size";

    SeekTo(stream, 0, STREAM_SEEK_SET);
    BYTE buffer[100] = {};
    ULONG read = 0;
    // Asking for 100 bytes where 64 are stored hands over the 64 and still answers
    // STG_E_NOMOREFILES, so the count, not the result, tells how much arrived.
    EXPECT_EQ(stream->Read(buffer, sizeof buffer, &read), STG_E_NOMOREFILES);
    EXPECT_EQ(read, 64u);
    EXPECT_EQ(std::memcmp(buffer, text, 10), 0);
    EXPECT_EQ(buffer[63], 0) << "the grown part reads as zeros";
    EXPECT_EQ(Position(stream), 64u);
    EXPECT_EQ(stream->Read(buffer, 1, nullptr), STG_E_NOMOREFILES);
}

TEST_P(MemoryStream, GrowthDoublesUntilTheWriteFitsAndKeepsTheContents) {
    struct Step {
        ULONG count;
        ULONGLONG sizeAfter;
    };
    // The first byte makes 64; 63 more fill it exactly without growth; the next byte needs 65 and
    // doubles it to 128. Then 65 + 300 = 365 bytes pass 256 and need 512. An empty write changes
    // nothing.
    const Step steps[] = {{1, 64}, {63, 64}, {1, 128}, {300, 512}, {0, 512}};
    std::vector<BYTE> expected;
    for (const Step& step : steps) {
        std::vector<BYTE> bytes(step.count);
        // The pattern runs on from one write to the next, modulo 256, so a block stored at the
        // wrong offset shows up in the comparison.
        for (BYTE& byte : bytes)
            byte = static_cast<BYTE>(expected.size() + (&byte - bytes.data()));
        EXPECT_EQ(WriteBytes(stream, bytes), S_OK);
        expected.insert(expected.end(), bytes.begin(), bytes.end());
        const ULONGLONG position = Position(stream);
        EXPECT_EQ(position, expected.size());
        EXPECT_EQ(SeekTo(stream, 0, STREAM_SEEK_END), step.sizeAfter) << "after writing " << step.count;
        // The size query left the position at the end; without this the next write would leave a
        // gap after the bytes written so far.
        SeekTo(stream, static_cast<LONGLONG>(position), STREAM_SEEK_SET);
    }
    std::vector<BYTE> all = ReadAll(stream);
    // ReadAll answers the whole 512-byte storage; what lies beyond the 365 written bytes is cut
    // off before comparing.
    all.resize(expected.size());
    EXPECT_EQ(all, expected);
}

TEST_P(MemoryStream, SeekTableOverOriginsAndLimits) {
    stream->SetSize(Size(64));
    SeekTo(stream, 20, STREAM_SEEK_SET);
    struct Case {
        LONGLONG offset;
        DWORD origin;
        HRESULT result;
        ULONGLONG position;
    };
    // With size 64 and position 20, an offset from the end is subtracted: 4 gives 60, -10 gives 74
    // and is limited to 64, 65 would give -1 and is refused. The low 32 bits count, as a signed
    // number: 0x100000008 is 8, while 0x80000000 is negative. The unknown origin 3 succeeds and
    // leaves the position at 20.
    const Case cases[] = {
        {0, STREAM_SEEK_SET, S_OK, 0},
        {10, STREAM_SEEK_SET, S_OK, 10},
        {1000, STREAM_SEEK_SET, S_OK, 64},
        {4, STREAM_SEEK_END, S_OK, 60},
        {0, STREAM_SEEK_END, S_OK, 64},
        {-10, STREAM_SEEK_END, S_OK, 64},
        {-4, STREAM_SEEK_CUR, S_OK, 16},
        {8, STREAM_SEEK_CUR, S_OK, 28},
        {100, STREAM_SEEK_CUR, S_OK, 64},
        {7, 3, S_OK, 20},
        {0x100000008LL, STREAM_SEEK_SET, S_OK, 8},
        // Before the start: refused, the position stays.
        {-1, STREAM_SEEK_SET, STG_E_INVALIDFUNCTION, 20},
        {-21, STREAM_SEEK_CUR, STG_E_INVALIDFUNCTION, 20},
        {65, STREAM_SEEK_END, STG_E_INVALIDFUNCTION, 20},
        {0x80000000LL, STREAM_SEEK_SET, STG_E_INVALIDFUNCTION, 20},
    };
    for (const Case& c : cases) {
        SeekTo(stream, 20, STREAM_SEEK_SET);
        ULARGE_INTEGER position{};
        EXPECT_EQ(stream->Seek(Offset(c.offset), c.origin, &position), c.result)
            << c.offset << " from origin " << c.origin;
        // The position is reported after a refused seek too: the variable starts at 0, yet 20 is
        // expected.
        EXPECT_EQ(position.QuadPart, c.position) << c.offset << " from origin " << c.origin;
        EXPECT_EQ(Position(stream), c.position);
    }
    EXPECT_EQ(stream->Seek(Offset(5), STREAM_SEEK_SET, nullptr), S_OK);
}

TEST_P(MemoryStream, ARefusedSeekLeavesReadsAndWritesInsideTheStorage) {
    WriteBytes(stream, {1, 2, 3, 4});
    SeekTo(stream, 2, STREAM_SEEK_SET);
    // 2 - 100 lies before the start, so the position stays at 2 and the 9 below replaces the third
    // byte.
    stream->Seek(Offset(-100), STREAM_SEEK_CUR, nullptr);
    EXPECT_EQ(WriteBytes(stream, {9}), S_OK);
    EXPECT_EQ(ReadAll(stream).at(2), 9);
}

TEST_P(MemoryStream, SetSizeMakesTheStorageExactlyThatLarge) {
    WriteBytes(stream, {1, 2, 3, 4, 5, 6});
    EXPECT_EQ(stream->SetSize(Size(4)), S_OK);
    // The position was 6 after the write, beyond the new size of 4.
    EXPECT_EQ(Position(stream), 4u) << "the position is limited to the new end";
    EXPECT_EQ(ReadAll(stream), (std::vector<BYTE>{1, 2, 3, 4}));

    SeekTo(stream, 2, STREAM_SEEK_SET);
    EXPECT_EQ(stream->SetSize(Size(0x100000006ULL)), S_OK) << "only the low 32 bits count";
    EXPECT_EQ(Position(stream), 2u) << "the position keeps its offset";
    EXPECT_EQ(ReadAll(stream), (std::vector<BYTE>{1, 2, 3, 4, 0, 0}));

    EXPECT_EQ(stream->SetSize(Size(0)), S_OK);
    EXPECT_EQ(SeekTo(stream, 0, STREAM_SEEK_END), 0u);
    EXPECT_EQ(stream->Commit(), S_OK);
    EXPECT_EQ(WriteBytes(stream, {7}), S_OK) << "an emptied stream grows again";
    EXPECT_EQ(SeekTo(stream, 0, STREAM_SEEK_END), 64u);
}

// A grow that cannot be had fails with nothing written and keeps the storage, its end and the position:
// a 3-byte storage doubled up to 3 GiB is more than an i386 process can allocate, and doubling a
// 64-byte one past 4 GiB leaves the 32-bit sizes. The source is never read, as nothing is copied.
TEST_P(MemoryStream, AGrowThatFailsKeepsStorageEndAndPosition) {
    // From position 2 the first write needs 0xC0000000 bytes, which is 3 doubled thirty times. The
    // second needs 0x100000001, and 64 doubled reaches 0x80000000 before the next step overflows
    // 32 bits.
    const std::pair<DWORD, ULONG> cases[] = {{3, 0xC0000000 - 2}, {64, 0xFFFFFFFF}};
    for (const auto& [storage, count] : cases) {
        WriteBytes(stream, {1, 2, 3});
        ASSERT_EQ(stream->SetSize(Size(storage)), S_OK);
        SeekTo(stream, 2, STREAM_SEEK_SET);
        const BYTE source = 9;
        // A value other than 0 shows that the failing write sets the count itself.
        ULONG written = 77;
        EXPECT_EQ(stream->Write(&source, count, &written), E_FAIL) << storage;
        EXPECT_EQ(written, 0u) << storage;
        EXPECT_EQ(Position(stream), 2u) << storage;
        EXPECT_EQ(SeekTo(stream, 0, STREAM_SEEK_END), storage) << storage;
        EXPECT_EQ(ReadAll(stream).at(2), 3) << storage;
        // Emptying the stream also brings the position back to 0, where the next case starts to
        // write.
        ASSERT_EQ(stream->SetSize(Size(0)), S_OK);
    }
}

TEST_P(MemoryStream, ASetSizeThatFailsLeavesTheStreamUnchanged) {
    WriteBytes(stream, {1, 2, 3});
    ASSERT_EQ(stream->SetSize(Size(3)), S_OK);
    SeekTo(stream, 1, STREAM_SEEK_SET);
    // Unlike the write above, SetSize asks for this size directly, with no doubling.
    EXPECT_EQ(stream->SetSize(Size(0xFFFFFFFF)), E_FAIL);
    EXPECT_EQ(Position(stream), 1u);
    EXPECT_EQ(ReadAll(stream), (std::vector<BYTE>{1, 2, 3}));
}

INSTANTIATE_TEST_SUITE_P(, MemoryStream, testing::Bool(), StorageName);

// Takes no storage kind as a parameter because attaching decides it; each test creates and
// releases its own stream.
class MemoryStreamAttach : public testing::Test {
protected:
    void TearDown() override {
        EXPECT_EQ(standin::LiveGlobalMemoryBlocks(), liveGlobalBlocks);
        EXPECT_EQ(_Module.GetLockCount(), 0);
    }
    const long liveGlobalBlocks = standin::LiveGlobalMemoryBlocks();
};

TEST_F(MemoryStreamAttach, BufferIsTakenAndDetachedWithoutFreeing) {
    CbvMemoryStream* stream = bvCreateMemoryStream(true);
    WriteBytes(stream, {1});
    auto* block = static_cast<BYTE*>(std::malloc(5));
    std::memcpy(block, "hello", 5);
    stream->AttachBuffer(block, 5);
    EXPECT_EQ(Position(stream), 0u);
    EXPECT_EQ(ReadAll(stream), (std::vector<BYTE>{'h', 'e', 'l', 'l', 'o'}));
    EXPECT_EQ(stream->DetachHGlobal(), nullptr) << "the stream is of the heap kind now";

    // The same pointer comes back, so the stream worked on the caller's block and not on a copy.
    EXPECT_EQ(stream->DetachBuffer(), block);
    EXPECT_EQ(SeekTo(stream, 0, STREAM_SEEK_END), 0u) << "detaching empties the stream";
    stream->Release();
    EXPECT_EQ(block[0], 'h') << "the caller owns the block";
    std::free(block);
}

TEST_F(MemoryStreamAttach, WholeBufferTakesTheBlocksUsableSize) {
    CbvMemoryStream* stream = bvCreateMemoryStream(false);
    void* block = std::calloc(10, 1);
    stream->AttachBuffer(block, 0xFFFFFFFF);
    EXPECT_EQ(SeekTo(stream, 0, STREAM_SEEK_END), _msize(block));
    EXPECT_GE(_msize(block), 10u);
    // The size query left the position at the end, so this write has to grow the block whatever
    // its usable size was. The release then frees it, which is why the test does not.
    EXPECT_EQ(WriteBytes(stream, std::vector<BYTE>(200, 1)), S_OK) << "the stream reallocates the block";
    stream->Release();
}

TEST_F(MemoryStreamAttach, HGlobalIsLockedWhileTakenAndUnlockedWhenDetached) {
    CbvMemoryStream* stream = bvCreateMemoryStream(false);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 3);
    std::memcpy(GlobalLock(block), "abc", 3);
    // Unlocked again before the attach, so a lock count of 1 below is the stream's own lock.
    GlobalUnlock(block);

    EXPECT_EQ(stream->AttachHGlobal(block), 3u);
    EXPECT_EQ(standin::GlobalMemoryLockCount(block), 1);
    EXPECT_EQ(ReadAll(stream), (std::vector<BYTE>{'a', 'b', 'c'}));
    EXPECT_EQ(stream->DetachBuffer(), nullptr) << "the global kind keeps its block";
    EXPECT_EQ(standin::GlobalMemoryLockCount(block), 1);

    // ReadAll left the position at 3, the end. One more byte doubles the storage from 3 to 6,
    // under the same handle.
    EXPECT_EQ(WriteBytes(stream, {'d'}), S_OK) << "the block grows and stays locked";
    EXPECT_EQ(GlobalSize(block), 6u);
    EXPECT_EQ(standin::GlobalMemoryLockCount(block), 1);

    EXPECT_EQ(stream->DetachHGlobal(), block);
    EXPECT_EQ(standin::GlobalMemoryLockCount(block), 0);
    EXPECT_EQ(stream->DetachHGlobal(), nullptr) << "nothing is left to detach";
    stream->Release();
    // The released stream must leave a detached block alone, so its contents can still be read
    // here and the test frees it.
    const char* bytes = static_cast<const char*>(GlobalLock(block));
    EXPECT_EQ(std::memcmp(bytes, "abcd", 4), 0);
    GlobalUnlock(block);
    GlobalFree(block);
}

// The block is unlocked for its reallocation; when that fails it is locked again and still read.
TEST_F(MemoryStreamAttach, AGlobalBlockThatCannotGrowIsLockedAgain) {
    CbvMemoryStream* stream = bvCreateMemoryStream(true);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 3);
    std::memcpy(GlobalLock(block), "abc", 3);
    GlobalUnlock(block);
    stream->AttachHGlobal(block);
    SeekTo(stream, 1, STREAM_SEEK_SET);
    EXPECT_EQ(stream->SetSize(Size(0xFFFFFFFF)), E_FAIL);
    EXPECT_EQ(standin::GlobalMemoryLockCount(block), 1);
    const BYTE source = 9;
    // Position 1 plus this count is 0xC0000000, again 3 doubled thirty times, so the failure comes
    // from the write's growth and not from SetSize.
    EXPECT_EQ(stream->Write(&source, 0xC0000000 - 1, nullptr), E_FAIL);
    EXPECT_EQ(standin::GlobalMemoryLockCount(block), 1);
    EXPECT_EQ(Position(stream), 1u);
    EXPECT_EQ(ReadAll(stream), (std::vector<BYTE>{'a', 'b', 'c'}));
    EXPECT_EQ(stream->DetachHGlobal(), block);
    stream->Release();
    GlobalFree(block);
}

TEST_F(MemoryStreamAttach, AttachingReleasesTheStorageHeldBefore) {
    CbvMemoryStream* stream = bvCreateMemoryStream(true);
    WriteBytes(stream, {1, 2});
    // The first write allocated the stream's global block, which the attach below has to free.
    EXPECT_EQ(standin::LiveGlobalMemoryBlocks(), liveGlobalBlocks + 1);
    stream->AttachBuffer(std::malloc(4), 4);
    EXPECT_EQ(standin::LiveGlobalMemoryBlocks(), liveGlobalBlocks) << "the global block was freed";
    stream->AttachHGlobal(GlobalAlloc(GMEM_MOVEABLE, 8));
    // The stream owns the attached block by now; the count in TearDown shows that the release
    // frees it.
    stream->Release();
}

} // namespace
