#include "object_nodes.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using ombrio::ObjectNodes;

GUID ObjectNumber(uint32_t number) {
    return GUID{number, 0x1234, 0x5678, {1, 2, 3, 4, 5, 6, 7, 8}};
}

// Objects whose nodes come in turn, many enough for the table to grow several times while they come:
// each object's first node stays findable, and each node is told the node before it of its object.
TEST(ObjectNodes, FindsEachObjectsFirstNodeAndChainsItsNodesWhileTheTableGrows) {
    constexpr uint32_t kObjects = 500;
    ObjectNodes table;
    EXPECT_EQ(table.First(ObjectNumber(1)), ObjectNodes::kNone);
    size_t node = 0;
    for (int round = 0; round < 3; ++round)
        for (uint32_t object = 0; object < kObjects; ++object, ++node)
            ASSERT_EQ(table.Append(ObjectNumber(object), node),
                      round == 0 ? ObjectNodes::kNone : node - kObjects)
                << "object " << object << ", round " << round;
    for (uint32_t object = 0; object < kObjects; ++object)
        EXPECT_EQ(table.First(ObjectNumber(object)), object);
    EXPECT_EQ(table.First(ObjectNumber(kObjects)), ObjectNodes::kNone);
    EXPECT_EQ(table.First(GUID{}), ObjectNodes::kNone);
}

// A cleared table knows no object, and its objects' nodes start again as first nodes.
TEST(ObjectNodes, ForgetsEveryObjectWhenCleared) {
    ObjectNodes table;
    for (uint32_t object = 0; object < 100; ++object)
        table.Append(ObjectNumber(object), object);
    table.Clear();
    for (uint32_t object = 0; object < 100; ++object)
        EXPECT_EQ(table.First(ObjectNumber(object)), ObjectNodes::kNone);
    EXPECT_EQ(table.Append(ObjectNumber(7), 3), ObjectNodes::kNone);
    EXPECT_EQ(table.Append(ObjectNumber(7), 5), 3u);
    EXPECT_EQ(table.First(ObjectNumber(7)), 3u);
}

} // namespace
