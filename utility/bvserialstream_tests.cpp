/*
 * Checks the header and value format of the serial streams byte by byte, then their behaviour when
 * the stream fails. Most tests share a fixture with one memory stream: they write through an
 * out-stream or place bytes by hand, rewind, and read back. Streams that answer errors take the
 * place of the memory stream where failures other than the end are needed.
 */
#include "utility/bvmemorystream.h"
#include "utility/bvnullstream.h"
#include "utility/bvserialstream.h"
#include "utility/testing/stream_testing.h"

#include <gtest/gtest.h>

using namespace streamtesting;

namespace {

class SerialStream : public testing::Test {
protected:
    // The default header values are static and outlive the test, so they go back to zero here. The
    // lock count is checked after the release, when no stream object should be left alive.
    void TearDown() override {
        memory->Release();
        CbvStreamBase::SetDefaultHeader(0, 0, 0);
        EXPECT_EQ(_Module.GetLockCount(), 0);
    }

    // The stream holding the bytes, at its start.
    IbvStream* Holding(const std::vector<BYTE>& bytes) {
        WriteBytes(memory, bytes);
        // The size is set to the number of bytes given, so a reader meets the end right behind
        // them.
        memory->SetSize(Size(bytes.size()));
        // An in-stream reads its header at the current position, so the stream must be rewound
        // first.
        SeekTo(memory, 0, STREAM_SEEK_SET);
        return memory;
    }

