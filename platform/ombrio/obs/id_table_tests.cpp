#include "id_table.h"

#include <gtest/gtest.h>

namespace {

GUID Id(uint32_t n) {
    return GUID{n, 0x1234, 0x5678, {1, 2, 3, 4, 5, 6, 7, static_cast<unsigned char>(n)}};
}

// Enough ids to make the table grow several times over its first room.
TEST(IdTableTest, EveryIdKeepsItsFirstValueAcrossGrowth) {
    obs::IdPlaces places;
    for (uint32_t n = 1; n <= 500; ++n)
        ASSERT_TRUE(places.Insert(Id(n), n * 3)) << n;
    EXPECT_FALSE(places.Insert(Id(7), 1)) << "an id is there once";
    for (uint32_t n = 1; n <= 500; ++n)
        EXPECT_EQ(places.Find(Id(n)), n * 3) << n;
    EXPECT_FALSE(places.Has(Id(501)));
    EXPECT_FALSE(places.Has(GUID_NULL));
}

} // namespace
