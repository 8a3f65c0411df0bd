// Strings and icons of a library's resources, found by id, and what is missing answered as the
// platform answers it.
#include <standin/kernel32.h>
#include <standin/resources.h>

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string folder = standin::ToWindowsPath(RESOURCE_TEST_LIBRARIES);
const std::string first = folder + "\\Resourcesfirst.dll";
const std::string second = folder + "\\Resourcessecond.dll";

// The size must not exceed the 64 bytes of the buffer. Its first content shows whether a missing
// string really clears the buffer: left alone, its nine characters would not match a length of 0.
std::string String(HMODULE library, UINT id, int size = 64) {
    char buffer[64] = "untouched";
    const int length = LoadStringA(library, id, buffer, size);
    EXPECT_EQ(length, static_cast<int>(std::string(buffer).size()));
    return buffer;
}

HICON SmallIcon(HMODULE library, UINT id, UINT flags = LR_SHARED) {
    return static_cast<HICON>(LoadImageA(library, MAKEINTRESOURCEA(id), IMAGE_ICON, 16, 16, flags));
}

// Gives the empty string when the icon cannot be described.
std::string IconOrigin(HICON icon) {
    standin::IconDescription description;
    return standin::DescribeIcon(icon, description)
               ? description.library + " #" + std::to_string(description.id) + " " +
                     std::to_string(description.width) + "x" + std::to_string(description.height)
               : "";
}

class Resources : public testing::Test {
protected:
    void SetUp() override {
        library = LoadLibraryA(first.c_str());
        ASSERT_NE(library, nullptr);
    }
    void TearDown() override { EXPECT_TRUE(FreeLibrary(library)); }

    HMODULE library = nullptr;
};

TEST_F(Resources, StringsOfEveryBlockByIdCutAtWholeCharacters) {
    EXPECT_EQ(String(library, 7), "first");
    EXPECT_EQ(String(library, 8), "eight");
    // String 23 is in block 23 / 16 + 1 = 2, at place 23 % 16 = 7.
    EXPECT_EQ(String(library, 23), "Einstellungen f\xC3\xBCr Achsen, \xE8\xA8\xAD\xE5\xAE\x9A")
        << "the second block";
    EXPECT_EQ(String(library, 7, 4), "fir");
    // A size of 17 leaves 16 bytes for text. The first 15 fit, and the two bytes of the next
    // character would make 17.
    EXPECT_EQ(String(library, 23, 17), "Einstellungen f") << "no half of the u-umlaut";
    // Id 9 finds its block but a length of 0 there; id 99 asks for block 7, and the lookup itself
    // fails. Both must end in the same error.
    const std::pair<UINT, DWORD> missing[] = {
        {9, ERROR_RESOURCE_NAME_NOT_FOUND},  // in a block that is there
        {99, ERROR_RESOURCE_NAME_NOT_FOUND}, // in a block that is not
    };
    for (auto [id, error] : missing) {
        // Cleared first, so that an error left by an earlier case cannot pass for this one.
        SetLastError(0);
        EXPECT_EQ(String(library, id), "") << id;
        EXPECT_EQ(GetLastError(), error) << id;
    }
}

TEST_F(Resources, FindResourceAnswersTheDataOrWhatIsMissing) {
    HRSRC block = FindResourceA(library, MAKEINTRESOURCEA(1), RT_STRING);
    ASSERT_NE(block, nullptr);
    const auto* data = static_cast<const WORD*>(LockResource(LoadResource(library, block)));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(SizeofResource(library, block), 2u * (16 + 5 + 5)) << "sixteen lengths and two texts";
    // Strings 0 to 6 are empty and take one length word each, so word 7 is the length of string 7.
    EXPECT_EQ(data[7], 5u) << "string 7 is five characters";
    // FindResourceExA takes the type before the name, the other way round from FindResourceA.
    EXPECT_EQ(FindResourceExA(library, RT_STRING, MAKEINTRESOURCEA(1), 0x409), block);
    EXPECT_EQ(FindResourceA(library, "#1", RT_STRING), block) << "a number written as text";

    // A language of 0 picks the call without a language.
    const struct {
        LPCSTR name;
        LPCSTR type;
        WORD language;
        DWORD error;
    } cases[] = {
        {MAKEINTRESOURCEA(1), RT_DIALOG, 0, ERROR_RESOURCE_TYPE_NOT_FOUND},
        {MAKEINTRESOURCEA(5), RT_STRING, 0, ERROR_RESOURCE_NAME_NOT_FOUND},
        {MAKEINTRESOURCEA(1), RT_STRING, 0x407, ERROR_RESOURCE_LANG_NOT_FOUND},
    };
    for (const auto& c : cases) {
        SetLastError(0);
        EXPECT_EQ(c.language ? FindResourceExA(library, c.type, c.name, c.language)
                             : FindResourceA(library, c.name, c.type),
                  nullptr);
        EXPECT_EQ(GetLastError(), c.error);
    }
}

TEST_F(Resources, IconsArePicturesOfTheirModuleAndSharedOnesStay) {
    HICON shared = SmallIcon(library, 9);
    EXPECT_EQ(IconOrigin(shared), first + " #9 16x16");
    // The same module, id and size must give the same handle, not an equal icon.
    EXPECT_EQ(SmallIcon(library, 9), shared);
    EXPECT_TRUE(DestroyIcon(shared));
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(shared, &info)) << "a shared icon outlives DestroyIcon";
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, info.hbmColor);
    EXPECT_EQ(GetPixel(dc, 8, 8), RGB(255, 0, 0)) << "the square's colour";
    SelectObject(dc, info.hbmMask);
    EXPECT_EQ(GetPixel(dc, 8, 8), RGB(0, 0, 0)) << "opaque inside";
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 255, 255)) << "transparent around";
    // The bitmaps must leave the DC before they are deleted. GetIconInfo made them for the caller,
    // who has to delete them.
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);

    const long live = standin::LiveIcons();
    // Without LR_SHARED the icon belongs to the caller, so DestroyIcon must bring the count of
    // live icons back.
    HICON own = static_cast<HICON>(LoadImageA(library, MAKEINTRESOURCEA(9), IMAGE_ICON, 32, 32, 0));
    EXPECT_EQ(IconOrigin(own), first + " #9 32x32");
    EXPECT_TRUE(DestroyIcon(own));
    EXPECT_EQ(standin::LiveIcons(), live);

    SetLastError(0);
    EXPECT_EQ(SmallIcon(library, 10), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
}

// The handle of an unloaded library may come back for another one: the lookups then read the other's
// resources. A shared icon stays the one of its library, id and size.
TEST(ResourcesAfterUnload, ComeFromTheLibraryNowLoaded) {
    HMODULE library = LoadLibraryA(first.c_str());
    ASSERT_NE(library, nullptr);
    EXPECT_EQ(String(library, 7), "first");
    HICON firstIcon = SmallIcon(library, 9);
    EXPECT_TRUE(FreeLibrary(library));

    library = LoadLibraryA(second.c_str());
    ASSERT_NE(library, nullptr);
    EXPECT_EQ(String(library, 7), "second");
    EXPECT_EQ(IconOrigin(SmallIcon(library, 9)), second + " #9 16x16");
    EXPECT_TRUE(FreeLibrary(library));

    library = LoadLibraryA(first.c_str());
    ASSERT_NE(library, nullptr);
    // Shared icons are kept by module path rather than by handle, so loading the library again
    // finds the first icon, wherever the library now lies.
    EXPECT_EQ(SmallIcon(library, 9), firstIcon);
    EXPECT_TRUE(FreeLibrary(library));
}

} // namespace
