/*
 * Checks the board type set by sweeping a range of codes and the resource IDs by a table of worked
 * results.
 */
#include "tree/board_types.h"

#include <gtest/gtest.h>

namespace {

TEST(BoardTypes, TheControllerSetHoldsExactlyItsSixteenCodes) {
    int controllers = 0;
    // The total exposes an extra code that the samples below would not name.
    for (ULONG code = 0; code < 3000; ++code)
        controllers += IsControllerBoardType(code) ? 1 : 0;
    EXPECT_EQ(controllers, 16);
    for (ULONG code : {25u, 28u, 31u, 32u, 34u, 41u, 64u, 71u})
        EXPECT_TRUE(IsControllerBoardType(code)) << code;
    for (ULONG code : {26u, 38u, 99u, 2989u})
        EXPECT_FALSE(IsControllerBoardType(code)) << code;
    EXPECT_TRUE(IsSoftwareControllerType(99));
    EXPECT_FALSE(IsSoftwareControllerType(31));
}

TEST(BoardTypes, ResourceIdsFollowTheNibbleTable) {
    struct Case {
        ULONG number;
        ULONG resourceClass;
        BYTE id;
    };
    // In the last case the class's low nibble is dropped: 0x20 | 7 = 0x27. Resources 1 and 16 of
    // class 0x10 share the ID 0x11, because both of its table nibbles are 0x10.
    const Case cases[] = {
        {3, 0x00, 0x03},  {15, 0x00, 0x0F}, {16, 0x00, 0xB1}, {30, 0x00, 0xBF}, {31, 0x00, 0},
        {1, 0x10, 0x11},  {16, 0x10, 0x11}, {30, 0x20, 0xCF}, {16, 0x30, 0xD1}, {5, 0x40, 0x45},
        {20, 0x50, 0xF5}, {2, 0xA0, 0xA2},  {17, 0xA0, 0x62}, {5, 0x70, 0},     {7, 0x2F, 0x27},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MakeResourceID(c.number, c.resourceClass), c.id) << c.number << " of " << c.resourceClass;
}

} // namespace
