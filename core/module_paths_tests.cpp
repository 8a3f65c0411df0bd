#include "core/module_paths.h"

#include <standin/kernel32.h>

#include <gtest/gtest.h>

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
    EXPECT_EQ(GetModuleDirectory(standin::ModuleHandleForPath("Z:\\opt\\Axivane\\Bin\\AxivaneUI.obx")),
              "Z:\\opt\\Axivane\\Bin\\");
    std::string root = GetModuleDirectory(standin::ModuleHandleForPath("Z:\\AxivaneUI.obx"));
    EXPECT_EQ(root, "Z:\\");
    StripLastPathComponent(root);
    EXPECT_EQ(root + "Help\\axivane.chm", "Help\\axivane.chm") << "at a drive root the help path is relative";
    EXPECT_EQ(GetModuleDirectory(standin::ModuleHandleForPath("AxivaneUI.obx")), "");
}

} // namespace
