/*
 * Checks ReadWholeFile and ReplaceWholeFile against a real file system. The tests build files,
 * FIFOs, folders and links in a scratch folder, call the functions there, and compare the returned
 * status and reason. After a replacement they also look at what is on disk: contents, mode bits
 * and the sorted list of names, where a temporary file left behind would show up as an extra
 * entry. The fixture makes the folder before a test and removes it with everything in it
 * afterwards.
 */
#include <standin/whole_files.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <new>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using standin::FileStatus;

class WholeFiles : public testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time apart. Tests within one
        // process reuse the same path, so each relies on TearDown having emptied it.
        folder = fs::temp_directory_path() / ("whole_files_tests_" + std::to_string(getpid()));
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    std::string PathOf(const std::string& name) const { return (folder / name).string(); }
    // The stream is a temporary that closes at the end of the statement, so the bytes are in the
    // file before the caller's next step.
    void Put(const std::string& name, const std::string& text) const {
        std::ofstream(folder / name, std::ios::binary) << text;
    }
    std::string Contents(const std::string& name) const {
        std::ifstream in(folder / name, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // The mask drops the file type and keeps the permission, set-id and sticky bits. A failed stat
    // leaves the zeroed struct, which gives mode 0 and matches none of the expected modes.
    mode_t ModeOf(const std::string& name) const {
        struct stat info {};
        stat(PathOf(name).c_str(), &info);
        return info.st_mode & 07777;
    }
    // Directory iteration has no set order, so the names are sorted to compare with a fixed list.
    // Subfolders are listed by name but not entered.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path folder;
};

TEST_F(WholeFiles, ReadsARegularFileWithinItsLimit) {
    // The explicit length keeps the null byte and what follows it. The limit is inclusive: 3 bytes
    // pass a limit of 3.
    Put("data", std::string("a\0b", 3));
    std::string bytes;
    ASSERT_TRUE(standin::ReadWholeFile(PathOf("data"), 3, bytes).Ok());
    EXPECT_EQ(bytes, std::string("a\0b", 3));
    std::string large(size_t{9} << 20, '\0'); // several huge pages
    // The value rises by 7 every 4096 bytes, so neighbouring pages differ and a page read to the
    // wrong place breaks the comparison.
    for (size_t i = 0; i < large.size(); ++i)
        large[i] = static_cast<char>(i * 7 / 4096);
    Put("large", large);
    ASSERT_TRUE(standin::ReadWholeFile(PathOf("large"), large.size(), bytes).Ok());
    EXPECT_TRUE(bytes == large);
    const standin::FileResult missing = standin::ReadWholeFile(PathOf("none"), 3, bytes);
    EXPECT_EQ(missing.status, FileStatus::Missing);
    EXPECT_EQ(missing.reason, "cannot be opened: No such file or directory");
}

// A file that holds more than its size says (as the kernel's own files do, or one growing while it is
// read) is read on to its end, and refused once it passes the limit.
TEST_F(WholeFiles, AFileHoldingMoreThanItsSizeIsReadToItsEnd) {
    std::string bytes;
    ASSERT_TRUE(standin::ReadWholeFile("/proc/self/status", 1u << 20, bytes).Ok());
    EXPECT_EQ(bytes.compare(0, 5, "Name:"), 0);
    // This line comes well after the start, so finding it, and a newline as the last byte, shows
    // the text was not cut short.
    EXPECT_NE(bytes.find("\nVmRSS:"), std::string::npos);
    EXPECT_EQ(bytes.back(), '\n');
    // The kernel reports size 0 for this file, which is under 100, so the refusal has to come from
    // counting the bytes read.
    const standin::FileResult large = standin::ReadWholeFile("/proc/self/status", 100, bytes);
    EXPECT_EQ(large.status, FileStatus::TooLarge);
    EXPECT_EQ(large.reason, "is larger than 100 bytes");
}

// What is not a regular file of the bounded size is refused at once and unread: a FIFO without a
// writer, a device that never ends, a directory.
TEST_F(WholeFiles, RefusesWhatIsNotABoundedRegularFile) {
    // 11 bytes, one more than the limit of 10 that every case below is read with.
    Put("large", "eleven byte");
    ASSERT_EQ(mkfifo(PathOf("fifo").c_str(), 0600), 0);
    fs::create_directory(folder / "folder");
    struct Case {
        std::string path;
        FileStatus status;
        const char* reason;
    };
    const Case cases[] = {
        {PathOf("large"), FileStatus::TooLarge, "is larger than 10 bytes"},
        {PathOf("fifo"), FileStatus::NotRegular, "is not a regular file"},
        {"/dev/zero", FileStatus::NotRegular, "is not a regular file"},
        {PathOf("folder"), FileStatus::NotRegular, "is not a regular file"},
    };
    for (const Case& c : cases) {
        // The earlier value must survive a refusal, which shows the output string is left
        // untouched.
        std::string bytes = "kept";
        const standin::FileResult result = standin::ReadWholeFile(c.path, 10, bytes);
        EXPECT_EQ(result.status, c.status) << c.path;
        EXPECT_EQ(result.reason, c.reason) << c.path;
        EXPECT_EQ(bytes, "kept") << c.path;
    }
    EXPECT_EQ(standin::SizeText(64u << 20), "64 MiB");
}

TEST_F(WholeFiles, ReplacingKeepsTheModeAndLeavesNoTemporaryFile) {
    Put("settings", "old");
    fs::permissions(folder / "settings", fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_TRUE(standin::ReplaceWholeFile(PathOf("settings"), "new").Ok());
    EXPECT_EQ(Contents("settings"), "new");
    EXPECT_EQ(ModeOf("settings"), 0600u);

    // A created file gets 0666 less the umask: 0666 & ~027 = 0640.
    const mode_t previous = umask(027);
    ASSERT_TRUE(standin::ReplaceWholeFile(PathOf("created"), "first").Ok());
    umask(previous);
    EXPECT_EQ(ModeOf("created"), 0640u);
    EXPECT_EQ(Names(), (std::vector<std::string>{"created", "settings"}));
}

// The links stay links, and the file at their end gets the new contents, its temporary file beside it.
TEST_F(WholeFiles, ReplacingWritesThroughSymbolicLinks) {
    fs::create_directory(folder / "real");
    Put("real/target", "old");
    // A relative target is resolved from the link's own folder, not the working directory. The
    // second link is absolute, so the chain covers both kinds.
    fs::create_symlink("real/target", folder / "first");
    fs::create_symlink(folder / "first", folder / "second");
    ASSERT_TRUE(standin::ReplaceWholeFile(PathOf("second"), "new").Ok());
    EXPECT_TRUE(fs::is_symlink(folder / "second"));
    EXPECT_TRUE(fs::is_symlink(folder / "first"));
    EXPECT_EQ(Contents("real/target"), "new");
    EXPECT_EQ(Names(), (std::vector<std::string>{"first", "real", "second"}));

    // A link to itself never resolves. That counts as Failed, not Missing, although no file is at
    // its end.
    fs::create_symlink("loop", folder / "loop");
    const standin::FileResult loop = standin::ReplaceWholeFile(PathOf("loop"), "x");
    EXPECT_EQ(loop.status, FileStatus::Failed);
    EXPECT_EQ(loop.reason, "cannot be written: Too many levels of symbolic links");
}

// The bytes go to the temporary file as they are made; a span written before can be written over.
TEST_F(WholeFiles, ReplacingTakesTheBytesAsTheyAreMade) {
    Put("package", "old");
    fs::permissions(folder / "package", fs::perms::owner_read | fs::perms::owner_write);
    const standin::FileResult result =
        standin::ReplaceWholeFile(PathOf("package"), [](standin::ReplacementBytes& file) {
            // The offset counts from the start of the new contents: "head " fills bytes 0 to 4, so
            // "size" covers the four question marks at 5 to 8 and the bytes appended later stay in
            // place.
            return file.Append("head ????") && file.Append(std::string(100000, 'x')) && file.Append(" end") &&
                   file.Overwrite(5, "size");
        });
    ASSERT_TRUE(result.Ok()) << result.reason;
    EXPECT_EQ(Contents("package"), "head size" + std::string(100000, 'x') + " end");
    EXPECT_EQ(ModeOf("package"), 0600u);
    EXPECT_EQ(Names(), (std::vector<std::string>{"package"}));
}

// When the maker of the bytes gives up or throws, the file stays as it was and no temporary file stays.
TEST_F(WholeFiles, AReplacementWhoseBytesFailLeavesTheFile) {
    Put("package", "old");
    const standin::FileResult refused = standin::ReplaceWholeFile(
        PathOf("package"), [](standin::ReplacementBytes& file) { return file.Append("half") && false; });
    EXPECT_FALSE(refused.Ok());
    // The exception has to reach the caller unchanged, and the half-written temporary file must
    // still be gone afterwards.
    EXPECT_THROW(standin::ReplaceWholeFile(PathOf("package"),
                                           [](standin::ReplacementBytes& file) -> bool {
                                               file.Append("half");
                                               throw std::bad_alloc();
                                           }),
                 std::bad_alloc);
    EXPECT_EQ(Contents("package"), "old");
    EXPECT_EQ(Names(), (std::vector<std::string>{"package"}));
}

// Nothing but a regular file is replaced: a FIFO or a device stays what it was.
TEST_F(WholeFiles, ReplacingRefusesWhatIsNotARegularFile) {
    ASSERT_EQ(mkfifo(PathOf("fifo").c_str(), 0600), 0);
    // The link is followed before the kind of file is judged, so the device at its end is what
    // gets refused.
    fs::create_symlink("/dev/null", folder / "null");
    for (const char* name : {"fifo", "null"}) {
        const standin::FileResult result = standin::ReplaceWholeFile(PathOf(name), "x");
        EXPECT_EQ(result.status, FileStatus::NotRegular) << name;
        EXPECT_EQ(result.reason, "is not a regular file") << name;
    }
    EXPECT_TRUE(fs::is_fifo(folder / "fifo"));
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    // A missing parent folder is reported as Missing and is not created, as the list of names
    // below confirms.
    EXPECT_EQ(standin::ReplaceWholeFile(PathOf("none/file"), "x").status, FileStatus::Missing);
    EXPECT_EQ(Names(), (std::vector<std::string>{"fifo", "null"}));
}

} // namespace
