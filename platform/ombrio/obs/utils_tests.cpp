// obsutils.dll: attributes set from their text form, and the free function for store texts.
#include "testing/store_test.h"

using namespace store_test;

namespace {

// Adds nothing to the fixture; it gives these tests a group name of their own.
class UtilsTest : public StoreTest {};

TEST_F(UtilsTest, TextIsReadByTheAttributesOwnType) {
    CComPtr<IobsObject> object;
    ASSERT_EQ(local->CreateInstance(kSettingsContainer, 1, &object), S_OK);
    GUID id;
    object->GetID(&id);
    struct Case {
        ULONG attribute;
        const char* text;
        HRESULT result;
        std::optional<std::string> stored;
    };
    // The numbers sit at the edges of their types: 4294967296 is one more than 32 bits hold, and
    // -2147483648 is the lowest signed value. "{1, 2}" comes back as "{1,2}" because the list is
    // stored as numbers and written without blanks. The refused rows use ids that no accepted row
    // uses, so an empty stored value proves that nothing was written.
    const Case cases[] = {
        {0x58C00011, "268435000", S_OK, "268435000"},
        {0x5AC00012, "-2147483648", S_OK, "-2147483648"},
        {0x5AC00013, "2147483647", S_OK, "2147483647"},
        {0x68C00014, "-10", S_OK, "-10"},
        {0x68C00015, "0.5", S_OK, "0.5"},
        {0xE2C04016, "{}", S_OK, "{}"},
        {0xE2C04017, "{1, 2}", S_OK, "{1,2}"},
        {0xB8C0000B, "Find Reference Settings", S_OK, "Find Reference Settings"},
        {0xE0C10019, "{178A75BF-C7BA-488A-965D-D03F883E79B1}", S_OK,
         "{178A75BF-C7BA-488A-965D-D03F883E79B1}"},
        {0x58C00020, "-1", E_INVALIDARG, std::nullopt},
        {0x58C00021, "4294967296", E_INVALIDARG, std::nullopt},
        {0x58C00022, "0.5", E_INVALIDARG, std::nullopt},
        {0x68C00023, "half", E_INVALIDARG, std::nullopt},
        {0xE2C04024, "{1,}", E_INVALIDARG, std::nullopt},
        {0x20C00014, "", E_INVALIDARG, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(obsSetAttributeValueFromString(object, c.attribute, c.text), c.result) << c.text;
        EXPECT_EQ(store::CurrentValue(L"local", id, c.attribute), c.stored) << c.text;
    }
    // A null text is refused with E_POINTER before the attribute's type is looked at.
    EXPECT_EQ(obsSetAttributeValueFromString(object, 0x58C00011, nullptr), E_POINTER);
}

TEST_F(UtilsTest, ObsFreeFreesStoreTexts) {
    CComPtr<IobsObject> object;
    ASSERT_EQ(local->CreateInstance(kSettingsContainer, 1, &object), S_OK);
    object->SetString(kName, L"text");
    // The count is compared with its value just before the call, so blocks that are alive for
    // other reasons do not matter. One block more while the text is held and none after obsFree
    // shows that the text was released.
    long before = standin::LiveTaskMemoryBlocks();
    LPWSTR text = nullptr;
    ASSERT_EQ(object->GetString(kName, &text), S_OK);
    EXPECT_EQ(standin::LiveTaskMemoryBlocks(), before + 1);
    obsFree(text);
    EXPECT_EQ(standin::LiveTaskMemoryBlocks(), before);
}

} // namespace
