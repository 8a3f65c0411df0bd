// Item-info rows: the filters, and what a creation leaves behind when it succeeds or fails.
#include "framework/item_info.h"
#include "framework/testing/item_fixture.h"
#include "utility/guid_text.h"

using namespace item_fixture;

namespace {

// Every row built here runs the whole chain of Create, Filter, Attach and Initialize on a test
// item; only the provider row further down hands out an existing object instead.
typedef CobpItemUIInfoT<CTestItem, CobProvider> CTestRow;

// Each test starts with one committed stored object named "Stored" and a record that carries its
// id, so a binding row can fetch it through the site. The items in `created` are raw pointers,
// each owning the one reference Create handed out.
class ItemInfoTest : public ItemFixture {
protected:
    void SetUp() override {
        ItemFixture::SetUp();
        store::Builder builder;
        object = builder.Add(StoreClass::SettingsContainer, {{StoreAttribute::Name, "Stored"}});
        ASSERT_EQ(builder.Commit(), S_OK);
        record.guidObject = object;
        record.guidType = kStoredObjectRecordType;
        // The site hands out the stored objects of the local configuration.
        site.storedObject = [this](const GUID& id, IobsObject** out) {
            return configuration->GetObject(id, out);
        };
    }
    // Each item is unregistered while it is still referenced. The queried pointer goes before the
    // creation's reference, and all of it happens before the base fixture is taken down.
    void TearDown() override {
        for (IUnknown* item : created) {
            CComQIPtr<IobItemUI3> ui(item);
            ui->Unregister();
            ui.Release();
            item->Release();
        }
        ItemFixture::TearDown();
    }
    // Passing a null provider works because rows without a member filter never touch it, and
    // Attach gets host and provider from CobProvider's static accessors. A refused or failed
    // creation leaves `out` null, so nothing is recorded for TearDown.
    HRESULT Create(CobpBindableItemInfo<CobProvider>& row, IUnknown* parent = nullptr) {
        IUnknown* out = nullptr;
        HRESULT hr = row.Create(&record, parent, nullptr, &out, nullptr);
        if (out)
            created.push_back(out);
        return hr;
    }

