#include <standin/kernel32.h>

#include <gtest/gtest.h>

namespace {

TEST(CodePage, AnsiIsUtf8BothWays) {
    const char* narrow = "M\xC3\xBC"
                         "ller \xE2\x82\xAC";
    wchar_t wide[16] = {};
    int n = MultiByteToWideChar(CP_ACP, 0, narrow, -1, wide, 16);
    EXPECT_EQ(n, 9);
    EXPECT_STREQ(wide, L"M\u00FCller \u20AC");
    char back[16] = {};
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, wide, -1, back, 16, nullptr, nullptr), 12);
    EXPECT_STREQ(back, narrow);
}

TEST(CodePage, SizeQueryAndShortBuffer) {
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, L"abc", -1, nullptr, 0, nullptr, nullptr), 4);
    char small[2];
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, L"abc", -1, small, 2, nullptr, nullptr), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
}

TEST(Paths, DriveZIsThePosixRoot) {
    EXPECT_EQ(standin::ToWindowsPath("/opt/x/y.dll"), "Z:\\opt\\x\\y.dll");
    EXPECT_EQ(standin::ToPosixPath("Z:\\opt\\x\\y.dll"), "/opt/x/y.dll");
}

TEST(CurrentDirectory, ChangesOnlyToExistingFolders) {
    char before[MAX_PATH];
    ASSERT_GT(GetCurrentDirectoryA(MAX_PATH, before), 0u);
    EXPECT_TRUE(SetCurrentDirectoryA("Z:\\tmp"));
    char now[MAX_PATH];
    GetCurrentDirectoryA(MAX_PATH, now);
    EXPECT_STREQ(now, "Z:\\tmp");
    EXPECT_FALSE(SetCurrentDirectoryA("Z:\\no\\such\\folder"));
    GetCurrentDirectoryA(MAX_PATH, now);
    EXPECT_STREQ(now, "Z:\\tmp");
    char tiny[4];
    EXPECT_EQ(GetCurrentDirectoryA(sizeof tiny, tiny), 7u);
}

TEST(DebugOutput, IsCapturedInOrder) {
    standin::ClearDebugOutput();
    OutputDebugStringA("first\n");
    OutputDebugStringA("second\n");
    EXPECT_EQ(standin::DebugOutput(), (std::vector<std::string>{"first\n", "second\n"}));
}

TEST(StructuredException, CarriesCodeAndArguments) {
    ULONG_PTR argument = 0x1234;
    try {
        RaiseException(0xC06D007E, 0, 1, &argument);
        FAIL();
    } catch (const standin::StructuredException& e) {
        EXPECT_EQ(e.code, 0xC06D007Eu);
        EXPECT_EQ(e.arguments, std::vector<ULONG_PTR>{0x1234});
    }
}

TEST(Locale, IsASettingOfTheStandIn) {
    EXPECT_EQ(GetUserDefaultLCID(), 0x409u);
    standin::SetUserLocale(0x407);
    EXPECT_EQ(PRIMARYLANGID(GetUserDefaultLCID()), LANG_GERMAN);
}

} // namespace
