#include <standin/kernel32.h>

#include <gtest/gtest.h>

#include <chrono>

namespace {

TEST(Sleep, WaitsUnlessSkippedAndRecordsEverySleep) {
    using namespace std::chrono_literals;
    standin::ClearSleeps();
    // The tick count moves in steps of the system timer (10 to 16 ms on Windows): too coarse for 30 ms.
    const auto before = std::chrono::steady_clock::now();
    Sleep(30);
    EXPECT_GE(std::chrono::steady_clock::now() - before, 25ms);

    standin::SetSleepsSkipped(true);
    const DWORD skippedFrom = GetTickCount();
    Sleep(5000);
    EXPECT_LT(GetTickCount() - skippedFrom, 1000u);
    standin::SetSleepsSkipped(false);
    EXPECT_EQ(standin::Sleeps(), (std::vector<DWORD>{30, 5000}));
}

} // namespace
