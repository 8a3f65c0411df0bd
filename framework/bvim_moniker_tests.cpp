#include "framework/bvim.h"
#include "utility/guid_text.h"

#include <atlbase.h>
#include <standin/kernel32.h>
#include <standin/store.h>

#include <gtest/gtest.h>

extern "C" HRESULT WINAPI obsGetConfiguration(LPCWSTR system, DWORD flags, IobsConfiguration** configuration);

namespace {

constexpr GUID kMotionController = GuidFromText("{0D195B04-376F-416B-82B3-58E4C8A5FC5F}");
constexpr GUID kBindableController = GuidFromText("{CEBA81E0-F47C-4FDB-A090-11E2EA0D7F37}");

class MonikerTest : public ::testing::Test {
protected:
    void SetUp() override { standin::store::SetDataDictionaryPath(standin::ToWindowsPath(AXVDD_PATH)); }
    void TearDown() override { standin::store::Reset(); }

    // A bindable controller stored in the system's configuration.
    CComPtr<IobsObject> StoredController(const std::wstring& system) {
        standin::store::Builder builder(system);
        GUID id = builder.Add(kBindableController, {{0xB8C0000B, "Board 3"}});
        // The controller must be committed before the configuration is opened and asked for its
        // id.
        builder.Commit();
        CComPtr<IobsConfiguration> configuration;
        EXPECT_EQ(obsGetConfiguration(system.c_str(), 0x840, &configuration), S_OK);
        CComPtr<IobsObject> object;
        EXPECT_EQ(configuration->GetObject(id, &object), S_OK);
        return object;
    }
};

TEST_F(MonikerTest, RecordOfAStoredObjectCarriesItsClassChain) {
    CComPtr<IobsObject> object = StoredController(L"local");
    CBVIM record;
    ASSERT_EQ(obMonikerFromObject(record, object), S_OK);
    EXPECT_EQ(record.guidType, kStoredObjectRecordType);
    GUID id{};
    object->GetID(&id);
    EXPECT_EQ(record.guidObject, id);
    // At least two, because the chain may go on above the motion controller. The object's own
    // class comes first, then its base.
    ASSERT_GE(record.cTypeGuids, 2u);
    EXPECT_EQ(record.pTypeGuids[0], kBindableController);
    EXPECT_EQ(record.pTypeGuids[1], kMotionController);
    EXPECT_EQ(record.bstrMachine, nullptr);
}

TEST_F(MonikerTest, MachineNameFollowsTheLoopbackRule) {
    // Pairs of a system name and the machine name expected in the record, where null means that
    // none is set.
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"127.0.0.1", nullptr},
        {L"127.0.0.1::RT::", L"127.0.0.1::RT::"},
        {L"remote", L"remote"},
    };
    for (auto [system, expected] : cases) {
        standin::store::AddSystem(system);
        CBVIM record;
        ASSERT_EQ(obMonikerFromObject(record, StoredController(system)), S_OK) << system;
        if (expected)
            EXPECT_STREQ(record.bstrMachine, expected) << system;
        else
            EXPECT_EQ(record.bstrMachine, nullptr) << system;
    }
}

TEST_F(MonikerTest, CompleteRecordIsLeftAlone) {
    CBVIM record;
    // Any type GUID other than null marks the record as complete; this one only serves as such a
    // value.
    record.guidType = kMotionController;
    EXPECT_EQ(obMonikerFromObject(record, StoredController(L"local")), S_OK);
    EXPECT_EQ(record.guidObject, GUID_NULL);
    EXPECT_EQ(record.cTypeGuids, 0u);
}

TEST_F(MonikerTest, FailuresAreReturnedWithWhatWasSetSoFar) {
    CComPtr<IobsObject> object = StoredController(L"local");
    // The failure comes after the first class id has been collected. The array is stored only when
    // the whole chain is known, so the count stays 0, while the type is already set.
    standin::store::InjectFault({.method = "IobsClass::GetBaseClass", .result = E_ACCESSDENIED});
    CBVIM record;
    EXPECT_EQ(obMonikerFromObject(record, object), E_ACCESSDENIED);
    EXPECT_EQ(record.guidType, kStoredObjectRecordType);
    EXPECT_EQ(record.cTypeGuids, 0u);
}

TEST_F(MonikerTest, MonikerOfAnUnknownIdReturnsTheStoreFailure) {
    // Makes sure that the configuration exists, so that only the id is unknown.
    StoredController(L"local");
    CComPtr<IobsConfiguration> configuration;
    obsGetConfiguration(L"local", 0x840, &configuration);
    CBVIM record;
    EXPECT_EQ(obGetMonikerOf(record, configuration, kMotionController), standin::store::kNotFound);
    // The lookup fails before the record is touched, so it can still be filled by a later call.
    EXPECT_EQ(record.guidType, GUID_NULL);
}

} // namespace
