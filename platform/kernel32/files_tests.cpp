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

class Files : public testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("files_tests_" + std::to_string(getpid()));
        fs::create_directories(folder);
    }
    void TearDown() override {
        std::error_code ignored;
        fs::permissions(folder, fs::perms::owner_all, ignored);
        fs::remove_all(folder, ignored);
    }

    std::string PathOf(const std::string& name) const {
        return standin::ToWindowsPath((folder / name).string());
    }
    void Put(const std::string& name, const std::string& text) const { std::ofstream(folder / name) << text; }
    std::string Contents(const std::string& name) const {
        std::ifstream in(folder / name);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    HANDLE Open(const std::string& name, DWORD access, DWORD disposition, DWORD share = 0) const {
        return CreateFileA(PathOf(name).c_str(), access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL,
                           nullptr);
    }

    fs::path folder;
};

TEST_F(Files, DispositionsCreateOpenAndTruncateAsTheirNamesSay) {
    struct Case {
        DWORD disposition;
        bool exists;
        bool opens;
        DWORD error;
        const char* contents; // afterwards; null: no file
    };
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
        fs::remove(folder / "file");
        if (c.exists)
            Put("file", "old");
        SetLastError(0xDEAD);
        HANDLE file = Open("file", GENERIC_READ | GENERIC_WRITE, c.disposition);
        const std::string label =
            "disposition " + std::to_string(c.disposition) + (c.exists ? " existing" : " new");
        EXPECT_EQ(file != INVALID_HANDLE_VALUE, c.opens) << label;
        EXPECT_EQ(GetLastError(), c.error) << label;
        CloseHandle(file);
        EXPECT_EQ(fs::exists(folder / "file"), c.contents != nullptr) << label;
        if (c.contents) {
            EXPECT_EQ(Contents("file"), c.contents) << label;
        }
    }
    EXPECT_EQ(Open("file", GENERIC_READ, TRUNCATE_EXISTING), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER)) << "truncating needs write access";
    EXPECT_EQ(Open("missing\\file", GENERIC_READ, OPEN_EXISTING), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
}

TEST_F(Files, ReadWriteAndSeekMoveOneFilePointer) {
    HANDLE file = Open("data", GENERIC_READ | GENERIC_WRITE, CREATE_ALWAYS);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD count = 0;
    ASSERT_TRUE(WriteFile(file, "hello world", 11, &count, nullptr));
    EXPECT_EQ(count, 11u);
    EXPECT_TRUE(FlushFileBuffers(file));
    EXPECT_EQ(Contents("data"), "hello world");

    EXPECT_EQ(SetFilePointer(file, 6, nullptr, FILE_BEGIN), 6u);
    char buffer[32] = {};
    ASSERT_TRUE(ReadFile(file, buffer, sizeof buffer, &count, nullptr));
    EXPECT_EQ(std::string(buffer, count), "world") << "a read at the end gives what is left";
    ASSERT_TRUE(ReadFile(file, buffer, sizeof buffer, &count, nullptr));
    EXPECT_EQ(count, 0u);

    EXPECT_EQ(SetFilePointer(file, -5, nullptr, FILE_END), 6u);
    EXPECT_EQ(SetFilePointer(file, -1, nullptr, FILE_CURRENT), 5u);
    EXPECT_EQ(SetFilePointer(file, -6, nullptr, FILE_CURRENT), INVALID_SET_FILE_POINTER);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NEGATIVE_SEEK));
    EXPECT_EQ(SetFilePointer(file, 0, nullptr, FILE_CURRENT), 5u) << "a refused move leaves the pointer";
    LONG high = 1;
    EXPECT_EQ(SetFilePointer(file, 0, &high, FILE_BEGIN), 0u) << "the high part counts";
    EXPECT_EQ(high, 1);
    EXPECT_EQ(SetFilePointer(file, 0, nullptr, 7), INVALID_SET_FILE_POINTER);
    EXPECT_TRUE(CloseHandle(file));
}

