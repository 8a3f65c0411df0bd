// The stand-in's files over POSIX files: permission bits, FIFOs, drive Z:, the count of open handles
// and held files.
#include <standin/held_file.h>
#include <standin/kernel32.h>
#include <standin/kernel_objects.h>
#include <standin/whole_files.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The folder's name carries the process id, so test processes running side by side do not share
// files. TearDown removes it, so the next test in the same process starts empty.
class Files : public testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("files_tests_" + std::to_string(getpid()));
        fs::create_directories(folder);
    }
    void TearDown() override {
        // The error_code overloads keep a failed cleanup from throwing. The folder gets its owner
        // bits back first, because its entries cannot be removed without them.
        std::error_code ignored;
        fs::permissions(folder, fs::perms::owner_all, ignored);
        fs::remove_all(folder, ignored);
    }

    std::string PathOf(const std::string& name) const {
        return standin::ToWindowsPath((folder / name).string());
    }
    // The temporary stream closes at the end of the statement, so the text is in the file before
    // the test goes on.
    void Put(const std::string& name, const std::string& text) const { std::ofstream(folder / name) << text; }
    // Reads through the POSIX path, not through CreateFileA. A file that cannot be opened gives
    // the same empty string as an empty one.
    std::string Contents(const std::string& name) const {
        std::ifstream in(folder / name);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // With the default share of 0, the open shares the file with no one. The caller closes the
    // handle.
    HANDLE Open(const std::string& name, DWORD access, DWORD disposition, DWORD share = 0) const {
        return CreateFileA(PathOf(name).c_str(), access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL,
                           nullptr);
    }

    fs::path folder;
};

// Permission bits bind every caller, the superuser included.
TEST_F(Files, FilesWithoutPermissionAreDenied) {
    Put("unreadable", "secret");
    fs::permissions(folder / "unreadable", fs::perms::owner_write);
    Put("readonly", "text");
    fs::permissions(folder / "readonly", fs::perms::owner_read);
    struct Case {
        const char* name;
        DWORD access;
    };
    // Each case asks for the one access whose permission bit was left out above.
    const Case denied[] = {{"unreadable", GENERIC_READ}, {"readonly", GENERIC_WRITE}};
    for (const Case& c : denied) {
        EXPECT_EQ(Open(c.name, c.access, OPEN_EXISTING, FILE_SHARE_READ), INVALID_HANDLE_VALUE) << c.name;
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED)) << c.name;
    }
    // CREATE_ALWAYS empties an existing file when it succeeds, so the text read next shows that
    // permission is checked before anything is truncated.
    EXPECT_EQ(Open("readonly", GENERIC_READ | GENERIC_WRITE, CREATE_ALWAYS), INVALID_HANDLE_VALUE);
    EXPECT_EQ(Contents("readonly"), "text") << "a refused open truncates nothing";
    HANDLE readable = Open("readonly", GENERIC_READ, OPEN_EXISTING);
    EXPECT_NE(readable, INVALID_HANDLE_VALUE);
    CloseHandle(readable);
}

TEST_F(Files, OpenFilesAreCountedAsKernelHandles) {
    Put("data", "text");
    // The count covers the whole process, so the test compares it with an earlier value, not with
    // a fixed number.
    const size_t handlesBefore = standin::OpenKernelHandles();
    HANDLE file = Open("data", GENERIC_READ, OPEN_EXISTING, 0);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    EXPECT_EQ(standin::OpenKernelHandles(), handlesBefore + 1);
    EXPECT_TRUE(CloseHandle(file));
    EXPECT_EQ(standin::OpenKernelHandles(), handlesBefore);
}

// A file held as programs hold the files they use is read by others, but neither opened for writing
// nor replaced while it is held: it stays whole, and no temporary file is left beside it. Once it is
// released, it is replaced.
TEST_F(Files, AHeldFileIsNeitherWrittenNorReplacedUntilReleased) {
    Put("held.xml", "configuration");
    standin::HeldFile held;
    ASSERT_TRUE(held.Hold(PathOf("held.xml")));
    // This open shares both reading and writing, so the refusal can only come from what the holder
    // shares.
    EXPECT_EQ(Open("held.xml", GENERIC_WRITE, OPEN_EXISTING, FILE_SHARE_READ | FILE_SHARE_WRITE),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    // The replacement takes the POSIX path while Hold took the Windows one, yet both must be
    // recognised as the same file.
    const standin::FileResult replaced = standin::ReplaceWholeFile((folder / "held.xml").string(), "package");
    EXPECT_EQ(replaced.status, standin::FileStatus::InUse);
    EXPECT_EQ(replaced.reason, "cannot be written: it is open and not shared for writing");
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    EXPECT_EQ(Contents("held.xml"), "configuration");
    // The single entry is held.xml itself; a temporary file left behind would make it 2.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
    HANDLE reader = Open("held.xml", GENERIC_READ, OPEN_EXISTING, FILE_SHARE_READ | FILE_SHARE_WRITE);
    EXPECT_NE(reader, INVALID_HANDLE_VALUE);
    CloseHandle(reader);
    EXPECT_FALSE(standin::HeldFile().Hold(PathOf("missing.xml")));
    held.Release();
    EXPECT_TRUE(standin::ReplaceWholeFile((folder / "held.xml").string(), "package").Ok());
    EXPECT_EQ(Contents("held.xml"), "package");
}

// Opening a FIFO does not wait for its other end.
TEST_F(Files, OpeningAFifoDoesNotWait) {
    // A blocking POSIX open for reading waits until a writer comes. None does here, so such an
    // open would hang the test instead of failing it.
    ASSERT_EQ(mkfifo((folder / "fifo").c_str(), 0600), 0);
    HANDLE fifo = Open("fifo", GENERIC_READ, OPEN_EXISTING, FILE_SHARE_READ);
    EXPECT_NE(fifo, INVALID_HANDLE_VALUE);
    CloseHandle(fifo);
}

TEST_F(Files, OnlyDriveZExists) {
    EXPECT_EQ(CreateFileA("C:\\data", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
}

} // namespace
