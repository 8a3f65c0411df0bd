/*
 * Checks CobProvider's default answers, its reference counting, the singleton and the item lookups
 * against a fake host and site. TestProvider overrides the virtual methods with answers that each
 * test sets through its fields, and records what BeginImport receives. The ProviderTest fixture
 * makes one provider per test and drops it afterwards, which also clears the singleton. Tests of
 * machine names and of the singleton's lifetime create their own providers instead. Live items are
 * put straight into the module-wide map, so the test that does this must empty it again.
 */
#include "framework/provider.h"
#include "utility/guid_text.h"

#include "framework/item.h"

#include "framework/live_items.h"
#include "framework/testing/fake_host.h"

#include <standin/com.h>
#include <standin/resources.h>
#include <standin/responder_testing.h>

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>

namespace {

using testing_support::FakeComObject;
using testing_support::RecordingHost;
using testing_support::RecordingSite;

constexpr GUID kTestProvider = GuidFromText("{11112222-3333-4444-5555-666677778888}");

// The fields are the script: a test sets them before calling an interface method, and the
// overrides turn them into lists, results or an exception.
class TestProvider : public CobProvider {
public:
    void GetItemTypes(std::vector<GUID>& types) override {
        types.insert(types.end(), itemTypes.begin(), itemTypes.end());
    }
    GUID GetProviderId(GUID& id) override { return id = kTestProvider; }
    HRESULT GetRequiredTypes(std::vector<GUID>& types, std::vector<BSTR>& texts) override {
        if (throwFromRequirements)
            throw std::runtime_error("requirements");
        types = requiredTypes;
        // Each text is a fresh allocation, so a string that GetRequirements fails to free shows up
        // in the count of live strings.
        for (size_t i = 0; i < requiredTexts; ++i)
            texts.push_back(SysAllocString(L"{70FF49DB-58AD-4728-BF1A-D4ABD5C7F8A8}"));
        return requirementsResult;
    }
    HRESULT STDMETHODCALLTYPE BeginImport(IobpcPackage* package, DWORD_PTR second, DWORD* value) override {
        beginImportPackage = package;
        beginImportSecond = second;
        *value = 77;
        return S_OK;
    }

    std::vector<GUID> itemTypes;
    std::vector<GUID> requiredTypes;
    size_t requiredTexts = 0;
    HRESULT requirementsResult = S_OK;
    bool throwFromRequirements = false;
    IobpcPackage* beginImportPackage = nullptr;
    // Starts at a value that is not 0, so a 0 found later must have come from a call.
    DWORD_PTR beginImportSecond = 99;
};

class ProviderTest : public ::testing::Test {
protected:
    void SetUp() override {
        CComObject<TestProvider>::CreateInstance(&provider);
        // CreateInstance leaves the count at 0, so the test takes its own reference here and
        // TearDown gives it back.
        provider->AddRef();
    }
    void TearDown() override {
        if (provider)
            provider->Release();
    }
    // TestProvider's GetItemTypes hides the one with two arguments; going through the interface
    // reaches it.
    IobProvider2* Interface() { return provider; }

