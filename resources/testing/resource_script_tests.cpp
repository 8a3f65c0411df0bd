// The resource script made of a library's data files, as the system's LoadString reads it.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace {

// The text of a string resource of this program, as UTF-8; "<missing>" when there is none.
std::string Text(UINT id) {
    const wchar_t* text = nullptr;
    const int length = LoadStringW(GetModuleHandleA(nullptr), id, reinterpret_cast<wchar_t*>(&text), 0);
    if (length <= 0)
        return "<missing>";
    std::string utf8(static_cast<size_t>(length) * 4, '\0');
    utf8.resize(static_cast<size_t>(WideCharToMultiByte(CP_UTF8, 0, text, length, utf8.data(),
                                                        static_cast<int>(utf8.size()), nullptr, nullptr)));
    return utf8;
}

TEST(ResourceScript, KeepsEveryTextAsWritten) {
    const std::pair<UINT, const char*> cases[] = {
        {1, "semicolon; inside"}, {2, "[bracket"},
        {3, "closing] bracket"},  {4, "a \"quoted\" word and a back\\slash"},
        {5, "two\nlines"},        {7, "Einstellungen f\xC3\xBCr Achsen, \xE8\xA8\xAD\xE5\xAE\x9A"},
    };
    for (auto [id, text] : cases)
        EXPECT_EQ(Text(id), text) << id;
    EXPECT_EQ(Text(8), "<missing>");
}

TEST(ResourceScript, AnEmptyIconFileGivesNoIcons) {
    EXPECT_EQ(LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(1), IMAGE_ICON, 16, 16, LR_SHARED),
              nullptr);
}

} // namespace
