// Converting text between code pages, and the current directory.
#include <conformance.h>

#include <algorithm>
#include <iterator>
#include <string>

namespace {

TEST(CodePage, Utf8BothWays) {
    const char* narrow = "M\xC3\xBC"
                         "ller \xE2\x82\xAC";
    wchar_t wide[16] = {};
    int n = MultiByteToWideChar(CP_UTF8, 0, narrow, -1, wide, 16);
    // Eight characters and the terminator: the 11 bytes before it hold one two-byte and one
    // three-byte sequence.
    EXPECT_EQ(n, 9);
    EXPECT_STREQ(wide, L"M\u00FCller \u20AC");
    char back[16] = {};
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, wide, -1, back, 16, nullptr, nullptr), 12);
    EXPECT_STREQ(back, narrow);
}

TEST(CodePage, SizeQueryAndShortBuffer) {
    // A size of 0 asks for the size needed, here three bytes and the terminator, and writes
    // nothing.
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, L"abc", -1, nullptr, 0, nullptr, nullptr), 4);
    char small[2];
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, L"abc", -1, small, 2, nullptr, nullptr), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
}

// Widening counts characters, not bytes, across ASCII runs and longer sequences, with or without the
// terminator, and fails on a buffer one character short.
TEST(CodePage, WideningCountsAndShortBuffers) {
    struct Case {
        const char* narrow;
        int bytes;
        const wchar_t* wide;
        int characters;
    };
    // Some literals need splitting because a hex escape takes in the hex digits that follow it:
    // \xACcd would be read as one escape. A byte count of -1 includes the terminator; the explicit
    // counts here stop before it. The invalid byte 0xFF becomes U+FFFD.
    const Case cases[] = {
        {"plain text", -1, L"plain text", 11},
        {"plain text", 5, L"plain", 5},
        {"\xC3\xBC", -1, L"\u00FC", 2},
        {"ab\xE2\x82\xAC"
         "cd\xC3\xBC"
         "e",
         -1, L"ab\u20ACcd\u00FCe", 8},
        {"ab\xE2\x82\xAC"
         "cd",
         5, L"ab\u20AC", 3},
        {"\xFF"
         "x",
         -1, L"\uFFFDx", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.narrow);
        EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, c.narrow, c.bytes, nullptr, 0), c.characters);
        wchar_t wide[16];
        // The filler shows in the check of wide[c.characters] below whether the conversion wrote
        // past its size; the longest case takes 11 of the 16 elements.
        std::fill(std::begin(wide), std::end(wide), L'#');
        ASSERT_EQ(MultiByteToWideChar(CP_UTF8, 0, c.narrow, c.bytes, wide, c.characters), c.characters);
        EXPECT_EQ(std::wstring(wide, static_cast<size_t>(c.characters)),
                  std::wstring(c.wide, static_cast<size_t>(c.characters)));
        EXPECT_EQ(wide[c.characters], L'#');
        SetLastError(0);
        // The smallest count in the table is 2, so this size never falls to 0, which would be a
        // size query and not a short buffer.
        EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, c.narrow, c.bytes, wide, c.characters - 1), 0);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    }
}

TEST(CurrentDirectory, ChangesOnlyToExistingFolders) {
    char before[MAX_PATH];
    ASSERT_GT(GetCurrentDirectoryA(MAX_PATH, before), 0u);
    const conformance::TemporaryFolder folder("current-directory");
    const std::string path = folder.Path();
    EXPECT_TRUE(SetCurrentDirectoryA(path.c_str()));
    char now[MAX_PATH];
    GetCurrentDirectoryA(MAX_PATH, now);
    EXPECT_STREQ(now, path.c_str());
    EXPECT_FALSE(SetCurrentDirectoryA((path + "\\no\\such\\folder").c_str()));
    GetCurrentDirectoryA(MAX_PATH, now);
    EXPECT_STREQ(now, path.c_str());
    char tiny[4];
    EXPECT_EQ(GetCurrentDirectoryA(sizeof tiny, tiny), path.size() + 1)
        << "the size needed, terminator included";
    // The current directory belongs to the process, so it is put back for the tests that follow.
    EXPECT_TRUE(SetCurrentDirectoryA(before));
}

} // namespace
