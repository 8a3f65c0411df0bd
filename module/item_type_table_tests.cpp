// The module's item-type table in the provider that the module's entry makes.
#include "module/item_type_table.h"

#include "core/item_types.h"
#include "core/motion_provider.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <vector>

namespace {

// Object ID for the refusal checks at the end of the test; it only has to differ from
// kAxivaneProviderId.
constexpr GUID kTypeA = GuidFromText("{10000000-0000-0000-0000-000000000000}");

class ModuleTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        CComObject<CAxivaneUIProvider>::CreateInstance(&provider);
        // CreateInstance hands out the object with a reference count of zero, so the fixture takes
        // its own reference; TearDown's Release gives it back and destroys the provider.
        provider->AddRef();
        provider->SetItemTypeTable(ModuleItemTypeTable());
    }
    void TearDown() override { provider->Release(); }

    CComObject<CAxivaneUIProvider>* provider = nullptr;
};

TEST_F(ModuleTableTest, ServesEveryItemTypeAndTheProviderNode) {
    std::vector<GUID> types;
    provider->GetItemTypes(types);
    // is_sorted accepts equal neighbours, which matters here because a type is listed once for
    // each of its rows.
    EXPECT_TRUE(std::is_sorted(types.begin(), types.end(), GuidLess())) << "in the registry's key order";
    auto rows = [&](const GUID& type) { return std::count(types.begin(), types.end(), type); };
    EXPECT_EQ(rows(ItemType::Provider), 1);
    EXPECT_EQ(rows(ItemType::Root), 1);
    EXPECT_EQ(rows(ItemType::BindableDevice), 1);
    EXPECT_EQ(rows(ItemType::DeviceCategory), 3) << "the category and the two secondary items";
    std::vector<GUID> twoRows(std::begin(ItemType::Devices), std::end(ItemType::Devices));
    twoRows.insert(twoRows.end(), std::begin(ItemType::AxesAndDrives), std::end(ItemType::AxesAndDrives));
    twoRows.insert(twoRows.end(),
                   {ItemType::AxisConfiguration, ItemType::AxisSettings, ItemType::TrajectorySettings,
                    ItemType::HomeIndexSettings, ItemType::DigitalIOSettings, ItemType::GearingSettings,
                    ItemType::ADCSettings, ItemType::EncoderSettings, ItemType::PWMSettings,
                    ItemType::ControlLoopSettings, ItemType::CaptureAndCompareSettings, ItemType::SettingsSet,
                    ItemType::SettingsContainer});
    for (const GUID& type : twoRows)
        EXPECT_EQ(rows(type), 2) << "a local and a remote row, or the settings set's two";
    EXPECT_EQ(rows(ItemType::CreateNewWizard), 1);
    // Provider and Root, BindableDevice, three for DeviceCategory, CreateNewWizard, then two for
    // each type in twoRows. The counts above miss a type that the test does not name; this total
    // catches it.
    EXPECT_EQ(types.size(), 2u + 1u + 3u + 1u + 2u * twoRows.size());

    CBVIM record;
    record.guidType = ItemType::Provider;
    record.guidObject = kAxivaneProviderId;
    IUnknown* out = nullptr;
    // Fatal on failure, because the lines below use the pointer. The provider's own node is
    // answered with the provider itself, carrying a reference that has to be released.
    ASSERT_EQ(provider->CreateItemUI(&record, nullptr, &out), S_OK);
    EXPECT_EQ(out, provider->GetUnknown());
    out->Release();
    // The type still matches and only the object differs, so S_FALSE here means "not mine" and is
    // no error.
    record.guidObject = kTypeA;
    EXPECT_EQ(provider->CreateItemUI(&record, nullptr, &out), S_FALSE) << "another owner's node";
    EXPECT_EQ(provider->CreateItemUIEx(&record, nullptr, 0, nullptr, &out), S_FALSE);
    EXPECT_EQ(provider->CreateItemUI(nullptr, nullptr, &out), E_POINTER);
}

} // namespace
