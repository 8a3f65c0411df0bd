/*
 * Runs the provider through its COM interfaces and checks its identity, the ids it requires and
 * the outcome of the version check. The version tests extend the basic fixture with a simulated
 * store in which a local and a remote system carry versions chosen per case, and injected faults
 * make the reads of one system fail. The store outlives a single test, so the fixture resets it at
 * the end.
 */
#include "core/motion_provider.h"
#include "utility/guid_text.h"

#include "delay_load/library_search.h"
#include "delay_load/obs_library.h"

#include <standin/com.h>

#include <gtest/gtest.h>

namespace {

class MotionProviderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // CreateInstance returns an object with a reference count of zero, so the QueryInterface
        // call takes the first reference. The Release in TearDown gives it back and, with no other
        // reference left, destroys the object.
        CComObject<CAxivaneUIProvider>::CreateInstance(&object);
        object->QueryInterface(IID_IobProvider, reinterpret_cast<void**>(&provider));
    }
    void TearDown() override { provider->Release(); }

    CComObject<CAxivaneUIProvider>* object = nullptr;
    IobProvider* provider = nullptr;
};

// Interfaces mapped through a derived interface share its pointer, so IobProvider equals
// IobProvider2 and IobpcExpert equals IobpcExpert2. IUnknown comes from the first entry of the map
// and has to be the same pointer whichever interface is asked.
TEST_F(MotionProviderTest, AnswersItsInterfacesInMapOrder) {
    CComQIPtr<IobProvider2> provider2(static_cast<IUnknown*>(provider));
    CComQIPtr<IobpcExpert> expert(static_cast<IUnknown*>(provider));
    CComQIPtr<IobpcExpert2> expert2(static_cast<IUnknown*>(provider));
    CComQIPtr<IobQuestionableProvider> questionable(static_cast<IUnknown*>(provider));
    CComQIPtr<IobObjectDeleter> deleter(static_cast<IUnknown*>(provider));
    ASSERT_TRUE(provider2 && expert && expert2 && questionable && deleter);
    EXPECT_EQ(static_cast<IobProvider*>(provider2.p), provider);
    EXPECT_EQ(static_cast<IobpcExpert*>(expert2.p), expert.p) << "both expert interfaces are one pointer";
    CComPtr<IUnknown> identity;
    expert->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity));
    EXPECT_EQ(identity.p, static_cast<IUnknown*>(provider));
}

TEST_F(MotionProviderTest, ReportsItsIdentity) {
    OBPROVIDERINFO info{};
    ASSERT_EQ(provider->GetProviderInfo(&info), S_OK);
    EXPECT_EQ(info.guidProvider, GuidFromText("{0AF1E969-324F-404C-B5A7-ACD4DE2BFC9D}"));
}

TEST_F(MotionProviderTest, RequiresTwoTypesWithSeparateTexts) {
    CComQIPtr<IobQuestionableProvider> questionable(static_cast<IUnknown*>(provider));
    GUID* types = nullptr;
    BSTR* texts = nullptr;
    ULONG count = 0;
    ASSERT_EQ(questionable->GetRequirements(&types, &texts, &count), S_OK);
    ASSERT_EQ(count, 2u);
    EXPECT_EQ(types[0], GuidFromText("{90986C50-AF09-4792-95C0-16AD567B5BB5}"));
    EXPECT_EQ(types[1], GuidFromText("{F76147E6-83B2-4854-9912-04A0DA03E3A9}"));
    EXPECT_STREQ(texts[0], L"{70FF49DB-58AD-4728-BF1A-D4ABD5C7F8A8}");
    EXPECT_STREQ(texts[1], L"{70FF49DB-58AD-4728-BF1A-D4ABD5C7F8A8}");
    // One string shared by both entries would be freed twice by the calls below.
    EXPECT_NE(texts[0], texts[1]);
    SysFreeString(texts[0]);
    SysFreeString(texts[1]);
    CoTaskMemFree(types);
    CoTaskMemFree(texts);
}

} // namespace

#include <standin/kernel32.h>
#include <standin/store.h>

namespace {

namespace store = standin::store;

constexpr GUID kDataVersion = GuidFromText("{A1491D3D-D772-4226-9A6D-B5461D4A8DA3}");

class VersionCheckTest : public MotionProviderTest {
protected:
    void SetUp() override {
        MotionProviderTest::SetUp();
        store::SetDataDictionaryPath(standin::ToWindowsPath(AXVDD_PATH));
        store::AddSystem(L"remote");
        // The store library the provider binds on first use is Ombrio's.
        AddDelayLoadSearchDirectory(standin::ToWindowsPath(OBS_FOLDER) + "\\");
    }
    void TearDown() override {
        // The provider is released before the store is reset, so it cannot hold on to objects of a
        // store already cleared.
        MotionProviderTest::TearDown();
        store::Reset();
    }
    // Sets both versions, then opens the remote configuration even when systemName is null, so the
    // null case shows that the name alone skips the comparison. The helper uses EXPECT because
    // ASSERT does not compile in a function that returns a value.
    HRESULT Check(const wchar_t* systemName, ULONG local, ULONG remote) {
        store::SetComponentVersion(L"local", kDataVersion, local);
        store::SetComponentVersion(L"remote", kDataVersion, remote);
        CComPtr<IobsConfiguration> configuration;
        EXPECT_EQ(obsGetConfiguration(L"remote", 0, &configuration), S_OK);
        return object->CheckConfigurationVersion(systemName, configuration);
    }
};

TEST_F(VersionCheckTest, ANewerRemoteVersionIsRefused) {
    struct Case {
        const wchar_t* systemName;
        ULONG local;
        ULONG remote;
        HRESULT result;
    };
    const Case cases[] = {
        {nullptr, 5, 9, S_OK},
        {L"remote", 7, 7, S_OK},
        {L"remote", 7, 6, S_OK},
        {L"remote", 7, 8, static_cast<HRESULT>(0x80040417)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Check(c.systemName, c.local, c.remote), c.result) << c.local << " " << c.remote;
}

TEST_F(VersionCheckTest, AnUnreadableRemoteVersionIsReported) {
    store::Fault fault;
    fault.method = "IobsConfigurationEx::GetComponentVersion";
    fault.system = L"remote";
    fault.result = E_ACCESSDENIED;
    store::InjectFault(fault);
    // The versions are equal, so only the failed read can explain the result.
    EXPECT_EQ(Check(L"remote", 7, 7), static_cast<HRESULT>(0x80040415));
    EXPECT_EQ(object->CheckConfigurationVersion(L"remote", nullptr), static_cast<HRESULT>(0x80040415))
        << "no configuration to read";
}

TEST_F(VersionCheckTest, AnUnreadableLocalVersionCountsAsZero) {
    store::Fault fault;
    fault.method = "IobsConfigurationEx::GetComponentVersion";
    fault.system = L"local";
    fault.result = E_ACCESSDENIED;
    store::InjectFault(fault);
    // Local 7 would accept remote 1; with the read failing, local counts as 0, and 0 < 1 refuses
    // it.
    EXPECT_EQ(Check(L"remote", 7, 1), static_cast<HRESULT>(0x80040417));
    EXPECT_EQ(store::ConfigurationReferences(L"local"), 0) << "the local configuration is released";
}

} // namespace
