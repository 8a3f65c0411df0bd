// The BSTRs the stand-in counts for leak checks.
#include <standin/com.h>

#include <gtest/gtest.h>

namespace {

TEST(BStr, LiveStringsAreCountedUntilFreed) {
    const long before = standin::LiveBStrings();
    BSTR text = SysAllocString(L"local");
    BSTR embedded = SysAllocStringLen(L"a\0b", 3);
    EXPECT_EQ(standin::LiveBStrings(), before + 2);
    SysFreeString(text);
    SysFreeString(embedded);
    EXPECT_EQ(standin::LiveBStrings(), before);
}

} // namespace
