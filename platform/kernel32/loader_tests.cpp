#include <standin/kernel32.h>

#include <gtest/gtest.h>

namespace {

const std::string folder = standin::ToWindowsPath(LOADER_TEST_LIBRARIES);
const std::string sample = folder + "\\Sample.dll";

using IntFunction = int(WINAPI*)();

TEST(Loader, LoadsByPathAndRunsDllMainOnce) {
    HMODULE first = LoadLibraryExA(sample.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    ASSERT_NE(first, nullptr);
    HMODULE second = LoadLibraryA(sample.c_str());
    EXPECT_EQ(first, second);
    auto attaches = reinterpret_cast<IntFunction>(GetProcAddress(first, "SampleAttaches"));
    ASSERT_NE(attaches, nullptr);
    EXPECT_EQ(attaches(), 1);
    char path[MAX_PATH];
    EXPECT_EQ(GetModuleFileNameA(first, path, MAX_PATH), sample.size());
    EXPECT_EQ(std::string(path), sample);
    EXPECT_TRUE(FreeLibrary(second));
    EXPECT_TRUE(FreeLibrary(first));
}

TEST(Loader, TellsTheLibraryThatHoldsAnAddress) {
    HMODULE module = LoadLibraryA(sample.c_str());
    ASSERT_NE(module, nullptr);
    auto attaches = reinterpret_cast<const void*>(GetProcAddress(module, "SampleAttaches"));
    ASSERT_NE(attaches, nullptr);
    EXPECT_EQ(standin::ModulePathOf(attaches), sample);
    EXPECT_EQ(standin::ModulePathOf(nullptr), "");
    EXPECT_TRUE(FreeLibrary(module));
}

TEST(Loader, ExportsByNameAndOrdinal) {
    HMODULE module = LoadLibraryA(sample.c_str());
    ASSERT_NE(module, nullptr);
    auto byOrdinal = reinterpret_cast<IntFunction>(GetProcAddress(module, MAKEINTRESOURCEA(4)));
    ASSERT_NE(byOrdinal, nullptr);
    EXPECT_EQ(byOrdinal(), 42);
    EXPECT_EQ(GetProcAddress(module, "SampleAnswer"), reinterpret_cast<FARPROC>(byOrdinal));
    EXPECT_NE(GetProcAddress(module, "SampleUnlisted"), nullptr);
    EXPECT_EQ(GetProcAddress(module, MAKEINTRESOURCEA(5)), nullptr);
    EXPECT_EQ(GetProcAddress(module, "GetLastError"), nullptr)
        << "a dependency's export is not the library's";
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
    FreeLibrary(module);
}

TEST(Loader, LoadedLibraryIsFoundByItsBaseName) {
    EXPECT_EQ(GetModuleHandleA("Sample.dll"), nullptr);
    HMODULE module = LoadLibraryA(sample.c_str());
    EXPECT_EQ(GetModuleHandleA("sample.DLL"), module);
    EXPECT_EQ(LoadLibraryExA("Sample.dll", nullptr, LOAD_WITH_ALTERED_SEARCH_PATH), module);
    FreeLibrary(module);
    FreeLibrary(module);
    EXPECT_EQ(GetModuleHandleA("Sample.dll"), nullptr);
}

TEST(Loader, BareNameIsSearchedInTheCurrentDirectory) {
    ASSERT_TRUE(SetCurrentDirectoryA(folder.c_str()));
    standin::ClearLoadAttempts();
    HMODULE module = LoadLibraryExA("Sample.dll", nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    ASSERT_NE(module, nullptr);
    auto attempts = standin::LoadAttempts();
    ASSERT_EQ(attempts.size(), 1u);
    EXPECT_EQ(attempts[0].name, "Sample.dll");
    EXPECT_EQ(attempts[0].flags, static_cast<DWORD>(LOAD_WITH_ALTERED_SEARCH_PATH));
    EXPECT_EQ(attempts[0].currentDirectory, folder);
    EXPECT_TRUE(attempts[0].loaded);
    FreeLibrary(module);
}

TEST(Loader, FailuresSetTheLastError) {
    EXPECT_EQ(LoadLibraryA((folder + "\\Missing.dll").c_str()), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
    EXPECT_EQ(LoadLibraryA((folder + "\\Refusing.dll").c_str()), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DLL_INIT_FAILED));
    EXPECT_EQ(GetModuleHandleA("Refusing.dll"), nullptr);
    EXPECT_FALSE(FreeLibrary(reinterpret_cast<HMODULE>(0x1234)));
}

TEST(Loader, PseudoModuleAnswersItsPath) {
    HMODULE module = standin::ModuleHandleForPath("Z:\\opt\\Axivane\\Bin\\AxivaneUI.obx");
    char path[MAX_PATH];
    GetModuleFileNameA(module, path, MAX_PATH);
    EXPECT_STREQ(path, "Z:\\opt\\Axivane\\Bin\\AxivaneUI.obx");
    char shortBuffer[8];
    EXPECT_EQ(GetModuleFileNameA(module, shortBuffer, sizeof shortBuffer), 8u);
    EXPECT_STREQ(shortBuffer, "Z:\\opt\\");
}

} // namespace
