// The registry's test interface (filling, reading and emptying the hives), and what the stand-in
// answers where the platform leaves it open: no terminator is added to a string stored without one, and
// a query that cannot answer leaves the caller's buffer, type and size alone, and a missing pointer
// is refused (the system may fault on one).
#include <standin/advapi32.h>

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Stored and opened with this one spelling below HKEY_LOCAL_MACHINE; the last test shows that
// another spelling of a key's case would reach it too.
const char* const kOmbrio = "Software\\Brevantis\\Ombrio";

// Each test starts from emptied hives. There is no TearDown, so what a test stores stays until the
// next SetUp clears it.
class Registry : public ::testing::Test {
protected:
    void SetUp() override { standin::ClearRegistry(); }

    // The open is checked with EXPECT, so a failure is reported here and the test goes on with the
    // handle as it stands, null at first. The caller closes the key.
    HKEY Open(HKEY hive, const char* path, REGSAM access) {
        HKEY key = nullptr;
        EXPECT_EQ(RegOpenKeyExA(hive, path, 0, access, &key), ERROR_SUCCESS) << path;
        return key;
    }
};

TEST_F(Registry, StringStoredWithoutTerminatorIsReadWithoutOne) {
    // Five characters, and the vector made from the string's range carries just those five bytes,
    // with no null behind them.
    const std::string text = "Z:\\a\\";
    standin::SetRegistryValue(HKEY_LOCAL_MACHINE, kOmbrio, "CurrentPath", REG_SZ,
                              std::vector<BYTE>(text.begin(), text.end()));
    HKEY key = Open(HKEY_LOCAL_MACHINE, kOmbrio, KEY_READ);
    char buffer[16];
    // Filling with x makes a stray write visible: after five bytes are read, buffer[5] must still
    // hold the x.
    std::memset(buffer, 'x', sizeof buffer);
    // Goes in as the buffer's capacity, 16, and comes back as the number of bytes stored, 5.
    DWORD size = sizeof buffer;
    ASSERT_EQ(RegQueryValueExA(key, "CurrentPath", nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(size, text.size());
    EXPECT_EQ(std::string(buffer, size), text);
    EXPECT_EQ(buffer[size], 'x') << "no terminator is added";
    RegCloseKey(key);
}

TEST_F(Registry, AQueryThatCannotAnswerLeavesTheCallersValues) {
    standin::SetRegistryString(HKEY_LOCAL_MACHINE, kOmbrio, "CurrentPath", "Z:\\opt\\Ombrio\\");
    HKEY key = Open(HKEY_LOCAL_MACHINE, kOmbrio, KEY_QUERY_VALUE);
    char buffer[32];
    std::memset(buffer, 'x', sizeof buffer);
    // Four bytes cannot hold the 14 characters of the path, so the query has to refuse instead of
    // copying a part.
    DWORD small = 4;
    EXPECT_EQ(RegQueryValueExA(key, "CurrentPath", nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), &small),
              ERROR_MORE_DATA);
    EXPECT_EQ(buffer[0], 'x') << "a buffer too small is left alone";
    // 77 is neither the type nor the size of anything stored here, so a query that wrote to either
    // variable would show.
    DWORD type = 77, size = 77;
    EXPECT_EQ(RegQueryValueExA(key, "Missing", nullptr, &type, nullptr, &size), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(type, 77u);
    EXPECT_EQ(size, 77u);
    // A data buffer without a size pointer gives the call no capacity to go by, so it is an
    // invalid parameter even though the value exists.
    EXPECT_EQ(
        RegQueryValueExA(key, "CurrentPath", nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), nullptr),
        ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, kOmbrio, 0, KEY_READ, nullptr), ERROR_INVALID_PARAMETER);
    RegCloseKey(key);
}

TEST_F(Registry, TheTestInterfaceFillsReadsAndEmptiesTheHives) {
    // Stored below SOFTWARE as Path and read back below Software and brevantis as path: both key
    // and value names are matched without case.
    standin::SetRegistryString(HKEY_LOCAL_MACHINE, "SOFTWARE\\Brevantis\\Axivane\\CurrentVersion", "Path",
                               "Z:\\opt\\Axivane\\");
    EXPECT_EQ(standin::GetRegistryString(HKEY_LOCAL_MACHINE, "Software\\brevantis\\Axivane\\CurrentVersion",
                                         "path"),
              "Z:\\opt\\Axivane\\")
        << "names ignore case";
    // The leading zero and the 0xFF would be lost or changed if binary data were handled as text.
    const std::vector<BYTE> bytes = {0, 1, 2, 0xFF};
    standin::SetRegistryValue(HKEY_CURRENT_USER, "Software\\Brevantis\\Streams", "Layout", REG_BINARY, bytes);
    auto layout = standin::GetRegistryValue(HKEY_CURRENT_USER, "Software\\Brevantis\\Streams", "Layout");
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->type, static_cast<DWORD>(REG_BINARY));
    EXPECT_EQ(layout->data, bytes);
    EXPECT_TRUE(standin::RegistryKeyExists(HKEY_CURRENT_USER, "Software\\Brevantis"));
    // This hive does hold Software\Brevantis from the first call, but Streams was stored in the
    // other one, so the hives are kept apart.
    EXPECT_FALSE(standin::RegistryKeyExists(HKEY_LOCAL_MACHINE, "Software\\Brevantis\\Streams"));

    // Opened before the hives are cleared, so that the handle outlives its key.
    HKEY key = Open(HKEY_CURRENT_USER, "Software\\Brevantis", KEY_ALL_ACCESS);
    standin::ClearRegistry();
    DWORD size = 0;
    // No value of this name was ever stored, yet the answer is about the deleted key and not about
    // a missing value.
    EXPECT_EQ(RegQueryValueExA(key, "Value", nullptr, nullptr, nullptr, &size), ERROR_KEY_DELETED)
        << "a handle open while the hives are emptied";
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    EXPECT_FALSE(standin::RegistryKeyExists(HKEY_CURRENT_USER, "Software"));
}

} // namespace
