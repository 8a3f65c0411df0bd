// The stand-in's loader over ELF files: the library that holds an address, the load attempts, a
// module handle for a path of the test's choosing and damaged images.
#include <standin/kernel32.h>
#include <standin/whole_files.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

namespace {

// Runs the loader against a real library, Sample.dll, from the folder the build passes in. The
// tests load it by full path and by bare name, ask for paths, and write damaged copies to a
// temporary folder to see them refused. Loads that succeed are paired with FreeLibrary, because
// modules and recorded attempts are shared by the whole process.
const std::string folder = standin::ToWindowsPath(LOADER_TEST_LIBRARIES);
const std::string sample = folder + "\\Sample.dll";

TEST(Loader, TellsTheLibraryThatHoldsAnAddress) {
    HMODULE module = LoadLibraryA(sample.c_str());
    ASSERT_NE(module, nullptr);
    auto attaches = reinterpret_cast<const void*>(GetProcAddress(module, "SampleAttaches"));
    ASSERT_NE(attaches, nullptr);
    // Open maps the resolved path, so this equality needs a library folder given as an absolute
    // path without symbolic links.
    EXPECT_EQ(standin::ModulePathOf(attaches), sample);
    EXPECT_EQ(standin::ModulePathOf(nullptr), "");
    EXPECT_TRUE(FreeLibrary(module));
}

TEST(Loader, LoadAttemptsAreRecordedWithTheCurrentDirectory) {
    // The bare name is found through the current directory, which stays changed after this test.
    ASSERT_TRUE(SetCurrentDirectoryA(folder.c_str()));
    // Attempts of earlier tests would otherwise be counted below.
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

TEST(Loader, PseudoModuleAnswersItsPath) {
    HMODULE module = standin::ModuleHandleForPath("Z:\\opt\\Axivane\\Bin\\AxivaneUI.obx");
    char path[MAX_PATH];
    GetModuleFileNameA(module, path, MAX_PATH);
    EXPECT_STREQ(path, "Z:\\opt\\Axivane\\Bin\\AxivaneUI.obx");
    // Room for 7 characters and the zero, which is exactly "Z:\opt\"; the answer is the buffer
    // size, not the path's length.
    char shortBuffer[8];
    EXPECT_EQ(GetModuleFileNameA(module, shortBuffer, sizeof shortBuffer), 8u);
    EXPECT_STREQ(shortBuffer, "Z:\\opt\\");
}

// A damaged image is refused before it is mapped, with ERROR_BAD_EXE_FORMAT, and a loaded library's
// file cannot be replaced while it is loaded.
TEST(Loader, ADamagedImageIsRefusedAndALoadedOneIsHeld) {
    const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / "loader-damaged";
    std::filesystem::create_directories(folder);
    std::ifstream in(standin::ToPosixPath(sample), std::ios::binary);
    const std::string image((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Guarantees that the cut at 5000 bytes really removes something and that the header fields
    // read below lie inside the image.
    ASSERT_GT(image.size(), 5000u);
    uint32_t headers = 0;
    uint16_t count = 0;
    // In a 32-bit ELF header the offset of the program headers is at byte 28 and their number at
    // byte 44; each program header takes 32 bytes.
    std::memcpy(&headers, image.data() + 28, sizeof headers);
    std::memcpy(&count, image.data() + 44, sizeof count);
    std::string garbage = image;
    // A fixed pattern (17, 148, 23 and so on), so a failure repeats with the same bytes. The ELF
    // header stays intact and only the program headers are spoiled.
    for (size_t i = 0; i < size_t{count} * 32; ++i)
        garbage[headers + i] = static_cast<char>((i * 131 + 17) & 0xFF);
    std::string farSegments = image;
    const uint32_t beyond = 0x7FFFFFF0;
    std::memcpy(farSegments.data() + 28, &beyond, sizeof beyond);
    const std::pair<const char*, std::string> damaged[] = {
        {"Cut.dll", image.substr(0, 5000)}, {"Garbage.dll", garbage}, {"FarHeaders.dll", farSegments},
        {"Text.dll", "not a library"},      {"Empty.dll", ""},
    };
    for (const auto& [name, bytes] : damaged) {
        std::ofstream(folder / name, std::ios::binary) << bytes;
        // Cleared so that the error left by the previous image cannot satisfy the check.
        SetLastError(0);
        EXPECT_EQ(LoadLibraryA(standin::ToWindowsPath((folder / name).string()).c_str()), nullptr) << name;
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BAD_EXE_FORMAT)) << name;
    }

    std::ofstream(folder / "Copy.dll", std::ios::binary) << image;
    HMODULE module = LoadLibraryA(standin::ToWindowsPath((folder / "Copy.dll").string()).c_str());
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(standin::ReplaceWholeFile((folder / "Copy.dll").string(), "junk").status,
              standin::FileStatus::InUse);
    FreeLibrary(module);
    // The same replacement succeeds after the unload, which shows that the loaded module was what
    // held the file.
    EXPECT_TRUE(standin::ReplaceWholeFile((folder / "Copy.dll").string(), "junk").Ok());
    std::filesystem::remove_all(folder);
}

} // namespace
