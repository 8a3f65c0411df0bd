// Files: how they are created and opened, read, written and sought, and what their handles' access
// and share modes allow.
#include <conformance.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// Gives each test a temporary folder of its own and two separate routes to the files in it. Put
// and Contents use the standard streams, while Open and the calls under test use the platform's
// API, so what a handle did is confirmed without that handle. Open shares nothing unless told
// otherwise, so a test that looks at a file while its handle is open has to pass FILE_SHARE_READ.
class Files : public testing::Test {
protected:
    std::string PathOf(const std::string& name) const { return folder.Path(name); }
    // The stream is a temporary that closes at the end of the statement, so the text is written
    // out and the file free before the test opens it.
    void Put(const std::string& name, const std::string& text) const {
        std::ofstream(folder.Native(name)) << text;
    }
    // Gives an empty string for a missing file as well as for an empty one, so whether a file
    // exists must be checked separately.
    std::string Contents(const std::string& name) const {
        std::ifstream in(folder.Native(name));
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // The caller closes the handle; an open that is expected to fail leaves nothing to close.
    HANDLE Open(const std::string& name, DWORD access, DWORD disposition, DWORD share = 0) const {
        return CreateFileA(PathOf(name).c_str(), access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL,
                           nullptr);
    }

    conformance::TemporaryFolder folder{"files"};
};

TEST_F(Files, DispositionsCreateOpenAndTruncateAsTheirNamesSay) {
    // One row: the disposition, whether the file is there beforehand, and the outcome. The error
    // is compared after successful opens too.
    struct Case {
        DWORD disposition;
        bool exists;
        bool opens;
        DWORD error;
        const char* contents; // afterwards; null: no file
    };
    // ERROR_ALREADY_EXISTS comes with a valid handle from CREATE_ALWAYS and OPEN_ALWAYS, whereas
    // CREATE_NEW fails with ERROR_FILE_EXISTS.
    const Case cases[] = {
        {CREATE_NEW, false, true, ERROR_SUCCESS, ""},
        {CREATE_NEW, true, false, ERROR_FILE_EXISTS, "old"},
        {CREATE_ALWAYS, false, true, ERROR_SUCCESS, ""},
        {CREATE_ALWAYS, true, true, ERROR_ALREADY_EXISTS, ""},
        {OPEN_EXISTING, false, false, ERROR_FILE_NOT_FOUND, nullptr},
        {OPEN_EXISTING, true, true, ERROR_SUCCESS, "old"},
        {OPEN_ALWAYS, false, true, ERROR_SUCCESS, ""},
        {OPEN_ALWAYS, true, true, ERROR_ALREADY_EXISTS, "old"},
        {TRUNCATE_EXISTING, false, false, ERROR_FILE_NOT_FOUND, nullptr},
        {TRUNCATE_EXISTING, true, true, ERROR_SUCCESS, ""},
    };
    for (const Case& c : cases) {
        // Clears what the previous row left behind, so that the exists column alone decides the
        // starting state.
        fs::remove(folder.Native("file"));
        if (c.exists)
            Put("file", "old");
        // A value no row expects: the rows with ERROR_SUCCESS pass only if the open itself resets
        // the last error.
        SetLastError(0xDEAD);
        HANDLE file = Open("file", GENERIC_READ | GENERIC_WRITE, c.disposition);
        const std::string label =
            "disposition " + std::to_string(c.disposition) + (c.exists ? " existing" : " new");
        EXPECT_EQ(file != INVALID_HANDLE_VALUE, c.opens) << label;
        EXPECT_EQ(GetLastError(), c.error) << label;
        // The handle shares nothing, so it must be closed before Contents can read the file, and
        // only after the last error has been taken.
        CloseHandle(file);
        EXPECT_EQ(fs::exists(folder.Native("file")), c.contents != nullptr) << label;
        if (c.contents) {
            EXPECT_EQ(Contents("file"), c.contents) << label;
        }
    }
    // A missing folder on the way gives a different error from a missing file in an existing
    // folder.
    EXPECT_EQ(Open("missing\\file", GENERIC_READ, OPEN_EXISTING), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
}

TEST_F(Files, TruncatingNeedsWriteAccess) {
    SKIP_WHERE_WINE_DIFFERS("it opens a file for TRUNCATE_EXISTING without GENERIC_WRITE");
    Put("file", "old");
    EXPECT_EQ(Open("file", GENERIC_READ, TRUNCATE_EXISTING), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    // The refused open must not have emptied the file.
    EXPECT_EQ(Contents("file"), "old");
}

TEST_F(Files, ReadWriteAndSeekMoveOneFilePointer) {
    // Sharing reads lets Contents open the file below while this handle still has it open for
    // writing.
    HANDLE file = Open("data", GENERIC_READ | GENERIC_WRITE, CREATE_ALWAYS, FILE_SHARE_READ);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD count = 0;
    ASSERT_TRUE(WriteFile(file, "hello world", 11, &count, nullptr));
    EXPECT_EQ(count, 11u);
    EXPECT_TRUE(FlushFileBuffers(file));
    EXPECT_EQ(Contents("data"), "hello world");

    // Offset 6 skips "hello " and leaves 5 of the 11 bytes, fewer than the buffer holds.
    EXPECT_EQ(SetFilePointer(file, 6, nullptr, FILE_BEGIN), 6u);
    char buffer[32] = {};
    ASSERT_TRUE(ReadFile(file, buffer, sizeof buffer, &count, nullptr));
    EXPECT_EQ(std::string(buffer, count), "world") << "a read at the end gives what is left";
    // At the end of the file a read succeeds with a count of 0, which is how a caller recognises
    // the end.
    ASSERT_TRUE(ReadFile(file, buffer, sizeof buffer, &count, nullptr));
    EXPECT_EQ(count, 0u);

    // From the end 11 - 5 = 6, then 6 - 1 = 5; the next move would reach 5 - 6 = -1 and is
    // refused.
    EXPECT_EQ(SetFilePointer(file, -5, nullptr, FILE_END), 6u);
    EXPECT_EQ(SetFilePointer(file, -1, nullptr, FILE_CURRENT), 5u);
    EXPECT_EQ(SetFilePointer(file, -6, nullptr, FILE_CURRENT), INVALID_SET_FILE_POINTER);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NEGATIVE_SEEK));
    EXPECT_EQ(SetFilePointer(file, 0, nullptr, FILE_CURRENT), 5u) << "a refused move leaves the pointer";
    // The target is 0x100000000: its low half, 0, is returned and its high half, 1, is written
    // back. Moving beyond the end does not itself lengthen the file.
    LONG high = 1;
    EXPECT_EQ(SetFilePointer(file, 0, &high, FILE_BEGIN), 0u) << "the high part counts";
    EXPECT_EQ(high, 1);
    // 7 is none of the three starting points.
    EXPECT_EQ(SetFilePointer(file, 0, nullptr, 7), INVALID_SET_FILE_POINTER);
    EXPECT_TRUE(CloseHandle(file));
}

TEST_F(Files, HandleAccessLimitsTheOperations) {
    Put("data", "text");
    // Both handles share reading and writing, as each must allow the access the other one has.
    HANDLE reader = Open("data", GENERIC_READ, OPEN_EXISTING, FILE_SHARE_READ | FILE_SHARE_WRITE);
    HANDLE writer = Open("data", GENERIC_WRITE, OPEN_EXISTING, FILE_SHARE_READ | FILE_SHARE_WRITE);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);
    ASSERT_NE(writer, INVALID_HANDLE_VALUE);
    // Starts at a value other than 0, so the check below shows that the failed write resets it.
    DWORD count = 7;
    char buffer[4];
    EXPECT_FALSE(WriteFile(reader, "x", 1, &count, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(count, 0u);
    // Flushing needs write access, just as writing does.
    EXPECT_FALSE(FlushFileBuffers(reader));
    EXPECT_FALSE(ReadFile(writer, buffer, sizeof buffer, &count, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    CloseHandle(reader);
    CloseHandle(writer);
    EXPECT_EQ(Contents("data"), "text");
}

TEST_F(Files, ShareModesOfOpenHandlesDecideLaterOpens) {
    Put("data", "text");
    HANDLE exclusive = Open("data", GENERIC_READ, OPEN_EXISTING, 0);
    ASSERT_NE(exclusive, INVALID_HANDLE_VALUE);
    // This open shares everything; it is the share mode of 0 on the first handle that refuses it.
    EXPECT_EQ(Open("data", GENERIC_READ, OPEN_EXISTING, FILE_SHARE_READ | FILE_SHARE_WRITE),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    EXPECT_TRUE(CloseHandle(exclusive));
    DWORD count;
    EXPECT_FALSE(ReadFile(exclusive, &count, 1, &count, nullptr)) << "a closed handle is invalid";
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));

    HANDLE reader = Open("data", GENERIC_READ, OPEN_EXISTING, FILE_SHARE_READ);
    HANDLE secondReader = Open("data", GENERIC_READ, OPEN_EXISTING, FILE_SHARE_READ | FILE_SHARE_WRITE);
    EXPECT_NE(secondReader, INVALID_HANDLE_VALUE) << "readers that share reading";
    EXPECT_EQ(Open("data", GENERIC_WRITE, OPEN_EXISTING, FILE_SHARE_READ | FILE_SHARE_WRITE),
              INVALID_HANDLE_VALUE)
        << "the first reader does not share writing";
    // The check runs both ways: the open handles read, so a newcomer that does not share reading
    // is refused, although they would allow its own access.
    EXPECT_EQ(Open("data", GENERIC_READ, OPEN_EXISTING, 0), INVALID_HANDLE_VALUE)
        << "a new handle must share what the open ones do";
    CloseHandle(reader);
    CloseHandle(secondReader);
}

// A folder is no file: opening one as a file is refused.
TEST_F(Files, AFolderIsNoFile) {
    fs::create_directory(folder.Native("folder"));
    EXPECT_EQ(Open("folder", GENERIC_READ, OPEN_EXISTING, FILE_SHARE_READ), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
}

TEST_F(Files, RelativePathsStartAtTheCurrentDirectory) {
    Put("data", "text");
    char before[MAX_PATH];
    ASSERT_GT(GetCurrentDirectoryA(MAX_PATH, before), 0u);
    // The current directory belongs to the whole process, so it is put back at the end for the
    // tests that follow.
    ASSERT_TRUE(SetCurrentDirectoryA(folder.Path().c_str()));
    HANDLE relative =
        CreateFileA("data", GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    EXPECT_NE(relative, INVALID_HANDLE_VALUE) << "relative to the current directory";
    // This handle shares nothing, so the second open would fail if it were still open.
    CloseHandle(relative);
    SECURITY_ATTRIBUTES security{sizeof(SECURITY_ATTRIBUTES), nullptr, FALSE};
    HANDLE secured = CreateFileA(PathOf("data").c_str(), GENERIC_READ, 0, &security, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
    EXPECT_NE(secured, INVALID_HANDLE_VALUE) << "security attributes are accepted";
    CloseHandle(secured);
    SetCurrentDirectoryA(before);
}

} // namespace
