// The Windows bodies of the whole-file helpers and paths, on the system's files.
#include <windows.h>

#include <standin/kernel32.h>
#include <standin/whole_files.h>

#include <gtest/gtest.h>

#include <new>
#include <string>

namespace {

using standin::FileStatus;

// A folder of the test's own in the system's temporary folder, removed with what it holds.
class WholeFiles : public testing::Test {
protected:
    // The process id in the name keeps test programs that run at once apart, but each test of one
    // run uses the same name. CreateDirectoryA fails on a folder that exists, so what TearDown
    // leaves behind stops the next test here.
    void SetUp() override {
        char temporary[MAX_PATH];
        ASSERT_NE(GetTempPathA(MAX_PATH, temporary), 0u);
        folder_ = std::string(temporary) + "whole-files-" + std::to_string(GetCurrentProcessId());
        ASSERT_TRUE(CreateDirectoryA(folder_.c_str(), nullptr));
    }
    void TearDown() override {
        WIN32_FIND_DATAA found;
        HANDLE search = FindFirstFileA((folder_ + "\\*").c_str(), &found);
        for (BOOL more = search != INVALID_HANDLE_VALUE; more; more = FindNextFileA(search, &found)) {
            const std::string path = folder_ + "\\" + found.cFileName;
            // DeleteFileA refuses a read-only file, such as the one
            // ARefusedReplacementLeavesTheFile leaves, so the attribute is cleared first.
            SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
            (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? RemoveDirectoryA(path.c_str())
                                                                : DeleteFileA(path.c_str());
        }
        if (search != INVALID_HANDLE_VALUE)
            FindClose(search);
        RemoveDirectoryA(folder_.c_str());
    }
    std::string Path(const char* name) const { return folder_ + "\\" + name; }
    // Counts hidden files too, since the search returns them. Subfolders do not count, so a
    // temporary file left beside one target shows as 2.
    int FileCount() const {
        int count = 0;
        WIN32_FIND_DATAA found;
        HANDLE search = FindFirstFileA((folder_ + "\\*").c_str(), &found);
        for (BOOL more = search != INVALID_HANDLE_VALUE; more; more = FindNextFileA(search, &found))
            count += !(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
        if (search != INVALID_HANDLE_VALUE)
            FindClose(search);
        return count;
    }
    // A failed ASSERT_TRUE returns from this helper only; the calling test goes on with its next
    // line.
    static void Write(const std::string& path, const std::string& bytes) {
        ASSERT_TRUE(standin::ReplaceWholeFile(path, bytes).Ok()) << path;
    }
    // ASSERT_TRUE needs a function that returns void, so a failed read is noted with EXPECT_TRUE
    // and gives an empty string. The limit of 1048576 bytes is well above the largest file read
    // here, 100013 bytes.
    static std::string Read(const std::string& path) {
        std::string bytes;
        EXPECT_TRUE(standin::ReadWholeFile(path, 1u << 20, bytes).Ok()) << path;
        return bytes;
    }

    std::string folder_;
};

TEST_F(WholeFiles, ReplacesAFileWholeAndKeepsItsAttributes) {
    const std::string path = Path("settings.xml");
    // The explicit length, 5 + 1 + 11 = 17, carries the bytes after the zero; without it the
    // string would end at "first".
    Write(path, std::string("first\0with a zero", 17));
    EXPECT_EQ(Read(path), std::string("first\0with a zero", 17));
    // The replacement starts as a new file with normal attributes, so the hidden one survives only
    // if it is copied over before the move.
    ASSERT_TRUE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_HIDDEN));
    Write(path, "second, \r\n and longer");
    EXPECT_EQ(Read(path), "second, \r\n and longer");
    EXPECT_EQ(GetFileAttributesA(path.c_str()) & FILE_ATTRIBUTE_HIDDEN, DWORD{FILE_ATTRIBUTE_HIDDEN});
    EXPECT_EQ(FileCount(), 1) << "no temporary file stays beside the file";
}

// The bytes go to the temporary file as they are made; a span written before can be written over.
// When their maker gives up or throws, the file stays as it was.
TEST_F(WholeFiles, ReplacesAFileWithTheBytesAsTheyAreMade) {
    const std::string path = Path("package");
    Write(path, "old");
    const standin::FileResult result = standin::ReplaceWholeFile(path, [](standin::ReplacementBytes& file) {
        return file.Append("head ????") && file.Append(std::string(100000, 'x')) && file.Append(" end") &&
               file.Overwrite(5, "size");
    });
    ASSERT_TRUE(result.Ok()) << result.reason;
    EXPECT_EQ(Read(path), "head size" + std::string(100000, 'x') + " end");

    // The append itself succeeds, so here the refusal comes from the writer's own false and not
    // from a failed write.
    EXPECT_FALSE(standin::ReplaceWholeFile(path, [](standin::ReplacementBytes& file) {
                     return file.Append("half") && false;
                 }).Ok());
    // The exception must come out with its own type, after the temporary file is closed and
    // deleted. The file is opened without sharing, so it could not be deleted while still open.
    EXPECT_THROW(standin::ReplaceWholeFile(path,
                                           [](standin::ReplacementBytes& file) -> bool {
                                               file.Append("half");
                                               throw std::bad_alloc();
                                           }),
                 std::bad_alloc);
    EXPECT_EQ(Read(path), "head size" + std::string(100000, 'x') + " end");
    EXPECT_EQ(FileCount(), 1) << "no temporary file stays beside the file";
}

TEST_F(WholeFiles, RefusesWhatIsNoFileOnADisk) {
    ASSERT_TRUE(CreateDirectoryA(Path("folder").c_str(), nullptr));
    // Stays as it is through every case below, since a read assigns its output only after it has
    // succeeded.
    std::string bytes = "unchanged";
    // The cases stop at different checks: the folder by its attributes before it is opened, NUL by
    // its file type once open, and the last two at the opening, where a missing file and a missing
    // folder are separate system errors with one status and text.
    const struct {
        std::string path;
        FileStatus read;
        const char* reason;
    } cases[] = {
        {Path("folder"), FileStatus::NotRegular, "is not a regular file"},
        {"NUL", FileStatus::NotRegular, "is not a regular file"},
        {Path("missing.xml"), FileStatus::Missing, "cannot be opened: No such file or directory"},
        {Path("missing\\file.xml"), FileStatus::Missing, "cannot be opened: No such file or directory"},
    };
    for (const auto& c : cases) {
        const standin::FileResult result = standin::ReadWholeFile(c.path, 1000, bytes);
        EXPECT_EQ(result.status, c.read) << c.path;
        EXPECT_EQ(result.reason, c.reason) << c.path;
    }
    EXPECT_EQ(bytes, "unchanged");
    EXPECT_EQ(standin::ReplaceWholeFile(Path("folder"), "x").status, FileStatus::NotRegular);
    // Fails when the temporary file is to be created, because the folder that would hold it does
    // not exist.
    EXPECT_EQ(standin::ReplaceWholeFile(Path("missing\\file.xml"), "x").status, FileStatus::Missing);
    EXPECT_EQ(FileCount(), 0);
}

TEST_F(WholeFiles, RefusesAFileLargerThanTheLimitUnread) {
    // One byte over the limit of 1000, so the size alone refuses it. The limit is inclusive: the
    // same file passes below with 1001.
    Write(Path("large.xml"), std::string(1001, 'x'));
    std::string bytes = "unchanged";
    const standin::FileResult result = standin::ReadWholeFile(Path("large.xml"), 1000, bytes);
    EXPECT_EQ(result.status, FileStatus::TooLarge);
    EXPECT_EQ(result.reason, "is larger than 1000 bytes");
    EXPECT_EQ(bytes, "unchanged");
    EXPECT_TRUE(standin::ReadWholeFile(Path("large.xml"), 1001, bytes).Ok());
    EXPECT_EQ(bytes.size(), 1001u);
}

TEST_F(WholeFiles, ARefusedReplacementLeavesTheFile) {
    const std::string path = Path("read-only.xml");
    Write(path, "kept");
    ASSERT_TRUE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY));
    // The attribute is checked before a temporary file is created, so the count below stays 1.
    const standin::FileResult result = standin::ReplaceWholeFile(path, "replaced");
    EXPECT_EQ(result.status, FileStatus::Denied);
    EXPECT_EQ(result.reason, "cannot be written: Permission denied");
    EXPECT_EQ(Read(path), "kept");
    EXPECT_EQ(FileCount(), 1);
}

