// Whether a path names one of the files the host keeps open, on the system's files: in both builds,
// as the identity of a file differs between them.
#include "open_files.h"

#include <standin/kernel32.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// Gives each test a folder named after it, so the tests do not meet each other's files.
class OpenFiles : public testing::Test {
protected:
    // Removes what an earlier run may have left, then makes two small files and an empty subfolder
    // to lead paths through.
    void SetUp() override {
        folder_ =
            fs::temp_directory_path() /
            ("open-files-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(folder_);
        fs::create_directories(folder_ / "sub");
        for (const char* name : {"registry.reg", "configuration.xml"})
            std::ofstream(folder_ / name) << name;
    }
    void TearDown() override { fs::remove_all(folder_); }
    // The path as the host's command line gives it.
    std::string Path(const fs::path& relative) const {
        // OpenFileAt turns its paths back into the system's own form, so the tests hand it Windows
        // paths.
        return standin::ToWindowsPath((folder_ / relative).string());
    }

    fs::path folder_;
};

TEST_F(OpenFiles, FindsTheOpenFileAPathNames) {
    // The module has no path and must be passed over, not matched.
    const std::vector<ombrio::OpenFile> open = {{"the registry file", Path("registry.reg")},
                                                {"the configuration file", Path("configuration.xml")},
                                                {"the module", ""}};
    const struct {
        fs::path path;
        // Null when no open file may be found.
        const char* role;
    } cases[] = {
        {"registry.reg", "the registry file"},
        {fs::path("sub") / ".." / "configuration.xml", "the configuration file"},
        {"package.obp", nullptr},
        {fs::path("sub") / "registry.reg", nullptr},
    };
    // Written so that this case compares two existing files, not a missing one.
    std::ofstream(folder_ / "package.obp") << "another existing file";
    for (const auto& c : cases) {
        const auto found = ombrio::OpenFileAt(open, Path(c.path));
        if (c.role) {
            // ASSERT, because the role is read from the result next.
            ASSERT_TRUE(found) << c.path;
            EXPECT_EQ(found->role, c.role) << c.path;
        } else {
            EXPECT_FALSE(found) << c.path << " is " << (found ? found->role : "");
        }
    }
}

// Since new.xml is never created, the files' identities cannot be compared and the resolved paths
// decide: sub/../new.xml leads to the same place as new.xml.
TEST_F(OpenFiles, AFileNotWrittenYetIsFoundByItsPlace) {
    const std::vector<ombrio::OpenFile> open = {{"the configuration file", Path("new.xml")}};
    EXPECT_TRUE(ombrio::OpenFileAt(open, Path(fs::path("sub") / ".." / "new.xml")));
    EXPECT_FALSE(ombrio::OpenFileAt(open, Path("other.xml")));
    EXPECT_FALSE(ombrio::OpenFileAt(open, Path("registry.reg")));
}

} // namespace
