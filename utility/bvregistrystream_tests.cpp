/*
 * Checks what the stream loads from the registry and what it stores when released, against a
 * registry cleared before and after each test. Saving happens on destruction, so the tests release
 * the stream before they look at the stored value.
 */
#include "utility/bvregistrystream.h"
#include "utility/testing/stream_testing.h"

#include <standin/advapi32.h>

#include <gtest/gtest.h>

using namespace streamtesting;

namespace {

// The full path for direct access to the registry; the stream is given just the last part and adds
// the prefix itself.
const std::string key = "Software\\Brevantis\\Streams";

class RegistryStream : public testing::Test {
protected:
    void SetUp() override { standin::ClearRegistry(); }
    void TearDown() override {
        standin::ClearRegistry();
        EXPECT_EQ(_Module.GetLockCount(), 0);
    }

    static std::optional<standin::RegistryValue> Stored() {
        return standin::GetRegistryValue(HKEY_CURRENT_USER, key, "Layout");
    }
};

TEST_F(RegistryStream, WrittenStreamCreatesTheBinaryValueWhenReleased) {
    CbvRegistryStream* stream = bvCreateRegistryStream("Streams", "Layout");
    // This also moves nothing: start and end coincide in an empty stream.
    EXPECT_EQ(SeekTo(stream, 0, STREAM_SEEK_END), 0u) << "no value: an empty stream";
    SeekTo(stream, 0, STREAM_SEEK_SET);
    EXPECT_EQ(WriteBytes(stream, {1, 2, 3, 4, 5}), S_OK);
    EXPECT_EQ(stream->Commit(), S_OK);
    EXPECT_FALSE(Stored()) << "nothing is stored before the release";
    stream->Release();

    ASSERT_TRUE(Stored());
    EXPECT_EQ(Stored()->type, static_cast<DWORD>(REG_BINARY));
    EXPECT_EQ(Stored()->data, (std::vector<BYTE>{1, 2, 3, 4, 5}))
        << "up to the position, not the 64-byte end";
}

TEST_F(RegistryStream, LoadsTheValueWithItsOwnSize) {
    const std::vector<BYTE> value = {9, 8, 7, 6, 5, 4, 3};
    standin::SetRegistryValue(HKEY_CURRENT_USER, key, "Layout", REG_BINARY, value);
    CbvRegistryStream* stream = bvCreateRegistryStream("Streams", "Layout");
    EXPECT_EQ(Position(stream), 0u);
    EXPECT_EQ(ReadAll(stream), value) << "no bytes beyond the value's own";
    stream->Release();
    // Nothing was written, so the release did not save, although ReadAll had moved the position.
    EXPECT_EQ(Stored()->data, value);
}

TEST_F(RegistryStream, OnlyBinaryValuesAreLoaded) {
    struct Case {
        DWORD type;
        std::vector<BYTE> data;
        ULONGLONG size;
    };
    // The string and number cases carry data, so their expected size of 0 comes from the type and
    // not from an empty value.
    const Case cases[] = {
        {REG_BINARY, {1, 2}, 2},      {REG_BINARY, {}, 0},          {REG_SZ, {'a', 'b', 0}, 0},
        {REG_DWORD, {1, 0, 0, 0}, 0}, {REG_EXPAND_SZ, {'x', 0}, 0},
    };
    for (const Case& c : cases) {
        standin::SetRegistryValue(HKEY_CURRENT_USER, key, "Layout", c.type, c.data);
        CbvRegistryStream* stream = bvCreateRegistryStream("Streams", "Layout");
        EXPECT_EQ(SeekTo(stream, 0, STREAM_SEEK_END), c.size) << "type " << c.type;
        stream->Release();
        EXPECT_EQ(Stored()->type, c.type) << "an unwritten stream leaves the value alone";
    }
}

TEST_F(RegistryStream, StreamThatWasOnlyReadLeavesTheRegistryUntouched) {
    CbvRegistryStream* missing = bvCreateRegistryStream("Streams", "Layout");
    BYTE byte = 0;
    EXPECT_EQ(missing->Read(&byte, 1, nullptr), STG_E_NOMOREFILES);
    // Neither resizing nor seeking counts as writing, so a position of 8 in a 16-byte stream still
    // creates no value.
    missing->SetSize(Size(16));
    missing->Seek(Offset(8), STREAM_SEEK_SET, nullptr);
    missing->Release();
    EXPECT_FALSE(standin::RegistryKeyExists(HKEY_CURRENT_USER, key)) << "no key was created";

    standin::SetRegistryValue(HKEY_CURRENT_USER, key, "Layout", REG_BINARY, {1, 2, 3});
    CbvRegistryStream* present = bvCreateRegistryStream("Streams", "Layout");
    present->Read(&byte, 1, nullptr);
    present->Release();
    // The read moved the position to 1; a save would have left one byte.
    EXPECT_EQ(Stored()->data, (std::vector<BYTE>{1, 2, 3})) << "not cut back to the position";
}

TEST_F(RegistryStream, SavesUpToThePositionSoSeekingBackShortensTheValue) {
    standin::SetRegistryValue(HKEY_CURRENT_USER, key, "Layout", REG_BINARY, {1, 2, 3, 4, 5, 6});
    CbvRegistryStream* stream = bvCreateRegistryStream("Streams", "Layout");
    SeekTo(stream, 1, STREAM_SEEK_SET);
    WriteBytes(stream, {0xAA});
    // The write at 1 ended at position 2. Seeking to 3 takes in the loaded third byte, so bytes 0
    // to 2 are stored and the last three of the six are dropped.
    SeekTo(stream, 3, STREAM_SEEK_SET);
    stream->Release();
    EXPECT_EQ(Stored()->data, (std::vector<BYTE>{1, 0xAA, 3}));
}

} // namespace
