/*
 * Checks text conversion, path mapping, captured debug output, raised exceptions and the locale
 * setting, each against fixed expected values. The tests call the Windows functions and compare
 * what they leave behind, through the library's own helpers where the platform has no such query.
 */
#include <standin/kernel32.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// The ANSI code page is UTF-8: text converts through it both ways as through UTF-8.
TEST(CodePage, AnsiIsUtf8BothWays) {
    // Mixes characters of one, two and three UTF-8 bytes; with the terminator they take 12 bytes,
    // within the 16 provided.
    const wchar_t* wide = L"M\u00FCller \u20AC";
    char ansi[16] = {};
    char utf8[16] = {};
    WideCharToMultiByte(CP_ACP, 0, wide, -1, ansi, 16, nullptr, nullptr);
    WideCharToMultiByte(CP_UTF8, 0, wide, -1, utf8, 16, nullptr, nullptr);
    EXPECT_STREQ(ansi, utf8);
    wchar_t back[16] = {};
    MultiByteToWideChar(CP_ACP, 0, utf8, -1, back, 16);
    EXPECT_STREQ(back, wide);
}

TEST(Paths, DriveZIsThePosixRoot) {
    EXPECT_EQ(standin::ToWindowsPath("/opt/x/y.dll"), "Z:\\opt\\x\\y.dll");
    EXPECT_EQ(standin::ToPosixPath("Z:\\opt\\x\\y.dll"), "/opt/x/y.dll");
}

TEST(DebugOutput, IsCapturedInOrder) {
    // The capture is shared, so output from earlier code must go first.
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
