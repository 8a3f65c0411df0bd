/*
 * Checks the parser both in constant evaluation, through static_assert, and at run time, where bad
 * text throws.
 */
#include "utility/guid_text.h"

#include <gtest/gtest.h>

namespace {

constexpr GUID kProvider = GuidFromText("{0AF1E969-324F-404C-B5A7-ACD4DE2BFC9D}");

TEST(GuidText, ReadsTheBracedTextAtCompileTime) {
    static_assert(kProvider.Data1 == 0x0AF1E969 && kProvider.Data2 == 0x324F && kProvider.Data3 == 0x404C);
    static_assert(kProvider.Data4[0] == 0xB5 && kProvider.Data4[1] == 0xA7);
    static_assert(kProvider.Data4[2] == 0xAC && kProvider.Data4[7] == 0x9D);
    // Lower-case digits without braces must give the same value.
    EXPECT_EQ(GuidFromText("0af1e969-324f-404c-b5a7-acd4de2bfc9d"), kProvider);
}

// The first text has an X for the third dash, the second a G as its very last digit.
TEST(GuidText, MalformedTextIsRefused) {
    for (const char* bad :
         {"{0AF1E969-324F-404CXB5A7-ACD4DE2BFC9D}", "{0AF1E969-324F-404C-B5A7-ACD4DE2BFC9G}"})
        EXPECT_THROW(GuidFromText(bad), const char*) << bad;
}

} // namespace
