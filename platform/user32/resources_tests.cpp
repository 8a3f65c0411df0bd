#include <standin/kernel32.h>
#include <standin/resources.h>

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string folder = standin::ToWindowsPath(RESOURCE_TEST_LIBRARIES);
const std::string first = folder + "\\Resourcesfirst.dll";
const std::string second = folder + "\\Resourcessecond.dll";

std::string String(HMODULE library, UINT id, int size = 64) {
    char buffer[64] = "untouched";
    const int length = LoadStringA(library, id, buffer, size);
    EXPECT_EQ(length, static_cast<int>(std::string(buffer).size()));
    return buffer;
}

HICON SmallIcon(HMODULE library, UINT id, UINT flags = LR_SHARED) {
    return static_cast<HICON>(LoadImageA(library, MAKEINTRESOURCEA(id), IMAGE_ICON, 16, 16, flags));
}

std::string IconName(HICON icon) {
    standin::IconDescription description;
    return standin::DescribeIcon(icon, description) ? description.library + " " + description.name : "";
}

TEST(Resources, StringsAndIconsById) {
    HMODULE library = LoadLibraryA(first.c_str());
    ASSERT_NE(library, nullptr);
    EXPECT_EQ(String(library, 7), "first");
    EXPECT_EQ(String(library, 8), "eight");
    EXPECT_EQ(String(library, 7, 4), "fir");
    SetLastError(0);
    EXPECT_EQ(String(library, 99), "");
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));

    HICON shared = SmallIcon(library, 9);
    EXPECT_EQ(IconName(shared), first + " first");
    EXPECT_EQ(SmallIcon(library, 9), shared);
    HICON own = SmallIcon(library, 9, 0);
    EXPECT_NE(own, shared);
    EXPECT_EQ(IconName(own), first + " first");
    EXPECT_TRUE(DestroyIcon(own));
    SetLastError(0);
    EXPECT_EQ(SmallIcon(library, 10), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
    EXPECT_TRUE(FreeLibrary(library));
}

// The handle of an unloaded library may come back for another one: the lookups then read the other's
// resources. A shared icon stays the one of its library, id and size.
TEST(Resources, AfterAnUnloadComeFromTheLibraryNowLoaded) {
    HMODULE library = LoadLibraryA(first.c_str());
    ASSERT_NE(library, nullptr);
    EXPECT_EQ(String(library, 7), "first");
    HICON firstIcon = SmallIcon(library, 9);
    EXPECT_TRUE(FreeLibrary(library));

    library = LoadLibraryA(second.c_str());
    ASSERT_NE(library, nullptr);
    EXPECT_EQ(String(library, 7), "second");
    EXPECT_EQ(IconName(SmallIcon(library, 9)), second + " second");
    EXPECT_TRUE(FreeLibrary(library));

    library = LoadLibraryA(first.c_str());
    ASSERT_NE(library, nullptr);
    EXPECT_EQ(SmallIcon(library, 9), firstIcon);
    EXPECT_TRUE(FreeLibrary(library));
}

} // namespace
