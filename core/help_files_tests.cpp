/*
 * Checks the documentation path against a registry filled by each test, and the file test against
 * real files in a temporary folder. The path tests clear the registry first, so no value left by
 * an earlier case can decide the result. The file tests get their folder from a fixture that
 * creates it before each test and removes it afterwards.
 */
#include "core/help_files.h"

#include <standin/advapi32.h>
#include <standin/kernel32.h>
#include <standin/kernel_objects.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

const char kKey[] = "SOFTWARE\\Brevantis\\Axivane\\CurrentVersion";

// The buffer with a guard behind it that must stay untouched.
struct GuardedBuffer {
    char text[256];
    char guard[16];
};

TEST(DocumentationPath, IsTheRegisteredFolderFollowedByDocumentation) {
    standin::ClearRegistry();
    GuardedBuffer buffer{};
    EXPECT_EQ(GetDocumentationPath(buffer.text), ERROR_FILE_NOT_FOUND) << "no key";
    standin::SetRegistryString(HKEY_LOCAL_MACHINE, kKey, "Other", "x");
    // The key now exists but holds only another value, so this failure comes from the query and
    // not from opening the key.
    EXPECT_EQ(GetDocumentationPath(buffer.text), ERROR_FILE_NOT_FOUND) << "no value";
    // The stored path ends with a backslash because the function adds no separator of its own.
    standin::SetRegistryString(HKEY_LOCAL_MACHINE, kKey, "Path", "Z:\\opt\\Axivane\\");
    EXPECT_EQ(GetDocumentationPath(buffer.text), ERROR_SUCCESS);
    EXPECT_STREQ(buffer.text, "Z:\\opt\\Axivane\\Documentation");
}

// A long or unterminated value must not run past the caller's buffer.
TEST(DocumentationPath, StaysInsideTheBuffer) {
    struct Case {
        std::vector<BYTE> value;
        LONG status;
    };
    auto text = [](size_t length, bool terminated) {
        std::vector<BYTE> bytes(length, 'a');
        if (terminated)
            bytes.push_back(0);
        return bytes;
    };
    // Lengths are chosen around the limit: 242 + 14 bytes for the name and its terminator is 256.
    // The 300-character value takes 301 bytes, so the query itself fails before the length check.
    const Case cases[] = {
        {text(242, true), ERROR_SUCCESS},             // 242 + "Documentation" + terminator: exactly 256
        {text(243, true), ERROR_INSUFFICIENT_BUFFER}, // one more does not fit
        {text(255, true), ERROR_INSUFFICIENT_BUFFER},
        {text(256, false), ERROR_INSUFFICIENT_BUFFER}, // fills the buffer with no terminator
        {text(300, true), ERROR_MORE_DATA},            // the registry refuses it
        {text(10, false), ERROR_SUCCESS},              // stored without a terminator
    };
    for (const Case& c : cases) {
        standin::ClearRegistry();
        standin::SetRegistryValue(HKEY_LOCAL_MACHINE, kKey, "Path", REG_SZ, c.value);
        GuardedBuffer buffer;
        // Filling with 'x' instead of zeros means an unterminated value finds no terminator behind
        // it by luck. The 10-byte case passes only if the length is bounded by the size the
        // registry reported.
        std::memset(&buffer, 'x', sizeof buffer);
        EXPECT_EQ(GetDocumentationPath(buffer.text), c.status) << c.value.size() << " bytes";
        EXPECT_EQ(std::string(buffer.guard, sizeof buffer.guard), std::string(sizeof buffer.guard, 'x'))
            << c.value.size() << " bytes";
        if (c.status == ERROR_SUCCESS) {
            // Drops the stored terminator from the count: 243 bytes give 242 characters, while the
            // unterminated 10 bytes stay 10.
            const size_t length = c.value.size() - (c.value.back() == 0 ? 1 : 0);
            EXPECT_EQ(std::string(buffer.text), std::string(length, 'a') + "Documentation");
        }
    }
}

class FileExistence : public testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's folder.
        folder = std::filesystem::temp_directory_path() / ("help_files_tests_" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "help.chm") << "help";
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    CString PathOf(const char* name) const {
        return standin::ToWindowsPath((folder / name).string()).c_str();
    }

    std::filesystem::path folder;
};

TEST_F(FileExistence, IsWhetherTheFileOpensForReading) {
    const size_t handles = standin::OpenKernelHandles();
    EXPECT_TRUE(FileExists(PathOf("help.chm")));
    EXPECT_EQ(standin::OpenKernelHandles(), handles) << "the handle is closed at once";
    EXPECT_FALSE(FileExists(PathOf("missing.chm")));
    EXPECT_FALSE(FileExists(PathOf(""))) << "a folder is no file";
}

TEST_F(FileExistence, IsFalseForAFileThatCannotBeOpenedForReading) {
#ifndef _WIN32 // the Windows file system has no owner permissions that withhold reading
    std::filesystem::permissions(folder / "help.chm", std::filesystem::perms::owner_write);
    EXPECT_FALSE(FileExists(PathOf("help.chm"))) << "no read permission";
    // Reading is allowed again so that the sharing check below can fail only because of the open
    // handle.
    std::filesystem::permissions(folder / "help.chm", std::filesystem::perms::owner_all);
#endif

    // A share mode of 0 refuses every further open until this handle is closed.
    HANDLE exclusive = CreateFileA(PathOf("help.chm"), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                   FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(exclusive, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(FileExists(PathOf("help.chm"))) << "held open without sharing";
    CloseHandle(exclusive);
    // The same call succeeds once the handle is gone, which ties the refusal to sharing.
    EXPECT_TRUE(FileExists(PathOf("help.chm")));
}

} // namespace