    CComObject<TestProvider>* provider = nullptr;
    RecordingHost host;
    RecordingSite site;
};

TEST_F(ProviderTest, InitializeKeepsTheHostWithAReferenceAndTheSiteWithout) {
    EXPECT_EQ(Interface()->Initialize(nullptr, 0, &host, 0), E_POINTER);
    EXPECT_EQ(Interface()->Initialize(&site, 0, nullptr, 0), E_POINTER);
    // Neither refused call may have stored the host, even though the first one passed a valid one.
    EXPECT_EQ(CobProvider::GetHost(), nullptr);
    ASSERT_EQ(Interface()->Initialize(&site, 0, &host, 0), S_OK);
    EXPECT_EQ(CobProvider::GetHost(), &host);
    EXPECT_EQ(provider->GetSite(), &site);
    // The fake starts with one reference and m_host adds one, giving 2. The site is back at 1,
    // since Initialize keeps just the pointer.
    EXPECT_EQ(host.references, 2);
    EXPECT_EQ(site.references, 1);
    EXPECT_EQ(Interface()->Terminate(), S_OK);
    EXPECT_EQ(host.references, 1);
    EXPECT_EQ(CobProvider::GetHost(), nullptr);
    EXPECT_EQ(provider->GetSite(), &site) << "the site stays after Terminate";
}

TEST_F(ProviderTest, SecondHostObjectIsKeptOnce) {
    FakeComObject<IUnknown> first, second;
    Interface()->SetSecondHostObject(&first);
    Interface()->SetSecondHostObject(&second);
    EXPECT_EQ(obGetProviderSecondHostObject(), &first);
    // The first object has its own reference plus the provider's; the second was ignored and stays
    // at 1.
    EXPECT_EQ(first.references, 2);
    EXPECT_EQ(second.references, 1);
    Interface()->Terminate();
    EXPECT_EQ(first.references, 1);
    EXPECT_EQ(obGetProviderSecondHostObject(), nullptr);
}

TEST_F(ProviderTest, GetItemTypesWithNoTypesWritesNothing) {
    // Recognizable start values show that S_FALSE leaves both out parameters untouched. The
    // pointer is compared but not dereferenced.
    GUID* types = reinterpret_cast<GUID*>(0x1);
    ULONG count = 42;
    EXPECT_EQ(Interface()->GetItemTypes(&types, &count), S_FALSE);
    EXPECT_EQ(types, reinterpret_cast<GUID*>(0x1));
    EXPECT_EQ(count, 42u);

    // A duplicate and a null id are included, since the list must arrive unfiltered. Checking the
    // last element shows that the copy covers the full length.
    provider->itemTypes = {kTestProvider, GUID_NULL, kTestProvider};
    ASSERT_EQ(Interface()->GetItemTypes(&types, &count), S_OK);
    EXPECT_EQ(count, 3u);
    EXPECT_EQ(types[2], kTestProvider);
    CoTaskMemFree(types);
}

TEST_F(ProviderTest, ProviderInfoLeavesTheMiddleBytesAlone) {
    OBPROVIDERINFO info;
    // The fill pattern separates fields that were written from bytes that were skipped:
    // info.reserved must still hold 0xAB afterwards.
    std::memset(&info, 0xAB, sizeof info);
    ASSERT_EQ(Interface()->GetProviderInfo(&info), S_OK);
    EXPECT_EQ(info.dwVersion, 7u);
    EXPECT_EQ(info.dwReserved1, 0u);
    EXPECT_EQ(info.guidProvider, kTestProvider);
    EXPECT_EQ(info.dwReserved2, 0u);
    for (BYTE b : info.reserved)
        EXPECT_EQ(b, 0xAB);
    EXPECT_EQ(info.dwFlags1, 1u);
    EXPECT_EQ(info.dwFlags2, 1u);
    EXPECT_EQ(Interface()->GetProviderInfo(nullptr), E_POINTER);
}

TEST_F(ProviderTest, HostValueAndFixedAnswers) {
    DWORD value = 5;
    EXPECT_EQ(Interface()->SetHostValue(1234), S_OK);
    EXPECT_EQ(Interface()->GetHostValue(&value), S_OK);
    EXPECT_EQ(value, 1234u);
    EXPECT_EQ(Interface()->GetHostValue(nullptr), E_POINTER);
    EXPECT_EQ(Interface()->Reserved7(0, 0, 0), E_NOTIMPL);
    EXPECT_EQ(Interface()->Reserved8(0, 0, 0, 0, 0, 0), E_NOTIMPL);
    // The value is still 1234 from the call above, so reading 0 proves that Reserved9 wrote it.
    EXPECT_EQ(Interface()->Reserved9(0, &value), S_OK);
    EXPECT_EQ(value, 0u);
    DWORD a = 1, b = 1;
    EXPECT_EQ(Interface()->Reserved12(&a, nullptr, 0), E_POINTER);
    EXPECT_EQ(Interface()->Reserved12(&a, &b, 0), S_OK);
    EXPECT_EQ(a + b, 0u);
    IUnknown* item = nullptr;
    EXPECT_EQ(Interface()->CreateItem(nullptr, nullptr, &item), S_FALSE);
    EXPECT_EQ(Interface()->CreateItemEx(nullptr, nullptr, 0, nullptr, &item), S_FALSE);
    // The pointer's type selects the Reserved3 with three arguments; the expert interface has
    // another without any.
    IobObjectDeleter* deleter = provider;
    EXPECT_EQ(deleter->Reserved3(0, 0, 0), S_OK);
    EXPECT_EQ(deleter->Reserved4(0, 0, 0), S_FALSE);
}

TEST_F(ProviderTest, RequirementsAreHandedOverOnlyWhenConsistent) {
    struct Case {
        const char* what;
        size_t types, texts;
        HRESULT result;
        bool throws;
        HRESULT expected;
    };
    // Just the first case hands anything over. The others each break one condition: an empty list,
    // a result other than S_OK, two types against one text, and an exception.
    const Case cases[] = {
        {"two pairs", 2, 2, S_OK, false, S_OK},      {"nothing to report", 0, 0, S_OK, false, S_FALSE},
        {"not S_OK", 1, 1, S_FALSE, false, S_FALSE}, {"unequal lists", 2, 1, S_OK, false, E_FAIL},
        {"an exception", 1, 1, S_OK, true, E_FAIL},
    };
    for (const Case& c : cases) {
        // Taken before the call, so that each case is measured against its own starting count.
        long strings = standin::LiveBStrings();
        provider->requiredTypes.assign(c.types, kTestProvider);
        provider->requiredTexts = c.texts;
        provider->requirementsResult = c.result;
        provider->throwFromRequirements = c.throws;
        GUID* types = nullptr;
        BSTR* texts = nullptr;
        ULONG count = 0;
        EXPECT_EQ(provider->GetRequirements(&types, &texts, &count), c.expected) << c.what;
        if (c.expected == S_OK) {
            EXPECT_EQ(count, c.types);
            // On S_OK the caller owns the strings as well as both arrays, so the strings are freed
            // before the array that holds them.
            for (ULONG i = 0; i < count; ++i)
                SysFreeString(texts[i]);
            CoTaskMemFree(types);
            CoTaskMemFree(texts);
        }
        // Holds for every case: the strings were freed either by the loop above or by
        // GetRequirements itself.
        EXPECT_EQ(standin::LiveBStrings(), strings) << c.what << ": texts not handed over are freed";
    }
}

TEST_F(ProviderTest, ExpertAttachRefusesSystemNames) {
    IobpcExpert2* expert = provider;
    EXPECT_EQ(expert->AttachConfiguration(L"remote", 0), static_cast<HRESULT>(0x80040413));
    EXPECT_EQ(expert->AttachConfiguration2(L"remote", 0), static_cast<HRESULT>(0x80040413));
    // Without a name, the first version goes through Reserved5 and the second answers by itself;
    // both give S_OK.
    EXPECT_EQ(expert->AttachConfiguration(nullptr, 0), S_OK);
    EXPECT_EQ(expert->AttachConfiguration2(nullptr, 0), S_OK);
    EXPECT_EQ(expert->Reserved20(), S_OK);
    EXPECT_EQ(expert->Reserved23(), E_NOTIMPL);
}

TEST_F(ProviderTest, BeginImport2ForwardsWithANullSecondArgument) {
    IobpcExpert2* expert = provider;
    // A made-up address is enough, because the override stores the pointer without using it.
    auto* package = reinterpret_cast<IobpcPackage*>(0x1234);
    DWORD value = 0;
    EXPECT_EQ(expert->BeginImport2(package, 5, &value), S_OK);
    EXPECT_EQ(provider->beginImportPackage, package);
    // The 5 passed above must not arrive. The field started at 99, so 0 shows that BeginImport was
    // called with 0.
    EXPECT_EQ(provider->beginImportSecond, 0u);
    EXPECT_EQ(value, 77u);
}

TEST(ProviderTarget, IsRemoteTargetBySubstring) {
    struct Case {
        const wchar_t* machine;
        bool remote;
    };
    // The last case pins down the substring rule: text around the address still counts as local.
    // The one before it shows that the longer form turns the answer back to remote.
    const Case cases[] = {
        {nullptr, false},           {L"", false},           {L"host", true}, {L"127.0.0.1", false},
        {L"127.0.0.1::RT::", true}, {L"x127.0.0.1y", false}};
    CComObject<TestProvider>* provider = nullptr;
    CComObject<TestProvider>::CreateInstance(&provider);
    provider->AddRef();
    for (const Case& c : cases) {
        CBVIM record;
        record.bstrMachine = c.machine ? SysAllocString(c.machine) : nullptr;
        EXPECT_EQ(provider->IsRemoteTarget(&record, nullptr), c.remote)
            << (c.machine ? c.machine : L"(null)");
    }
    provider->Release();
}

TEST(ProviderSingleton, LastReleaseClearsOnlyItsOwnSingleton) {
    CComObject<TestProvider>* older = nullptr;
    CComObject<TestProvider>* newer = nullptr;
    CComObject<TestProvider>::CreateInstance(&older);
    older->AddRef();
    EXPECT_EQ(CobProvider::GetInstance(), older);
    // The second provider takes over the singleton while the first is still alive.
    CComObject<TestProvider>::CreateInstance(&newer);
    newer->AddRef();
    EXPECT_EQ(CobProvider::GetInstance(), newer);
    older->Release();
    EXPECT_EQ(CobProvider::GetInstance(), newer) << "releasing the older provider keeps the newer one";
    EXPECT_EQ(newer->Release(), 0u);
    EXPECT_EQ(CobProvider::GetInstance(), nullptr);
    // Each CComObject holds a module lock while it lives, so 0 shows that both providers were
    // destroyed.
    EXPECT_EQ(_Module.GetLockCount(), 0);
}

TEST_F(ProviderTest, FindItemByObjectIdLooksUpTheCompletedRecord) {
    Interface()->Initialize(&site, 0, &host, 0);
    // Stands in for the site's part of a lookup: it fills in the type that FindItemByObjectId
    // leaves unset.
    site.completeRecord = [](BVIM& record) {
        record.guidType = kTestProvider;
        return S_OK;
    };
    constexpr GUID object = GuidFromText("{0D195B04-376F-416B-82B3-58E4C8A5FC5F}");
    // The map has no entry yet, so the lookup finds nothing, but the site must have been asked
    // once.
    EXPECT_EQ(CobProvider::FindItemByObjectId(object), nullptr);
    EXPECT_EQ(site.completions, 1);

    CComPolyObject<CobItemUI>* poly = nullptr;
    // With no outer object, the poly object controls its own lifetime, and AddRef and Release on
    // m_contained count there.
    CComPolyObject<CobItemUI>::CreateInstance(nullptr, &poly);
    IobItemUI* item = static_cast<IobItemUI3*>(&poly->m_contained);
    // The map holds no references, so this one keeps the item alive until the end of the test.
    item->AddRef();
    CBVIM key;
    // The key carries the same two ids as the record after completion.
    key.guidObject = object;
    key.guidType = kTestProvider;
    obLiveItems[key] = item;
    CComPtr<IobItemUI> found = CobProvider::FindItemByObjectId(object);
    EXPECT_EQ(found, item);
    // The test's own reference, the one in found and this AddRef make 3. The Release below undoes
    // this AddRef.
    EXPECT_EQ(item->AddRef(), 3u) << "the lookup added a reference";
    item->Release();
    found.Release();
    EXPECT_EQ(CobProvider::FindItemByMoniker(&key), item);

    // The item is still in the map, so null here comes from the failed completion and not from a
    // missing entry.
    site.completeRecord = [](BVIM&) { return E_FAIL; };
    EXPECT_EQ(CobProvider::FindItemByMoniker(&key), nullptr)
        << "a record the site can't complete finds nothing";
    // The map outlives the test and holds plain pointers, so it is emptied before the item's last
    // reference goes.
    obLiveItems.clear();
    item->Release();
    Interface()->Terminate();
}

} // namespace

