// Every row of the maker's libraries' binding tables finds its function in the staged library, by
// name or by ordinal.
#include "delay_load/axivaneconfig.h"
#include "delay_load/axvinit.h"
#include "delay_load/queldown.h"
#include "delay_load/quellant32.h"

#include <standin/kernel32.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

// One row of a binding table reduced to what GetProcAddress needs; the name is kept for ordinal
// rows too, for the failure message.
struct Row {
    const char* name;
    WORD ordinal; // 0 for a row bound by name
};

// The library name expands to nothing, so only function rows become elements of the list.
#define BV_ROW_LIBRARY(name)
#define BV_ROW_BY_NAME(result, convention, function, parameters, arguments) Row{#function, 0},
#define BV_ROW_BY_ORDINAL(ordinal, result, convention, function, parameters, arguments)                      \
    Row{#function, ordinal},
// Hands the table its three row macros and collects the results, each ending in a comma, as the
// initialiser of a vector.
#define BV_ROWS(TABLE)                                                                                       \
    std::vector<Row> {                                                                                       \
        TABLE(BV_ROW_LIBRARY, BV_ROW_BY_NAME, BV_ROW_BY_ORDINAL)                                             \
    }

// Loads the staged library directly, not through the delay-load helper, and looks up each row. A
// failed load ends only this function, so the caller goes on to the next library.
void ExpectEveryRowBinds(const char* library, const std::vector<Row>& rows) {
    HMODULE module = LoadLibraryA(standin::ToWindowsPath(std::string(STAGE_DRIVER "/") + library).c_str());
    ASSERT_NE(module, nullptr) << library;
    // A missing function does not stop the loop, so one run reports all the rows that fail.
    for (const Row& row : rows)
        EXPECT_NE(GetProcAddress(module, row.ordinal ? MAKEINTRESOURCEA(row.ordinal) : row.name), nullptr)
            << library << ": " << row.name;
    FreeLibrary(module);
}

TEST(MakerBindingTables, EveryRowFindsItsFunction) {
    const std::vector<Row> driver = BV_ROWS(BV_QUELLANT32_IMPORTS);
    const std::vector<Row> dialogs = BV_ROWS(BV_AXIVANECONFIG_IMPORTS);
    ExpectEveryRowBinds("Quellant32.dll", driver);
    ExpectEveryRowBinds("AXVInit.dll", BV_ROWS(BV_AXVINIT_IMPORTS));
    ExpectEveryRowBinds("AxivaneConfig.dll", dialogs);
    ExpectEveryRowBinds("QuelDown.dll", BV_ROWS(BV_QUELDOWN_IMPORTS));
    // The loop can only check rows that exist, so the counts catch a row that was dropped; adding
    // a row means raising them.
    EXPECT_EQ(driver.size(), 20u);
    EXPECT_EQ(dialogs.size(), 34u) << "21 settings dialogs, 5 operation dialogs, 8 dialogs of other pages";
}

} // namespace
