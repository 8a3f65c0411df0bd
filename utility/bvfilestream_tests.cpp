/*
 * Checks the file stream against real files in a temporary folder. Each test puts a file there,
 * opens a stream on it through bvCreateFileStream, and looks at the file again from outside the
 * stream. Because the stream holds its file unshared, contents are read only after Release. The
 * fixture removes the folder afterwards and checks that no handle or COM object is left over.
 */
#include "utility/bvfilestream.h"
#include "utility/testing/stream_testing.h"

#include <standin/kernel32.h>
#include <standin/kernel_objects.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <unistd.h>

using namespace streamtesting;

namespace {

namespace fs = std::filesystem;

// Gives each test a folder of its own and the helpers to fill and inspect it.
class FileStream : public testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's files.
        folder = fs::temp_directory_path() / ("bvfilestream_tests_" + std::to_string(getpid()));
        fs::create_directories(folder);
    }
    void TearDown() override {
        // The error code overload keeps a failed removal from throwing out of the teardown.
        std::error_code ignored;
        fs::remove_all(folder, ignored);
        EXPECT_EQ(standin::OpenKernelHandles(), openHandles) << "every file was closed";
        EXPECT_EQ(_Module.GetLockCount(), 0);
    }

    // The streams take a Windows path, while Put and Contents use the folder's native path for the
    // same file.
    std::string PathOf(const std::string& name) const {
        return standin::ToWindowsPath((folder / name).string());
    }
    // The temporary ofstream closes the file at the end of the statement, so a stream can open it
    // unshared right after.
    void Put(const std::string& name, const std::string& text) const {
        std::ofstream(folder / name, std::ios::binary) << text;
    }
    // Nothing is returned for a missing file, which keeps it apart from an empty one.
    std::optional<std::string> Contents(const std::string& name) const {
        if (!fs::exists(folder / name))
            return std::nullopt;
        std::ifstream in(folder / name, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Initialised when the fixture is constructed, before SetUp and the test body, so TearDown
    // compares with the count from before any stream was opened.
    const size_t openHandles = standin::OpenKernelHandles();
    fs::path folder;
};

TEST_F(FileStream, OpenDispositionAndAccessTable) {
    struct Case {
        bool exists;
        bool create;
        bool read;
        bool write;
        bool opens;
        const char* contents; // of the file afterwards; null: no file
    };
    // Creating empties the file whether or not it existed. Write access without create keeps "old"
    // or makes an empty file. Read access alone needs an existing file, and in the one row where
    // the open fails no file may appear.
    const Case cases[] = {
        {true, true, true, true, true, ""},      {false, true, false, true, true, ""},
        {true, false, false, true, true, "old"}, {false, false, false, true, true, ""},
        {true, false, true, false, true, "old"}, {false, false, true, false, false, nullptr},
        {true, false, true, true, true, "old"},  {false, false, true, true, true, ""},
    };
    for (const Case& c : cases) {
        const std::string trace = std::string("exists ") + (c.exists ? "1" : "0") + " create " +
                                  (c.create ? "1" : "0") + " read " + (c.read ? "1" : "0") + " write " +
                                  (c.write ? "1" : "0");
        fs::remove(folder / "data.bin");
        if (c.exists)
            Put("data.bin", "old");
        CbvFileStream* stream = bvCreateFileStream(PathOf("data.bin"), c.create, c.read, c.write);
        EXPECT_EQ(stream != nullptr, c.opens) << trace;
        if (stream) {
            char byte = 0;
            // Only the refusal matters here: on an empty file a permitted one-byte read answers
            // STG_E_NOMOREFILES, which also counts as not denied.
            EXPECT_EQ(stream->Read(&byte, 1, nullptr) == E_ACCESSDENIED, !c.read) << trace;
            SeekTo(stream, 0, STREAM_SEEK_SET);
            // Writing zero bytes tests the right to write without changing the contents compared
            // below.
            EXPECT_EQ(stream->Write("", 0, nullptr) == E_ACCESSDENIED, !c.write) << trace;
            stream->Release();
        }
        const std::optional<std::string> contents = Contents("data.bin");
        // The text "(none)" stands for a missing file, so that it differs from an empty one.
        EXPECT_EQ(contents.value_or("(none)"), c.contents ? c.contents : "(none)") << trace;
    }
}

TEST_F(FileStream, ReadsAndWritesTheFile) {
    Put("data.bin", "0123456789");
    CbvFileStream* stream = bvCreateFileStream(PathOf("data.bin"), false, true, true);
    ASSERT_NE(stream, nullptr);
    char buffer[20] = {};
    ULONG read = 0;
    EXPECT_EQ(stream->Read(buffer, 4, &read), S_OK);
    EXPECT_EQ(std::string(buffer, read), "0123");
    ULONG written = 0;
    // The read left the pointer at 4, so "ab" replaces "45" and the next read starts at 6. Four
    // bytes remain of the 20 asked for, hence STG_E_NOMOREFILES together with "6789".
    EXPECT_EQ(stream->Write("ab", 2, &written), S_OK);
    EXPECT_EQ(written, 2u);
    EXPECT_EQ(stream->Read(buffer, 20, &read), STG_E_NOMOREFILES);
    EXPECT_EQ(std::string(buffer, read), "6789");
    EXPECT_EQ(stream->Commit(), S_OK);
    stream->Release();
    EXPECT_EQ(Contents("data.bin"), "0123ab6789");
}

TEST_F(FileStream, WithoutRightsTheStreamAnswersAccessDenied) {
    Put("data.bin", "abc");
    CbvFileStream* readOnly = bvCreateFileStream(PathOf("data.bin"), false, true, false);
    // An arbitrary value that must survive: a refused call returns before it touches the count.
    ULONG count = 7;
    // The number is E_ACCESSDENIED, written out to pin the value that callers see.
    EXPECT_EQ(readOnly->Write("x", 1, &count), static_cast<HRESULT>(0x80070005));
    EXPECT_EQ(count, 7u);
    EXPECT_EQ(readOnly->SetSize(Size(0)), static_cast<HRESULT>(0x80070005));
    readOnly->Release();
    EXPECT_EQ(Contents("data.bin"), "abc");

    CbvFileStream* writeOnly = bvCreateFileStream(PathOf("data.bin"), false, false, true);
    char byte = 0;
    EXPECT_EQ(writeOnly->Read(&byte, 1, &count), static_cast<HRESULT>(0x80070005));
    writeOnly->Release();
}

TEST_F(FileStream, TheFileIsNotShared) {
    CbvFileStream* first = bvCreateFileStream(PathOf("data.bin"), true, true, true);
    ASSERT_NE(first, nullptr);
    // Even a stream that only reads is refused while the first holds the file.
    EXPECT_EQ(bvCreateFileStream(PathOf("data.bin"), false, true, false), nullptr);
    first->Release();
    CbvFileStream* second = bvCreateFileStream(PathOf("data.bin"), false, true, false);
    EXPECT_NE(second, nullptr) << "free again once the first stream is gone";
    second->Release();
}

TEST_F(FileStream, SetSizeZeroEmptiesTheFileAndOtherSizesChangeNothing) {
    Put("data.bin", "0123456789");
    CbvFileStream* stream = bvCreateFileStream(PathOf("data.bin"), false, true, true);
    // Neither growing to 100 nor cutting to 4 takes effect, yet both report success; the file
    // keeps its 10 bytes.
    EXPECT_EQ(stream->SetSize(Size(100)), S_OK);
    EXPECT_EQ(stream->SetSize(Size(4)), S_OK);
    // The stream holds the file unshared, so only its size can be read meanwhile.
    EXPECT_EQ(fs::file_size(folder / "data.bin"), 10u);

    EXPECT_EQ(stream->SetSize(Size(0)), S_OK);
    EXPECT_EQ(fs::file_size(folder / "data.bin"), 0u);
    // The file was opened again with the same access, and the new handle starts at 0.
    EXPECT_EQ(stream->Write("new", 3, nullptr), S_OK) << "still writable";
    SeekTo(stream, 0, STREAM_SEEK_SET);
    char buffer[3] = {};
    EXPECT_EQ(stream->Read(buffer, 3, nullptr), S_OK) << "still readable";
    EXPECT_EQ(std::string(buffer, 3), "new");
    stream->Release();
    EXPECT_EQ(Contents("data.bin"), "new");
}

TEST_F(FileStream, SeekTableFollowsTheFilePointer) {
    Put("data.bin", "0123456789");
    CbvFileStream* stream = bvCreateFileStream(PathOf("data.bin"), false, true, false);
    struct Case {
        LONGLONG offset;
        DWORD origin;
        ULONGLONG position;
    };
    // The rows run in order on one stream, and those from the current position build on the row
    // before: 3, then 3 + 2 = 5, then 5 - 1 = 4. From the end, 10 + 4 = 14 may lie beyond the
    // file. The offset 0x100000002 keeps only its low 32 bits, 2. Moving to -1 fails and reports
    // 0xFFFFFFFF, and the unknown origin 3 reports 0.
    const Case cases[] = {
        {0, STREAM_SEEK_END, 10},
        {4, STREAM_SEEK_END, 14},
        {-4, STREAM_SEEK_END, 6},
        {3, STREAM_SEEK_SET, 3},
        {2, STREAM_SEEK_CUR, 5},
        {-1, STREAM_SEEK_CUR, 4},
        {0x100000002LL, STREAM_SEEK_SET, 2},
        {-1, STREAM_SEEK_SET, 0xFFFFFFFF},
        {5, 3, 0},
    };
    for (const Case& c : cases) {
        ULARGE_INTEGER position{};
        EXPECT_EQ(stream->Seek(Offset(c.offset), c.origin, &position), S_OK);
        EXPECT_EQ(position.QuadPart, c.position) << c.offset << " from origin " << c.origin;
    }
    stream->Release();
}

TEST_F(FileStream, SecurityAttributesAreHandedToTheFileSystem) {
    // The null descriptor asks for default security, and FALSE keeps child processes from
    // inheriting the handle.
    SECURITY_ATTRIBUTES attributes{sizeof(SECURITY_ATTRIBUTES), nullptr, FALSE};
    CbvFileStream* stream = bvCreateFileStream(PathOf("data.bin"), &attributes, true, false, true);
    ASSERT_NE(stream, nullptr);
    stream->Release();
    EXPECT_EQ(Contents("data.bin"), "");
}

} // namespace
