// Mappings of memory shared by name, and their views.
#include <conformance.h>

#include <cstring>

namespace {

// Checks that views of one mapping show the same memory, how long the memory and its name last,
// and which requests are refused. The tests make their mappings here; INVALID_HANDLE_VALUE asks
// for memory with no file of the caller's behind it. The last error is read right after the call
// it belongs to, before another call can replace it.
HANDLE NewMapping(DWORD size, const char* name = nullptr, DWORD protection = PAGE_READWRITE) {
    return CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, protection, 0, size, name);
}

TEST(FileMapping, ViewsShareTheMemoryOfTheMapping) {
    HANDLE mapping = NewMapping(100);
    ASSERT_NE(mapping, nullptr);
    auto* first = static_cast<char*>(MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, 100));
    // A size of 0 maps everything from the offset to the end, so byte 99 can be read below.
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

// A view keeps the memory of its mapping after the handle is closed, but the name goes with the last
// handle: the name then makes a new mapping.
TEST(FileMapping, ViewOutlivesTheHandleButNotItsName) {
    HANDLE mapping = NewMapping(8, "Block");
    // The name leads to the existing 8-byte mapping despite the larger size asked for. A handle
    // comes back either way, so only the last error tells found from new.
    HANDLE opened = NewMapping(4096, "Block");
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    auto* view = static_cast<char*>(MapViewOfFile(mapping, FILE_MAP_WRITE, 0, 0, 8));
    auto* shared = static_cast<const char*>(MapViewOfFile(opened, FILE_MAP_READ, 0, 0, 8));
    // Both handles must be closed before the name is free again.
    CloseHandle(mapping);
    CloseHandle(opened);
    view[7] = 'x';
    EXPECT_EQ(shared[7], 'x');
    HANDLE fresh = NewMapping(8, "Block");
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
    auto* again = static_cast<const char*>(MapViewOfFile(fresh, FILE_MAP_READ, 0, 0, 8));
    EXPECT_EQ(again[7], 0) << "a new mapping";
    UnmapViewOfFile(again);
    UnmapViewOfFile(shared);
    UnmapViewOfFile(view);
    CloseHandle(fresh);
}

TEST(FileMapping, RefusesWhatItCannotMap) {
    EXPECT_EQ(NewMapping(0), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    HANDLE readOnly = NewMapping(16, nullptr, PAGE_READONLY);
    EXPECT_EQ(MapViewOfFile(readOnly, FILE_MAP_WRITE, 0, 0, 16), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    // 16 bytes take up one page of 4096, so a view of 4096 fits and one of 4097 would need a
    // second page.
    void* wholePage = MapViewOfFile(readOnly, FILE_MAP_READ, 0, 0, 4096);
    EXPECT_NE(wholePage, nullptr) << "a view reaches to the end of the mapping's last page";
    UnmapViewOfFile(wholePage);
    EXPECT_EQ(MapViewOfFile(readOnly, FILE_MAP_READ, 0, 0, 4097), nullptr) << "beyond its last page";
    // The range 8 to 16 lies inside the mapping; it is refused because an offset must be a
    // multiple of the allocation granularity.
    EXPECT_EQ(MapViewOfFile(readOnly, FILE_MAP_READ, 0, 8, 8), nullptr) << "an unaligned offset";
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MAPPED_ALIGNMENT));
    CloseHandle(readOnly);
    HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    // The handle is valid but belongs to an event, not a mapping.
    EXPECT_EQ(MapViewOfFile(event, FILE_MAP_READ, 0, 0, 0), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    CloseHandle(event);
}

} // namespace
