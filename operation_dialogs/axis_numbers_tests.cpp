/*
 * Checks the choice of an axis number first as single calls from a table, then as a run of calls
 * that share one list.
 */
#include "operation_dialogs/axis_numbers.h"

#include <gtest/gtest.h>

namespace {

struct Choice {
    const char* what;
    ULONG preferred;
    ULONG limit;
    std::vector<ULONG> used;
    ULONG chosen;
};

TEST(AxisNumbers, ThePreferredNumberWhenFreeAndWithinTheLimitElseTheLowestFree) {
    const Choice choices[] = {
        {"free and within the limit", 5, 8, {1, 2}, 5},
        {"at the limit", 8, 8, {}, 8},
        {"above the limit", 9, 8, {1, 2}, 3},
        {"used", 2, 8, {1, 2}, 3},
        {"nothing used", 12, 8, {}, 1},
        {"the lowest free lies above the limit", 9, 2, {1, 2}, 3},
    };
    for (const Choice& choice : choices) {
        // The call appends to the list it is given, so it works on a copy and choice.used keeps
        // the old size for the last check.
        std::vector<ULONG> used = choice.used;
        EXPECT_EQ(ChooseAxisNumber(choice.preferred, choice.limit, used), choice.chosen) << choice.what;
        EXPECT_EQ(used.back(), choice.chosen) << choice.what << ": the number chosen is used from now on";
        EXPECT_EQ(used.size(), choice.used.size() + 1) << choice.what;
    }
}

TEST(AxisNumbers, NumbersChosenInTurnNeverRepeat) {
    std::vector<ULONG> used{3};
    const ULONG first = ChooseAxisNumber(4, 8, used);
    // 4 is used by now, so the search from 1 finds 1; the next call asks for 9, above the limit 8,
    // and gets 2.
    const ULONG second = ChooseAxisNumber(4, 8, used);
    const ULONG third = ChooseAxisNumber(9, 8, used);
    EXPECT_EQ(first, 4u);
    EXPECT_EQ(second, 1u);
    EXPECT_EQ(third, 2u);
}

} // namespace