    GUID object{};
    CBVIM record;
    std::vector<IUnknown*> created;
};

TEST_F(ItemInfoTest, TheFilterAppliesTheMachineRuleAndTheOwner) {
    struct Case {
        const wchar_t* rowMachine;
        DWORD rule;
        const wchar_t* recordMachine;
        bool ownerMatches;
        bool accepted;
    };
    // The name comparison is case-sensitive: a row for "host" with rule 1 refuses "Host", as they
    // count as unequal. An empty record name counts as none, so the unnamed row with rule 1
    // accepts L"" just like null. Under rule 2 a record without a name also differs from "host"
    // and is accepted. The last case passes the machine test and fails on the owner alone.
    const Case cases[] = {
        {nullptr, 0, L"host", true, true},   {nullptr, 1, nullptr, true, true},
        {nullptr, 1, L"host", true, false},  {nullptr, 1, L"", true, true},
        {L"host", 1, L"host", true, true},   {L"host", 1, L"Host", true, false},
        {L"host", 1, nullptr, true, false},  {L"host", 2, L"host", true, false},
        {L"host", 2, L"other", true, true},  {L"host", 2, nullptr, true, true},
        {nullptr, 0, nullptr, false, false},
    };
    for (const Case& c : cases) {
        CTestRow row(1, GUID_NULL,
                     c.ownerMatches ? GUID_NULL : GuidFromText("{0AF1E969-324F-404C-B5A7-ACD4DE2BFC9D}"),
                     c.rowMachine, nullptr);
        row.m_machineRule = c.rule;
        CBVIM probe;
        probe.bstrMachine = c.recordMachine ? SysAllocString(c.recordMachine) : nullptr;
        EXPECT_EQ(row.Filter(&probe, nullptr, nullptr), c.accepted)
            << (c.rowMachine ? "row named" : "row unnamed") << " rule " << c.rule;
    }
}

TEST_F(ItemInfoTest, TheMemberFilterIsAskedOnTheProvider) {
    CTestRow row(1, GUID_NULL, GUID_NULL, nullptr, &CobProvider::IsRemoteTarget);
    EXPECT_FALSE(row.Filter(&record, nullptr, provider)) << "a local record";
    // The row has no machine name and rule 0, so the new name cannot affect the machine test; a
    // changed answer comes from the member filter.
    record.bstrMachine = SysAllocString(L"127.0.0.1::RT::");
    EXPECT_TRUE(row.Filter(&record, nullptr, provider));
}

TEST_F(ItemInfoTest, CanCreateServesOnlyFurtherItems) {
    CTestRow primary(1, GUID_NULL, GUID_NULL, nullptr, nullptr);
    // 0x100 cut to a byte is 0, which makes this a further row, while 1 stays 1 and is refused
    // before any filter runs.
    CTestRow further(0x100, GUID_NULL, GUID_NULL, nullptr, nullptr);
    EXPECT_FALSE(primary.CanCreate(&record, nullptr, nullptr));
    EXPECT_TRUE(further.CanCreate(&record, nullptr, nullptr)) << "only the low byte of the flag counts";
    CTestRow needsCommand(0, IID_IobCommand, GUID_NULL, nullptr, nullptr);
    testing_support::RecordingHost plainParent;
    EXPECT_FALSE(needsCommand.CanCreate(&record, nullptr, nullptr)) << "no parent";
    EXPECT_FALSE(needsCommand.CanCreate(&record, &plainParent, nullptr)) << "the parent lacks the interface";
    // The count is back at 1 because the interface query must not leave a reference on the parent.
    EXPECT_EQ(plainParent.references, 1);
    // An item class inherits IUnknown along several paths, so the cast picks one; a direct
    // conversion would be ambiguous.
    EXPECT_TRUE(needsCommand.CanCreate(&record, static_cast<IobItemUI3*>(NewItem()), nullptr));
}

TEST_F(ItemInfoTest, ARefusedRecordLeavesTheOutputUntouched) {
    CTestRow row(1, GUID_NULL, GUID_NULL, nullptr, nullptr);
    row.m_machineRule = obMachineMustEqual;
    record.bstrMachine = SysAllocString(L"host");
    // The value 1 is a marker that is only compared, never dereferenced. The fixture's Create
    // starts from null and could not tell an untouched output from a cleared one.
    IUnknown* out = reinterpret_cast<IUnknown*>(1);
    EXPECT_EQ(row.Create(&record, nullptr, nullptr, &out, nullptr), S_FALSE);
    EXPECT_EQ(out, reinterpret_cast<IUnknown*>(1));
}

TEST_F(ItemInfoTest, AnItemWithoutParentEntersBothMaps) {
    CTestRow row(1, GUID_NULL, GUID_NULL, nullptr, nullptr);
    row.m_bindStoredObject = true;
    ASSERT_EQ(Create(row), S_OK);
    CComQIPtr<IobItemUI3> item(created.back());
    EXPECT_EQ(obLiveItems[record], static_cast<IobItemUI*>(item.p));
    EXPECT_EQ(obTopLevelItems[record], static_cast<IobItemUI*>(item.p));
    BSTR name = nullptr;
    ASSERT_EQ(item->GetName(&name), S_OK) << "the item is bound to its stored object";
    EXPECT_EQ(Name(name), L"Stored");
    SysFreeString(name);
}

TEST_F(ItemInfoTest, AnItemWithParentEntersOnlyTheLiveItems) {
    CTestRow row(0, GUID_NULL, GUID_NULL, nullptr, nullptr);
    CTestItem* parent = NewItem();
    IobItemUI3* parentUI = parent;
    ASSERT_EQ(Create(row, parentUI), S_OK);
    CComQIPtr<IobItemUI3> item(created.back());
    EXPECT_EQ(obLiveItems.count(record), 1u);
    EXPECT_EQ(obTopLevelItems.count(record), 0u);
    // The downcast holds because the query for IobItemUI3 answers with the item contained in the
    // aggregatable object, not with a separate wrapper.
    EXPECT_EQ(static_cast<CTestItem*>(item.p)->OwnerItem(), static_cast<IobItemUI*>(parentUI));
    // AddRef answers the new count, so 2 means that only the test's own reference existed before;
    // the Release below restores it.
    EXPECT_EQ(parentUI->AddRef(), 2u) << "the owner is kept without a reference";
    parentUI->Release();
    IobsObject* bound = nullptr;
    EXPECT_EQ(item->GetBoundObject(&bound), E_FAIL) << "a row without binding leaves the item unbound";
}

// The first item stays referenced in `created` until TearDown, so the entries change hands while
// both items are alive.
TEST_F(ItemInfoTest, ASecondItemOfAnEqualRecordTakesOverTheEntries) {
    CTestRow row(1, GUID_NULL, GUID_NULL, nullptr, nullptr);
    ASSERT_EQ(Create(row), S_OK);
    ASSERT_EQ(Create(row), S_OK);
    CComQIPtr<IobItemUI3> second(created.back());
    EXPECT_EQ(obLiveItems.size(), 1u);
    EXPECT_EQ(obLiveItems[record], static_cast<IobItemUI*>(second.p));
    EXPECT_EQ(obTopLevelItems[record], static_cast<IobItemUI*>(second.p));
}

// Every failed creation releases the item before it returns and leaves no map entry.
TEST_F(ItemInfoTest, AFailedCreationLeavesNothingBehind) {
    struct Case {
        const char* what;
        bool bind;
        GUID objectId;
        HRESULT initializeResult;
    };
    // The first case fails while fetching the stored object, before Initialize is called. The
    // second skips the fetch and fails in Initialize. Both leave Attach ahead of the step that
    // enters the maps.
    const Case cases[] = {
        {"no stored object", true, GuidFromText("{11111111-2222-3333-4444-555555555555}"), S_OK},
        {"a failed initialisation", false, GUID_NULL, E_FAIL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        struct FailingItemRow : CTestRow {
            using CTestRow::CTestRow;
            HRESULT result = S_OK;
            // Create makes the item itself, so Attach is the one place where a result can be
            // planted between construction and Initialize.
            bool Attach(const BVIM* r, IUnknown* p, CTestItem* item) override {
                item->initializeResult = result;
                return CTestRow::Attach(r, p, item);
            }
        } row(1, GUID_NULL, GUID_NULL, nullptr, nullptr);
        row.m_bindStoredObject = c.bind;
        row.result = c.initializeResult;
        // The id set by the first case stays in the record for the second, which does not bind and
        // so never looks it up.
        if (c.objectId != GUID_NULL)
            record.guidObject = c.objectId;
        // ATL objects hold a module lock while they live, so an equal count afterwards shows that
        // the failed item was destroyed.
        LONG live = _Module.GetLockCount();
        IUnknown* out = reinterpret_cast<IUnknown*>(1);
        EXPECT_EQ(row.Create(&record, nullptr, nullptr, &out, nullptr), E_FAIL);
        EXPECT_EQ(out, nullptr);
        EXPECT_EQ(_Module.GetLockCount(), live);
        EXPECT_EQ(CTestItem::instances, 0);
        EXPECT_TRUE(obLiveItems.empty());
        EXPECT_TRUE(obTopLevelItems.empty());
    }
}

TEST_F(ItemInfoTest, TheProviderRowHandsOutTheProviderWhateverTheOuterObject) {
    CobpBindableProviderInfoT<CobProvider> row(1, GUID_NULL, GUID_NULL, nullptr, nullptr);
    testing_support::FakeComObject<IUnknown> outer;
    IUnknown* out = nullptr;
    // AddRef answers the count including its own reference; subtracting 1 gives the count before
    // the call, and the Release undoes the probe.
    ULONG before = provider->AddRef() - 1;
    provider->Release();
    ASSERT_EQ(row.Create(&record, nullptr, &outer, &out, provider), S_OK);
    EXPECT_EQ(out, provider->GetUnknown());
    EXPECT_EQ(provider->AddRef() - 1, before + 1);
    provider->Release();
    out->Release();
    EXPECT_EQ(outer.references, 1);
    // Without a member filter the null provider passes Filter, so the answer is E_FAIL and not
    // S_FALSE. `out` still holds the released pointer here, which shows that the row clears it.
    EXPECT_EQ(row.Create(&record, nullptr, nullptr, &out, nullptr), E_FAIL);
    EXPECT_EQ(out, nullptr);
}

} // namespace
