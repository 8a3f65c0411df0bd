/*
 * Reads the test program's own resources back through the Windows calls and compares them with the
 * texts they were written from, including characters that could be taken for script syntax, and
 * looks at the counts in the exported table.
 */
#include <standin/resources.h>

#include <gtest/gtest.h>

namespace {

std::string Text(UINT id) {
    char buffer[512];
    // LoadStringA returns 0 for an absent text and an empty one alike, so both read "<missing>".
    return LoadStringA(GetModuleHandleA(nullptr), id, buffer, sizeof buffer) ? buffer : "<missing>";
}

TEST(ResourceGenerator, KeepsEveryTextAsWritten) {
    const std::pair<UINT, const char*> cases[] = {
        {1, "semicolon; inside"}, {2, "[bracket"},
        {3, "closing] bracket"},  {4, "a \"quoted\" word and a back\\slash"},
        {5, "two\nlines"},        {7, "Einstellungen f\xC3\xBCr Achsen, \xE8\xA8\xAD\xE5\xAE\x9A"},
    };
    for (auto [id, text] : cases)
        EXPECT_EQ(Text(id), text) << id;
    EXPECT_EQ(Text(8), "<missing>");
}

TEST(ResourceGenerator, AnEmptyFileGivesAnEmptyTable) {
    auto table =
        reinterpret_cast<const standin::ResourceTable*>(GetProcAddress(nullptr, "StandinResourceTable"));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->stringCount, 7u);
    EXPECT_EQ(table->iconCount, 0u);
    EXPECT_EQ(LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(1), IMAGE_ICON, 16, 16, LR_SHARED),
              nullptr);
}

} // namespace
