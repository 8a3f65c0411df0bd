/*
 * Checks that the folder functions leave either an empty string or a path ending in a backslash,
 * using module handles made for chosen paths so that no real module has to lie there.
 */
#include "core/module_paths.h"

#include <standin/kernel32.h>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

TEST(ModulePaths, StripLastPathComponentGoesOneFolderUp) {
    const std::pair<const char*, const char*> cases[] = {
        {"C:\\a\\b\\", "C:\\a\\"}, {"C:\\a\\b", "C:\\a\\"}, {"C:\\", ""}, {"abc", ""}, {"", ""}, {"\\", ""},
    };
    for (auto [path, expected] : cases) {
        std::string text = path;
        StripLastPathComponent(text);
        EXPECT_EQ(text, expected) << path;
    }
}

TEST(ModulePaths, ModuleDirectoryEndsWithABackslash) {
    // The process id keeps the folders of test runs going on at the same time apart.
    const std::string folder =
        standin::ToWindowsPath((std::filesystem::temp_directory_path() /
                                ("module_paths_" + std::to_string(GetCurrentProcessId())) / "Axivane" / "Bin")
                                   .string());
    EXPECT_EQ(GetModuleDirectory(standin::ModuleHandleForPath(folder + "\\AxivaneUI.obx")), folder + "\\");
    // The first three characters are the drive root, such as "C:\", whose only backslash is its
    // last character, so going up leaves nothing.
    const std::string drive = folder.substr(0, 3);
    std::string root = GetModuleDirectory(standin::ModuleHandleForPath(drive + "AxivaneUI.obx"));
    EXPECT_EQ(root, drive);
    StripLastPathComponent(root);
    EXPECT_EQ(root + "Help\\axivane.chm", "Help\\axivane.chm") << "at a drive root the help path is relative";
#ifndef _WIN32 // the system names every module by its full path
    EXPECT_EQ(GetModuleDirectory(standin::ModuleHandleForPath("AxivaneUI.obx")), "");
#endif
}

} // namespace
