// The stand-in's GUID text at compile time, the task memory it counts and repeatable new GUIDs.
#include <standin/com.h>
#include <standin/guid_text.h>

#include <gtest/gtest.h>

#include <cwchar>

using standin::GuidFromText;

namespace {

// Checks the narrow GUID text helpers both at compile time and at run time, then the wide text
// from StringFromCLSID and the seeded generator. The last two tests rely on state shared by the
// process: the live block count and the generator.
TEST(GuidText, WritesTheRegistryTextOfAGuid) {
    static_assert([] {
        // The array is initialised because constant evaluation may not accept an uninitialised
        // one; 39 is 38 characters and the null.
        char text[39] = {};
        standin::WriteGuidText(GuidFromText("{0af1e969-324f-404c-b5a7-acd4de2bfc9d}"), text);
        return text[0] == '{' && text[1] == '0' && text[8] == '9' && text[9] == '-' && text[37] == '}';
    }());
    char text[39];
    standin::WriteGuidText(GuidFromText("{F636AFC9-8A41-4D81-9112-8AB66E6C3024}"), text);
    EXPECT_STREQ(text, "{F636AFC9-8A41-4D81-9112-8AB66E6C3024}");
    standin::WriteGuidText(GUID{}, text);
    EXPECT_STREQ(text, "{00000000-0000-0000-0000-000000000000}");
    // The digits run upwards twice in one text and downwards twice in the other, so a digit
    // written in its neighbour's place shows.
    for (const char* every :
         {"{01234567-89AB-CDEF-0123-456789ABCDEF}", "{FEDCBA98-7654-3210-FEDC-BA9876543210}"}) {
        standin::WriteGuidText(GuidFromText(every), text);
        EXPECT_STREQ(text, every) << "each digit in each place";
    }
}

TEST(GuidText, StringFromClsidTextIsCountedTaskMemory) {
    // Comparing with a starting count keeps blocks left by other tests out of the result.
    long before = standin::LiveTaskMemoryBlocks();
    LPOLESTR text = nullptr;
    ASSERT_EQ(StringFromCLSID(GuidFromText("{f636afc9-8a41-4d81-9112-8ab66e6c3024}"), &text), S_OK);
    EXPECT_STREQ(text, L"{F636AFC9-8A41-4D81-9112-8AB66E6C3024}");
    EXPECT_EQ(standin::LiveTaskMemoryBlocks(), before + 1);
    CoTaskMemFree(text);
    EXPECT_EQ(standin::LiveTaskMemoryBlocks(), before);
}

TEST(GuidText, SeededCreationRepeats) {
    GUID first{}, second{};
    standin::SetGuidSeed(7);
    CoCreateGuid(&first);
    standin::SetGuidSeed(7);
    CoCreateGuid(&second);
    EXPECT_EQ(first, second);
    // Without a new seed the generator goes on, so this GUID comes from later draws.
    CoCreateGuid(&second);
    EXPECT_NE(first, second);
}

} // namespace
