// The loader: libraries loaded by path or by name, their entry point, their exports by name and by
// ordinal, and the errors of a library that cannot be loaded.
#include <conformance.h>

#include <fstream>

namespace {

// Loads small test libraries from the folder the build names in LOADER_TEST_LIBRARIES and checks
// how they are found, counted, searched for exports and refused. Loads are counted per library, so
// each test frees as often as it loaded; a reference left over would keep Sample.dll in the
// process and upset the later test that expects it to be absent at first.
const std::string folder = LOADER_TEST_LIBRARIES;
// Must stay below folder: objects in one file are initialised in the order of their definitions.
const std::string sample = folder + "\\Sample.dll";

using IntFunction = int(WINAPI*)();

TEST(Loader, LoadsByPathAndRunsDllMainOnce) {
    HMODULE first = LoadLibraryExA(sample.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    ASSERT_NE(first, nullptr);
    HMODULE second = LoadLibraryA(sample.c_str());
    EXPECT_EQ(first, second);
    auto attaches = reinterpret_cast<IntFunction>(GetProcAddress(first, "SampleAttaches"));
    ASSERT_NE(attaches, nullptr);
    // Still 1 after two loads, as the second only adds a reference and does not run the entry
    // point again.
    EXPECT_EQ(attaches(), 1);
    char path[MAX_PATH];
    // The returned length leaves out the terminating null, so it equals the size of the string.
    EXPECT_EQ(GetModuleFileNameA(first, path, MAX_PATH), sample.size());
    EXPECT_EQ(std::string(path), sample);
    EXPECT_TRUE(FreeLibrary(second));
    EXPECT_TRUE(FreeLibrary(first));
}

TEST(Loader, ExportsByNameAndOrdinal) {
    HMODULE module = LoadLibraryA(sample.c_str());
    ASSERT_NE(module, nullptr);
    // MAKEINTRESOURCEA puts the number in the pointer's low word; a high word of zero marks it as
    // an ordinal rather than a name.
    auto byOrdinal = reinterpret_cast<IntFunction>(GetProcAddress(module, MAKEINTRESOURCEA(4)));
    ASSERT_NE(byOrdinal, nullptr);
    EXPECT_EQ(byOrdinal(), 42);
    EXPECT_EQ(GetProcAddress(module, "SampleAnswer"), reinterpret_cast<FARPROC>(byOrdinal));
    EXPECT_NE(GetProcAddress(module, "SampleUnlisted"), nullptr);
    EXPECT_EQ(GetProcAddress(module, MAKEINTRESOURCEA(100)), nullptr) << "an ordinal it does not have";
    EXPECT_EQ(GetProcAddress(module, "GetLastError"), nullptr)
        << "a dependency's export is not the library's";
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
    FreeLibrary(module);
}

TEST(Loader, LoadedLibraryIsFoundByItsBaseName) {
    EXPECT_EQ(GetModuleHandleA("Sample.dll"), nullptr);
    HMODULE module = LoadLibraryA(sample.c_str());
    // Case is ignored, and the lookup adds no reference, so only the two loads need freeing.
    EXPECT_EQ(GetModuleHandleA("sample.DLL"), module);
    // The bare name matches the library already loaded, so its folder need not be on the search
    // path.
    EXPECT_EQ(LoadLibraryExA("Sample.dll", nullptr, LOAD_WITH_ALTERED_SEARCH_PATH), module);
    FreeLibrary(module);
    FreeLibrary(module);
    EXPECT_EQ(GetModuleHandleA("Sample.dll"), nullptr);
}

TEST(Loader, BareNameIsSearchedInTheCurrentDirectory) {
    char before[MAX_PATH];
    ASSERT_GT(GetCurrentDirectoryA(MAX_PATH, before), 0u);
    // Changed for the whole process, hence restored at the end of the test.
    ASSERT_TRUE(SetCurrentDirectoryA(folder.c_str()));
    HMODULE module = LoadLibraryExA("Sample.dll", nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    EXPECT_NE(module, nullptr);
    FreeLibrary(module);
    SetCurrentDirectoryA(before);
}

TEST(Loader, FailuresSetTheLastError) {
    EXPECT_EQ(LoadLibraryA((folder + "\\Missing.dll").c_str()), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
    EXPECT_EQ(LoadLibraryA((folder + "\\Refusing.dll").c_str()), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DLL_INIT_FAILED));
    // A library whose entry point refuses to start is unloaded again and cannot be found by name.
    EXPECT_EQ(GetModuleHandleA("Refusing.dll"), nullptr);
    EXPECT_FALSE(FreeLibrary(reinterpret_cast<HMODULE>(0x1234)));
}

// A file that is no image is refused as such; the file of a loaded library is not written while it is
// loaded.
TEST(Loader, NoImageIsRefusedAndALoadedOneIsNotWritten) {
    const conformance::TemporaryFolder damaged("loader-damaged");
    // The temporary stream closes with the statement, so the whole text is on disk before the
    // load.
    std::ofstream(damaged.Native("Text.dll"), std::ios::binary) << "not a library, but a text of some length";
    SetLastError(0);
    EXPECT_EQ(LoadLibraryA(damaged.Path("Text.dll").c_str()), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BAD_EXE_FORMAT));

    HMODULE module = LoadLibraryA(sample.c_str());
    ASSERT_NE(module, nullptr);
    // The open shares reading and writing, so the sharing violation comes from the loaded image
    // and not from this call's own share mode.
    EXPECT_EQ(CreateFileA(sample.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    FreeLibrary(module);
}

} // namespace
