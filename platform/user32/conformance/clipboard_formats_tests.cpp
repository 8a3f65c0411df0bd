// Clipboard formats registered by name keep their id for every caller.
#include <windows.h>

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(RegisterClipboardFormat, OneIdPerNameWithoutRegardToCase) {
    const UINT item = RegisterClipboardFormatA("BvOmbrio");
    const UINT stream = RegisterClipboardFormatA("BvStreamvane");
    const UINT opc = RegisterClipboardFormatA("BvOPC");
    EXPECT_GE(item, 0xC000u);
    // The set drops duplicates, so a size of 5 means the three ids differ from each other and from
    // both predefined formats.
    EXPECT_EQ(std::set<UINT>({item, stream, opc, CF_TEXT, CF_UNICODETEXT}).size(), 5u);
    EXPECT_EQ(RegisterClipboardFormatA("BvOmbrio"), item);
    EXPECT_EQ(RegisterClipboardFormatA("BVOMBRIO"), item);
    EXPECT_EQ(RegisterClipboardFormatA("BvOPC"), opc);
}

TEST(RegisterClipboardFormat, RefusesAMissingName) {
    EXPECT_EQ(RegisterClipboardFormatA(nullptr), 0u);
    // An empty name fails like a null one; 0 can mean failure because registered ids start at
    // 0xC000.
    EXPECT_EQ(RegisterClipboardFormatA(""), 0u);
}

} // namespace
