#include <standin/kernel32.h>

#include <gtest/gtest.h>

namespace {

TEST(Sleep, WaitsUnlessSkippedAndRecordsEverySleep) {
    standin::ClearSleeps();
    const DWORD before = GetTickCount();
    Sleep(30);
    EXPECT_GE(GetTickCount() - before, 25u);

    standin::SetSleepsSkipped(true);
    const DWORD skippedFrom = GetTickCount();
    Sleep(5000);
    EXPECT_LT(GetTickCount() - skippedFrom, 1000u);
    standin::SetSleepsSkipped(false);
    EXPECT_EQ(standin::Sleeps(), (std::vector<DWORD>{30, 5000}));
}

} // namespace
