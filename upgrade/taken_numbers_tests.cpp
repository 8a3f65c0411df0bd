// The counters that numbered names bear: the first free one after any counter, as objects take and
// give up their numbers.
#include "upgrade/taken_numbers.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(TakenNumbers, TheFirstFreeNumberIsTheOneAfterTheRunItFallsIn) {
    CTakenNumbers taken;
    for (ULONG number : {1, 2, 3, 5, 7, 8, 4})
        taken.Add(number); // 4 joins the runs 1-3 and 5
    const std::vector<std::pair<ULONG, ULONG>> firstFree = {{1, 6}, {3, 6}, {6, 6}, {7, 9}, {9, 9}, {20, 20}};
    for (const auto& [from, expected] : firstFree)
        EXPECT_EQ(taken.FirstFree(from), expected) << "from " << from;
    EXPECT_EQ(taken.FirstFree(0), 0u);
}

// A number stays taken while one of its bearers keeps it; the last one to give it up frees it.
TEST(TakenNumbers, ANumberIsFreeWhenItsLastBearerGivesItUp) {
    CTakenNumbers taken;
    for (ULONG number : {1, 2, 2, 3, 4})
        taken.Add(number);
    taken.Remove(2);
    EXPECT_EQ(taken.Bearers(2), 1);
    EXPECT_EQ(taken.FirstFree(1), 5u);
    taken.Remove(2);
    EXPECT_EQ(taken.Bearers(2), 0);
    EXPECT_EQ(taken.FirstFree(1), 2u);
    EXPECT_EQ(taken.FirstFree(3), 5u) << "3 and 4 stay a run";
    taken.Remove(1);
    taken.Remove(4);
    EXPECT_EQ(taken.FirstFree(1), 1u);
    EXPECT_EQ(taken.FirstFree(3), 4u);
    taken.Remove(9); // never taken
    taken.Add(2);
    taken.Add(4);
    EXPECT_EQ(taken.FirstFree(2), 5u) << "2, 3 and 4 join again";
}

} // namespace