    CbvMemoryStream* memory = bvCreateMemoryStream(false);
};

TEST_F(SerialStream, OutStreamWritesTheThirteenByteHeader) {
    CbvOutStream out(memory, 1, 0, 0);
    EXPECT_EQ(Position(memory), 13u);
    std::vector<BYTE> bytes = ReadAll(memory);
    // Only the header is compared. The position check above has already shown that 13 bytes were
    // written, so this cuts and does not pad.
    bytes.resize(13);
    EXPECT_EQ(bytes, (std::vector<BYTE>{0x00, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(SerialStream, HeaderValuesComeFromTheDefaultsOrTheOtherObject) {
    EXPECT_EQ(CbvStreamBase::SetDefaultHeader(0x11223344, 2, 3), 0x11223344u);
    CbvOutStream first(memory);
    CbvOutStream nested(first);
    // Explicit values replace those of the other object. Three headers of 13 bytes bring the
    // position to 39.
    CbvOutStream given(first, 7, 8, 9);
    EXPECT_EQ(Position(memory), 39u) << "every out-stream writes its own header";

    SeekTo(memory, 0, STREAM_SEEK_SET);
    // With the defaults cleared, the values expected below can only have come from the stream.
    CbvStreamBase::SetDefaultHeader(0, 0, 0);
    CbvInStream in(memory);
    CbvInStream second(in);
    // Although made from the first reader, this one starts at byte 26 and so reads the third
    // header, with 7, 8 and 9.
    CbvInStream third(in);
    const DWORD read[3][3] = {{in.GetHeaderValue1(), in.GetHeaderValue2(), in.GetHeaderValue3()},
                              {second.GetHeaderValue1(), second.GetHeaderValue2(), second.GetHeaderValue3()},
                              {third.GetHeaderValue1(), third.GetHeaderValue2(), third.GetHeaderValue3()}};
    const DWORD expected[3][3] = {{0x11223344, 2, 3}, {0x11223344, 2, 3}, {7, 8, 9}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_EQ(read[i][j], expected[i][j]) << "header " << i << " value " << j + 1;
    EXPECT_EQ(in.GetByteOrder(), 0);
}

TEST_F(SerialStream, TypedValuesRoundTripInTheWritersOrder) {
    {
        CbvOutStream out(memory);
        // The type of each operand picks the overload: the plain literal is an int, the others are
        // cast or constructed.
        out << true << BYTE{0xAB} << 0x01020304 << static_cast<DWORD>(0xFFFFFFFE) << LONG{-5} << UINT{9};
        out.WriteRaw("xyz", 3);
    }
    std::vector<BYTE> bytes = ReadAll(memory);
    // Behind the 13 header bytes come the bool, the BYTE and the four bytes of the int, which
    // makes bytes 13 to 18.
    EXPECT_EQ(std::vector<BYTE>(bytes.begin() + 13, bytes.begin() + 19),
              (std::vector<BYTE>{1, 0xAB, 4, 3, 2, 1}))
        << "least significant byte first";

    SeekTo(memory, 0, STREAM_SEEK_SET);
    CbvInStream in(memory);
    bool flag = false;
    BYTE byte = 0;
    int i = 0;
    DWORD dw = 0;
    LONG l = 0;
    UINT u = 0;
    in >> flag >> byte >> i >> dw >> l >> u;
    EXPECT_TRUE(flag);
    EXPECT_EQ(byte, 0xAB);
    EXPECT_EQ(i, 0x01020304);
    EXPECT_EQ(dw, 0xFFFFFFFEu);
    EXPECT_EQ(l, -5);
    EXPECT_EQ(u, 9u);
    char raw[3] = {};
    EXPECT_EQ(in.ReadRaw(raw, 3), S_OK);
    EXPECT_EQ(std::string(raw, 3), "xyz");
}

TEST_F(SerialStream, ReaderOfAForeignMarkerReversesTypedValuesButNotRawBytes) {
    // A 13-byte header with marker 1 and the values 1, 2 and 3, most significant byte first, then
    // four bytes for a DWORD, one for a BYTE and two raw ones.
    CbvInStream in(Holding({1, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 3, 0x0A, 0x0B, 0x0C, 0x0D, 0x7F, 1, 2}));
    EXPECT_EQ(in.GetByteOrder(), 1);
    EXPECT_EQ(in.GetHeaderValue1(), 1u);
    EXPECT_EQ(in.GetHeaderValue2(), 2u);
    EXPECT_EQ(in.GetHeaderValue3(), 3u);
    DWORD value = 0;
    BYTE byte = 0;
    in >> value >> byte;
    EXPECT_EQ(value, 0x0A0B0C0Du);
    EXPECT_EQ(byte, 0x7F);
    BYTE raw[2] = {};
    in.ReadRaw(raw, 2);
    EXPECT_EQ(raw[0], 1);
    EXPECT_EQ(raw[1], 2);
}

TEST_F(SerialStream, EndOfStreamThrowsAndCanBeCaughtAsTheBase) {
    // Behind the complete header only two bytes remain, too few for the four of a DWORD.
    CbvInStream in(Holding({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xAA, 0xBB}));
    DWORD value = 0;
    EXPECT_THROW(in >> value, CbvEndOfStreamException);
    try {
        in >> value;
        FAIL() << "nothing left to read";
    } catch (const CbvStreamException& error) {
        EXPECT_STREQ(error.what(), "");
    }
    // The marker is read, then the first header value finds two of its four bytes, so the
    // constructor itself throws.
    EXPECT_THROW(CbvInStream{Holding({0, 1, 2})}, CbvEndOfStreamException) << "a truncated header";
}

TEST_F(SerialStream, OtherReadFailuresAreNotReported) {
    CbvNULLStream* null = bvCreateNullStream();
    // A recognisable start value shows whether the failed read touched it. The marker stays 0 in
    // the reader as well, so no reversal changes the value.
    DWORD value = 0x1234;
    EXPECT_NO_THROW({
        CbvInStream in(null);
        in >> value;
    }) << "E_FAIL is no end of stream";
    EXPECT_EQ(value, 0x1234u) << "the value keeps what the read left";
    null->Release();
}

// A stream whose writes fail once it is told to refuse them.
class RefusingStream : public CbvNULLStream {
public:
    STDMETHOD(Write)(const void*, ULONG, ULONG*) override { return refuse ? STG_E_MEDIUMFULL : S_OK; }
    bool refuse = false;
};

TEST_F(SerialStream, FailedTypedWriteThrowsButRawWriteAnswers) {
    CComObject<RefusingStream>* refusing = nullptr;
    ASSERT_EQ(CComObject<RefusingStream>::CreateInstance(&refusing), S_OK);
    // CreateInstance hands out an object with a reference count of zero, so the test takes the
    // first reference itself.
    refusing->AddRef();
    {
        CbvOutStream out(refusing);
        // Refusal starts only now, because the constructor above has to write its header
        // successfully.
        refusing->refuse = true;
        EXPECT_THROW(out << DWORD{1}, CbvStreamException);
        EXPECT_EQ(out.WriteRaw("a", 1), STG_E_MEDIUMFULL);
        // Copying an out-stream writes a new header, so here the copy constructor throws.
        EXPECT_THROW(CbvOutStream{out}, CbvStreamException) << "the header of a nested record";
    }
    refusing->Release();
}

TEST(StreamException, DefaultIsEmptyAndCopiesKeepTheMessage) {
    EXPECT_STREQ(CbvStreamException().what(), "");
    EXPECT_STREQ(CbvEndOfStreamException().what(), "");
    const CbvStreamException named("bad record");
    const CbvStreamException copy(named);
    EXPECT_STREQ(copy.what(), "bad record");
}

} // namespace
