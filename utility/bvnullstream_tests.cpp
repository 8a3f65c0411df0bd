/*
 * Walks one null stream through its calls, its interface query and its release, checking that
 * results are fixed and outputs stay untouched.
 */
#include "utility/bvnullstream.h"
#include "utility/testing/stream_testing.h"

#include <gtest/gtest.h>

using namespace streamtesting;

namespace {

TEST(NullStream, ReadFailsWritesVanishAndThePositionStaysAtZero) {
    CbvNULLStream* stream = bvCreateNullStream();
    BYTE buffer[4] = {7, 7, 7, 7};
    // A value no call would produce, so an unwanted write to the count shows.
    ULONG count = 42;
    EXPECT_EQ(stream->Read(buffer, 4, &count), E_FAIL);
    EXPECT_EQ(count, 42u) << "the count is not touched";
    EXPECT_EQ(buffer[0], 7);
    EXPECT_EQ(stream->Write(buffer, 4, &count), S_OK);
    EXPECT_EQ(count, 42u);
    EXPECT_EQ(SeekTo(stream, 10, STREAM_SEEK_SET), 0u);
    EXPECT_EQ(stream->Seek(Offset(10), STREAM_SEEK_END, nullptr), S_OK);
    EXPECT_EQ(stream->SetSize(Size(100)), S_OK);
    EXPECT_EQ(stream->Commit(), S_OK);

    IbvStream* asked = nullptr;
    EXPECT_EQ(stream->QueryInterface(__uuidof(IbvStream), reinterpret_cast<void**>(&asked)), S_OK);
    EXPECT_EQ(asked, static_cast<IbvStream*>(stream));
    // The query added a reference; it must go first for the last Release to answer 0.
    asked->Release();
    EXPECT_EQ(stream->Release(), 0u);
    EXPECT_EQ(_Module.GetLockCount(), 0);
}

} // namespace
