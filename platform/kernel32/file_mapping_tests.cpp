// The size of a file mapping, as tests ask it of the kernel stand-in.
#include <standin/kernel_objects.h>

#include <gtest/gtest.h>

namespace {

TEST(FileMapping, SizeIsThatOfTheMappingItsHandleNames) {
    HANDLE mapping = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 100, nullptr);
    // The size asked for, not the whole page of 4096 bytes behind it.
    EXPECT_EQ(standin::FileMappingSize(mapping), 100u);
    HANDLE named = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 8, "Block");
    // The name exists, so this opens the 8-byte mapping and the 4096 is ignored.
    HANDLE reopened = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 4096, "Block");
    EXPECT_EQ(standin::FileMappingSize(reopened), 8u) << "an opened mapping keeps its size";
    HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    // A valid handle to another kind of object counts as no mapping.
    EXPECT_EQ(standin::FileMappingSize(event), 0u);
    for (HANDLE handle : {mapping, named, reopened, event})
        CloseHandle(handle);
}

} // namespace
