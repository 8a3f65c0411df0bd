/*
 * Loads registry.reg from the folder named by the BV_STAGE environment variable into emptied
 * hives, then checks that the paths stored there point into that same stage. Paths are turned into
 * Windows form for loading and comparing, and back into the host's form for stat. Without BV_STAGE
 * the test fails at once.
 */
#include <standin/advapi32.h>
#include <standin/kernel32.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/stat.h>

namespace {

bool IsFolder(const std::string& windowsPath) {
    struct stat info {};
    // A path that does not exist gives false, the same as one that names a plain file.
    return stat(standin::ToPosixPath(windowsPath).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

TEST(StagedRegistry, PointsAtTheStagedFolders) {
    const char* stage = std::getenv("BV_STAGE");
    ASSERT_NE(stage, nullptr);
    standin::ClearRegistry();
    std::string error;
    ASSERT_TRUE(
        standin::LoadRegistryFile(standin::ToWindowsPath(std::string(stage) + "/registry.reg"), &error))
        << error;

    // The trailing slash is part of the comparison: the stored paths must end in a separator,
    // since names are appended to them directly.
    const std::string ombrio = standin::ToWindowsPath(std::string(stage) + "/Ombrio/");
    for (const char* name : {"SelfRegisteredPath", "CurrentPath"})
        EXPECT_EQ(standin::GetRegistryString(HKEY_LOCAL_MACHINE, "Software\\Brevantis\\Ombrio", name),
                  ombrio);
    for (const char* name : {"SelfRegisteredVersion", "SelfRegisteredCommand", "CurrentVersion", "Command"})
        EXPECT_TRUE(standin::GetRegistryString(HKEY_LOCAL_MACHINE, "Software\\Brevantis\\Ombrio", name))
            << name;

    auto path = standin::GetRegistryString(HKEY_LOCAL_MACHINE, "SOFTWARE\\Brevantis\\Axivane\\CurrentVersion",
                                           "Path");
    ASSERT_TRUE(path);
    EXPECT_EQ(*path, standin::ToWindowsPath(std::string(stage) + "/Axivane/"));
    EXPECT_TRUE(IsFolder(*path + "Documentation"))
        << "the documentation folder is the path followed directly by "
           "\"Documentation\"";
}

} // namespace
