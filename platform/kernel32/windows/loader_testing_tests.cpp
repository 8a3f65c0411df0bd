// The Windows bodies of the loader's and the debugger's test interface: the program's own calls are
// recorded, the system's functions still do the work.
#include <windows.h>

#include <standin/kernel32.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string SystemFolder() {
    char folder[MAX_PATH];
    const UINT length = GetSystemDirectoryA(folder, MAX_PATH);
    return std::string(folder, length);
}

TEST(LoadAttempts, RecordEachCallWithItsFlagsCurrentDirectoryAndOutcome) {
    const std::string system = SystemFolder();
    ASSERT_TRUE(SetCurrentDirectoryA(system.c_str()));
    standin::ClearLoadAttempts();
    HMODULE found = LoadLibraryA("version.dll");
    EXPECT_NE(found, nullptr);
    SetLastError(0);
    EXPECT_EQ(LoadLibraryExA("NoSuchLibrary.dll", nullptr, LOAD_WITH_ALTERED_SEARCH_PATH), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND)) << "the system's error is kept";

    const auto attempts = standin::LoadAttempts();
    ASSERT_EQ(attempts.size(), 2u);
    EXPECT_EQ(attempts[0].name, "version.dll");
    EXPECT_EQ(attempts[0].flags, 0u);
    EXPECT_EQ(attempts[0].currentDirectory, system);
    EXPECT_TRUE(attempts[0].loaded);
    EXPECT_EQ(attempts[1].name, "NoSuchLibrary.dll");
    EXPECT_EQ(attempts[1].flags, static_cast<DWORD>(LOAD_WITH_ALTERED_SEARCH_PATH));
    EXPECT_FALSE(attempts[1].loaded);
    FreeLibrary(found);

    standin::ClearLoadAttempts();
    EXPECT_TRUE(standin::LoadAttempts().empty());
}

TEST(DebugOutput, IsCapturedInOrder) {
    standin::ClearDebugOutput();
    OutputDebugStringA("first\n");
    OutputDebugStringA("");
    OutputDebugStringA("second\n");
    EXPECT_EQ(standin::DebugOutput(), (std::vector<std::string>{"first\n", "", "second\n"}));
}

TEST(Locale, TheProgramsCallsAnswerTheLocaleSet) {
    standin::SetUserLocale(0x407);
    EXPECT_EQ(GetUserDefaultLCID(), 0x407u);
    EXPECT_EQ(GetUserDefaultLangID(), 0x407u);
    EXPECT_EQ(GetSystemDefaultLCID(), 0x407u);
    standin::SetUserLocale(0x411);
    EXPECT_EQ(PRIMARYLANGID(GetUserDefaultLCID()), LANG_JAPANESE);
}

// A handle for a path where no module is names a copy of the program there: the system answers the
// path, the program's resources are in it, and the folders made for it are gone again for the test
// to make or leave. A module already at a path is that module.
TEST(ModuleHandleForPath, NamesTheChosenPathAndHoldsTheProgramsResources) {
    char temporary[MAX_PATH];
    ASSERT_NE(GetTempPathA(MAX_PATH, temporary), 0u);
    const std::string folder = std::string(temporary) + "chosen-" + std::to_string(GetCurrentProcessId());
    const std::string path = folder + "\\Bin\\AxivaneUI.obx";
    HMODULE module = standin::ModuleHandleForPath(path);
    ASSERT_NE(module, nullptr);
    EXPECT_NE(module, GetModuleHandleA(nullptr));
    EXPECT_EQ(standin::ModuleHandleForPath(path), module) << "one handle a path";
    char answered[MAX_PATH];
    EXPECT_EQ(std::string(answered, GetModuleFileNameA(module, answered, MAX_PATH)), path);
    char text[32] = {};
    EXPECT_GT(LoadStringA(module, 1, text, sizeof text), 0);
    EXPECT_STREQ(text, "the program's text");
    EXPECT_EQ(GetFileAttributesA(folder.c_str()), INVALID_FILE_ATTRIBUTES);

    const std::string system = SystemFolder() + "\\version.dll";
    HMODULE existing = standin::ModuleHandleForPath(system);
    ASSERT_NE(existing, nullptr);
    EXPECT_EQ(std::string(answered, GetModuleFileNameA(existing, answered, MAX_PATH)), system);
    EXPECT_EQ(LoadStringA(existing, 1, text, sizeof text), 0) << "not replaced by the program";
}

} // namespace