namespace {

TEST_F(ProviderTest, DefaultExportAndImportEachShowOneWarning) {
    standin::ScriptedResponder responder;
    // One answer is scripted for each of the two message boxes that the calls below raise.
    responder.MessageBoxAnswer(IDOK).MessageBoxAnswer(IDOK);
    IobpcExpert2* expert = provider;
    EXPECT_EQ(expert->Export(nullptr, 0, nullptr, 0, 0), S_OK);
    EXPECT_EQ(expert->Import(nullptr, 0, 0, 0, 0, 0), S_OK);
    auto prompts = standin::Prompts();
    ASSERT_EQ(prompts.size(), 2u);
    EXPECT_EQ(prompts[0].text, "Warning:  provider has not overridden CobProvider::Export() method.");
    EXPECT_EQ(prompts[1].text, "Warning:  provider has not overridden CobProvider::Import() method.");
    for (const standin::Prompt& prompt : prompts) {
        EXPECT_EQ(prompt.owner, nullptr);
        EXPECT_EQ(prompt.style, static_cast<UINT>(MB_OK));
    }
}

TEST_F(ProviderTest, DefaultExpertRecordShowsTheQuestionIcon) {
    OBEXPERTINFO info;
    // The fill shows that GetExpertInfo clears the whole record: the reserved fields must read 0
    // below, not 0xCD.
    std::memset(&info, 0xCD, sizeof info);
    ASSERT_EQ(provider->GetExpertInfo(&info), S_OK);
    EXPECT_EQ(info.cbSize, 56u);
    EXPECT_STREQ(info.bstrName, L"Unimplemented import/export expert");
    standin::IconDescription icon;
    ASSERT_TRUE(standin::DescribeIcon(info.hIcon, icon));
    // The id of IDI_QUESTION.
    EXPECT_EQ(icon.id, 32514u);
    EXPECT_EQ(icon.width, GetSystemMetrics(SM_CXSMICON));
    EXPECT_FALSE(icon.shared);
    EXPECT_EQ(info.clsidExpert, GuidFromText("{5ACC6327-A747-4670-B98B-46D6EC31DED7}"));
    EXPECT_EQ(info.guidProvider, kTestProvider);
    EXPECT_EQ(info.dwCapabilities, 1u);
    EXPECT_EQ(info.dwReserved1 + info.dwReserved2, 0u);
    // The name and the icon were made for this call and belong to the caller, so the test frees
    // both.
    SysFreeString(info.bstrName);
    DestroyIcon(info.hIcon);
}

} // namespace
