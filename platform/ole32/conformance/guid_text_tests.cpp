// GUIDs as text: interface ids as constants, CLSIDFromString and StringFromCLSID.
#include <conformance.h>

#include <objbase.h>

#include <string>

namespace {

constexpr GUID kProvider = {0x0AF1E969, 0x324F, 0x404C, {0xB5, 0xA7, 0xAC, 0xD4, 0xDE, 0x2B, 0xFC, 0x9D}};
constexpr GUID kSettings = {0xF636AFC9, 0x8A41, 0x4D81, {0x91, 0x12, 0x8A, 0xB6, 0x6E, 0x6C, 0x30, 0x24}};

TEST(GuidText, InterfaceIdsAreConstantsOfTheTypeAndItsPointer) {
    static_assert(__uuidof(IStream).Data1 == 0x0000000C && __uuidof(IStream).Data4[7] == 0x46);
    IStream* stream = nullptr;
    EXPECT_EQ(__uuidof(stream), IID_IStream);
    EXPECT_EQ(&__uuidof(IUnknown*), &__uuidof(IUnknown));
}

// Text in braces that is no GUID leaves the output alone; text without braces is taken for the name of
// a class (a ProgID) that nothing registers, and the output becomes the null GUID.
TEST(GuidText, ParsesEitherCaseAndRejectsMalformedText) {
    GUID parsed{};
    ASSERT_EQ(CLSIDFromString(L"{0af1e969-324f-404c-b5a7-acd4de2bfc9d}", &parsed), S_OK);
    EXPECT_EQ(parsed, kProvider);
    for (const wchar_t* bad :
         {L"{0AF1E969-324F-404C-B5A7-ACD4DE2BFC9}", L"{0AF1E969-324F-404CXB5A7-ACD4DE2BFC9D}",
          L"{0AF1E969-324F-404C-B5A7-ACD4DE2BFC9G}"}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(bad)));
        GUID untouched = kProvider;
        EXPECT_EQ(CLSIDFromString(bad, &untouched), CO_E_CLASSSTRING);
        EXPECT_EQ(untouched, kProvider);
    }
    GUID cleared = kProvider;
    EXPECT_EQ(CLSIDFromString(L"0AF1E969-324F-404C-B5A7-ACD4DE2BFC9D", &cleared), CO_E_CLASSSTRING);
    EXPECT_EQ(cleared, GUID_NULL);
}

TEST(GuidText, StringFromClsidIsUpperCaseInTaskMemory) {
    LPOLESTR text = nullptr;
    ASSERT_EQ(StringFromCLSID(kSettings, &text), S_OK);
    EXPECT_STREQ(text, L"{F636AFC9-8A41-4D81-9112-8AB66E6C3024}");
    CoTaskMemFree(text);
}

} // namespace