TEST_F(Files, HandleAccessLimitsTheOperations) {
    Put("data", "text");
    HANDLE reader = Open("data", GENERIC_READ, OPEN_EXISTING, FILE_SHARE_READ | FILE_SHARE_WRITE);
    HANDLE writer = Open("data", GENERIC_WRITE, OPEN_EXISTING, FILE_SHARE_READ | FILE_SHARE_WRITE);
    ASSERT_NE(reader, INVALID_HANDLE_VALUE);
    ASSERT_NE(writer, INVALID_HANDLE_VALUE);
    DWORD count = 7;
    char buffer[4];
    EXPECT_FALSE(WriteFile(reader, "x", 1, &count, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(count, 0u);
    EXPECT_FALSE(FlushFileBuffers(reader));
    EXPECT_FALSE(ReadFile(writer, buffer, sizeof buffer, &count, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    CloseHandle(reader);
    CloseHandle(writer);
    EXPECT_EQ(Contents("data"), "text");
}

// Permission bits bind every caller, the superuser included; a folder is no file.
TEST_F(Files, FilesWithoutPermissionAndFoldersAreDenied) {
    Put("unreadable", "secret");
    fs::permissions(folder / "unreadable", fs::perms::owner_write);
    Put("readonly", "text");
    fs::permissions(folder / "readonly", fs::perms::owner_read);
    fs::create_directory(folder / "folder");
    struct Case {
        const char* name;
        DWORD access;
    };
    const Case denied[] = {
        {"unreadable", GENERIC_READ}, {"readonly", GENERIC_WRITE}, {"folder", GENERIC_READ}};
    for (const Case& c : denied) {
        EXPECT_EQ(Open(c.name, c.access, OPEN_EXISTING, FILE_SHARE_READ), INVALID_HANDLE_VALUE) << c.name;
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED)) << c.name;
    }
    EXPECT_EQ(Open("readonly", GENERIC_READ | GENERIC_WRITE, CREATE_ALWAYS), INVALID_HANDLE_VALUE);
    EXPECT_EQ(Contents("readonly"), "text") << "a refused open truncates nothing";
    HANDLE readable = Open("readonly", GENERIC_READ, OPEN_EXISTING);
    EXPECT_NE(readable, INVALID_HANDLE_VALUE);
    CloseHandle(readable);
}

TEST_F(Files, ShareModesOfOpenHandlesDecideLaterOpens) {
    Put("data", "text");
    const size_t handlesBefore = standin::OpenKernelHandles();
    HANDLE exclusive = Open("data", GENERIC_READ, OPEN_EXISTING, 0);
    ASSERT_NE(exclusive, INVALID_HANDLE_VALUE);
    EXPECT_EQ(standin::OpenKernelHandles(), handlesBefore + 1);
    EXPECT_EQ(Open("data", GENERIC_READ, OPEN_EXISTING, FILE_SHARE_READ | FILE_SHARE_WRITE),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    EXPECT_TRUE(CloseHandle(exclusive));
    EXPECT_EQ(standin::OpenKernelHandles(), handlesBefore);
    DWORD count;
    EXPECT_FALSE(ReadFile(exclusive, &count, 1, &count, nullptr)) << "a closed handle is invalid";
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));

    HANDLE reader = Open("data", GENERIC_READ, OPEN_EXISTING, FILE_SHARE_READ);
    HANDLE secondReader = Open("data", GENERIC_READ, OPEN_EXISTING, FILE_SHARE_READ | FILE_SHARE_WRITE);
    EXPECT_NE(secondReader, INVALID_HANDLE_VALUE) << "readers that share reading";
    EXPECT_EQ(Open("data", GENERIC_WRITE, OPEN_EXISTING, FILE_SHARE_READ | FILE_SHARE_WRITE),
              INVALID_HANDLE_VALUE)
        << "the first reader does not share writing";
    EXPECT_EQ(Open("data", GENERIC_READ, OPEN_EXISTING, 0), INVALID_HANDLE_VALUE)
        << "a new handle must share what the open ones do";
    CloseHandle(reader);
    CloseHandle(secondReader);
}

// A file held as programs hold the files they use is read by others, but neither opened for writing
// nor replaced while it is held: it stays whole, and no temporary file is left beside it. Once it is
// released, it is replaced.
TEST_F(Files, AHeldFileIsNeitherWrittenNorReplacedUntilReleased) {
    Put("held.xml", "configuration");
    standin::HeldFile held;
    ASSERT_TRUE(held.Hold(PathOf("held.xml")));
    EXPECT_EQ(Open("held.xml", GENERIC_WRITE, OPEN_EXISTING, FILE_SHARE_READ | FILE_SHARE_WRITE),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    const standin::FileResult replaced = standin::ReplaceWholeFile((folder / "held.xml").string(), "package");
    EXPECT_EQ(replaced.status, standin::FileStatus::InUse);
    EXPECT_EQ(replaced.reason, "cannot be written: it is open and not shared for writing");
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    EXPECT_EQ(Contents("held.xml"), "configuration");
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
    ASSERT_EQ(mkfifo((folder / "fifo").c_str(), 0600), 0);
    HANDLE fifo = Open("fifo", GENERIC_READ, OPEN_EXISTING, FILE_SHARE_READ);
    EXPECT_NE(fifo, INVALID_HANDLE_VALUE);
    CloseHandle(fifo);
}

TEST_F(Files, PathsAreWindowsPathsOnDriveZ) {
    Put("data", "text");
    ASSERT_TRUE(SetCurrentDirectoryA(standin::ToWindowsPath(folder.string()).c_str()));
    HANDLE relative =
        CreateFileA("data", GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    EXPECT_NE(relative, INVALID_HANDLE_VALUE) << "relative to the current directory";
    CloseHandle(relative);
    SECURITY_ATTRIBUTES security{sizeof(SECURITY_ATTRIBUTES), nullptr, FALSE};
    HANDLE secured = CreateFileA(PathOf("data").c_str(), GENERIC_READ, 0, &security, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
    EXPECT_NE(secured, INVALID_HANDLE_VALUE) << "security attributes are accepted";
    CloseHandle(secured);
    EXPECT_EQ(CreateFileA("C:\\data", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND)) << "only drive Z: exists";
}

} // namespace