TEST(Paths, TellTheModuleThatHoldsAnAddress) {
    char program[MAX_PATH];
    GetModuleFileNameA(nullptr, program, MAX_PATH);
    EXPECT_EQ(standin::ModulePathOf(reinterpret_cast<const void*>(&standin::ModulePathOf)), program);
    const std::string system = standin::ModulePathOf(reinterpret_cast<const void*>(&GetModuleFileNameA));
    // Only part of the name is compared, so both kernel32 and kernelbase would match.
    EXPECT_NE(system.find("kernel"), std::string::npos) << system;
    EXPECT_EQ(standin::ModulePathOf(nullptr), "");
}

TEST(Paths, AreTheSystemsOwn) {
    EXPECT_EQ(standin::ToPosixPath("C:\\Program Files\\Ombrio\\obs.dll"),
              "C:\\Program Files\\Ombrio\\obs.dll");
    EXPECT_EQ(standin::ToWindowsPath("C:/Program Files/Ombrio/obs.dll"),
              "C:\\Program Files\\Ombrio\\obs.dll");
    EXPECT_EQ(standin::ToWindowsPath("\\\\server\\share\\a.xml"), "\\\\server\\share\\a.xml");
    // Two leading slashes mark a network share, which gets no drive; a single one, as in "/opt"
    // below, gets "Z:" in front before the slashes are turned.
    EXPECT_EQ(standin::ToWindowsPath("//server/share/a.xml"), "\\\\server\\share\\a.xml");
    EXPECT_EQ(standin::ToWindowsPath("/opt/build/obs.dll"), "Z:\\opt\\build\\obs.dll")
        << "a POSIX path of the build is on drive Z:";
}

} // namespace
