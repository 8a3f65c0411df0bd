// The host's registry file, loaded into the system's registry.
#include <windows.h>

#include <standin/advapi32.h>
#include <standin/whole_files.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// A key of the test's own below HKEY_CURRENT_USER, and a registry file beside it; both removed.
class RegistryFile : public testing::Test {
protected:
    // Key and file both carry the process id, so that test programs running at once do not touch
    // each other's.
    void SetUp() override {
        key_ = "Software\\Axivane registry file test " + std::to_string(GetCurrentProcessId());
        char temporary[MAX_PATH];
        ASSERT_NE(GetTempPathA(MAX_PATH, temporary), 0u);
        file_ = std::string(temporary) + "registry-" + std::to_string(GetCurrentProcessId()) + ".reg";
    }
    // Runs after a failed test as well. The results are ignored, because a test may have made no
    // key at all.
    void TearDown() override {
        RegDeleteTreeA(HKEY_CURRENT_USER, key_.c_str());
        DeleteFileA(file_.c_str());
    }
    bool Load(const std::string& body, std::string* error) {
        const std::string text = "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\" + key_ + "]\r\n" + body;
        EXPECT_TRUE(standin::ReplaceWholeFile(file_, text).Ok());
        return standin::LoadRegistryFile(file_, error);
    }
    // Any failure, a missing key or value among them, comes back as REG_NONE with empty text. For
    // strings the size counts the terminator, so the returned text includes it.
    std::pair<DWORD, std::string> Value(const char* name) const {
        char data[256] = {};
        DWORD size = sizeof data;
        DWORD type = REG_NONE;
        if (RegGetValueA(HKEY_CURRENT_USER, key_.c_str(), name, RRF_RT_ANY | RRF_NOEXPAND, &type, data,
                         &size) != ERROR_SUCCESS)
            return {REG_NONE, ""};
        return {type, std::string(data, size)};
    }

    std::string key_;
    std::string file_;
};

TEST_F(RegistryFile, WritesItsValuesIntoTheSystemsRegistry) {
    std::string error;
    // The hex value runs over two lines, joined by the backslash at the end of the first.
    ASSERT_TRUE(Load("\"CurrentPath\"=\"Z:\\\\opt\\\\Ombrio\\\\\"\r\n@=\"the default\"\r\n"
                     "\"Count\"=dword:0000002a\r\n\"Bytes\"=hex:01,02,\\\r\n  ff\r\n",
                     &error))
        << error;
    // 14 characters and the terminator make 15 bytes.
    EXPECT_EQ(Value("CurrentPath"), std::make_pair(DWORD{REG_SZ}, std::string("Z:\\opt\\Ombrio\\", 15)));
    // The empty name reads the key's default value, which the file writes as @.
    EXPECT_EQ(Value(""), std::make_pair(DWORD{REG_SZ}, std::string("the default", 12)));
    // 0x2a is stored as four bytes with the lowest first.
    EXPECT_EQ(Value("Count"), std::make_pair(DWORD{REG_DWORD}, std::string("\x2a\0\0\0", 4)));
    EXPECT_EQ(Value("Bytes"), std::make_pair(DWORD{REG_BINARY}, std::string("\x01\x02\xff", 3)));
}

TEST_F(RegistryFile, AMalformedFileChangesNothing) {
    std::string error;
    EXPECT_FALSE(Load("\"Name\"=\"value\"\r\n\"Broken\"=dword:zz\r\n", &error));
    EXPECT_NE(error.find(":5: "), std::string::npos) << error;
    // Name stands before the broken line and is well formed, yet it must not be stored: the file
    // is taken whole or not at all.
    EXPECT_EQ(Value("Name").first, DWORD{REG_NONE});
    HKEY key = nullptr;
    // Not even the key may have been created.
    EXPECT_NE(RegOpenKeyExA(HKEY_CURRENT_USER, key_.c_str(), 0, KEY_READ, &key), ERROR_SUCCESS);
}

} // namespace
