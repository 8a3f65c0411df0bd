#include <standin/kernel_objects.h>

#include <gtest/gtest.h>

#include <cstring>

namespace {

HANDLE NewMapping(DWORD size, const char* name = nullptr, DWORD protection = PAGE_READWRITE) {
    return CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, protection, 0, size, name);
}

TEST(FileMapping, ViewsShareTheMemoryOfTheMapping) {
    HANDLE mapping = NewMapping(100);
    ASSERT_NE(mapping, nullptr);
    EXPECT_EQ(standin::FileMappingSize(mapping), 100u);
    auto* first = static_cast<char*>(MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, 100));
    auto* second = static_cast<const char*>(MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(static_cast<const char*>(first), second);
    EXPECT_EQ(second[99], 0) << "a new mapping is zeroed";
    std::strcpy(first, "shared");
    EXPECT_STREQ(second, "shared");
    EXPECT_TRUE(UnmapViewOfFile(first));
    EXPECT_TRUE(UnmapViewOfFile(second));
    EXPECT_FALSE(UnmapViewOfFile(second));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_ADDRESS));
    CloseHandle(mapping);
}

TEST(FileMapping, ViewOutlivesTheHandle) {
    HANDLE mapping = NewMapping(8, "Block");
    auto* view = static_cast<char*>(MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, 8));
    CloseHandle(mapping);
    view[7] = 'x';
    HANDLE reopened = NewMapping(4096, "Block");
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    EXPECT_EQ(standin::FileMappingSize(reopened), 8u) << "an opened mapping keeps its size";
    auto* again = static_cast<const char*>(MapViewOfFile(reopened, FILE_MAP_READ, 0, 0, 8));
    EXPECT_EQ(again[7], 'x');
    UnmapViewOfFile(again);
    UnmapViewOfFile(view);
    CloseHandle(reopened);
}

TEST(FileMapping, RefusesWhatItCannotMap) {
    EXPECT_EQ(NewMapping(0), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    HANDLE readOnly = NewMapping(16, nullptr, PAGE_READONLY);
    EXPECT_EQ(MapViewOfFile(readOnly, FILE_MAP_WRITE, 0, 0, 16), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(MapViewOfFile(readOnly, FILE_MAP_READ, 0, 0, 17), nullptr) << "longer than the mapping";
    EXPECT_EQ(MapViewOfFile(readOnly, FILE_MAP_READ, 0, 8, 8), nullptr) << "an unaligned offset";
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MAPPED_ALIGNMENT));
    CloseHandle(readOnly);
    HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    EXPECT_EQ(MapViewOfFile(event, FILE_MAP_READ, 0, 0, 0), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_EQ(standin::FileMappingSize(event), 0u);
    CloseHandle(event);
}

} // namespace
