/*
 * Fills a pool far past its first blocks, then checks addresses and values, and finally frees one
 * record to see its contents released and its place reused.
 */
#include "record_pool.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

struct Record {
    int number = 0;
    std::shared_ptr<int> held;
};

TEST(RecordPool, RecordsKeepTheirPlaceAndValueLieTogetherAndAFreedPlaceIsTakenNext) {
    obs::RecordPool<Record> pool;
    std::vector<Record*> made;
    for (int i = 0; i < 5000; ++i)
        made.push_back(&pool.New({i, nullptr}));
    int apart = 0;
    for (int i = 0; i < 5000; ++i) {
        EXPECT_EQ(made[i]->number, i) << "a record moved, or was overwritten";
        apart += i > 0 && made[i] != made[i - 1] + 1;
    }
    // Blocks of 4, 8, 16 and so on up to 2048 hold 4092 records, and an eleventh holds the rest:
    // at most 10 breaks.
    EXPECT_LT(apart, 16) << "records made one after another lie one after another, in few blocks";

    auto held = std::make_shared<int>(7);
    Record& doomed = pool.New({-1, held});
    pool.Free(doomed);
    EXPECT_EQ(held.use_count(), 1) << "a freed record lets go of what it held";
    EXPECT_EQ(&pool.New({-2, nullptr}), &doomed);
    EXPECT_NE(&pool.New({-3, nullptr}), &doomed);
}

} // namespace
