// The item-type registry: its order, the walks of both creation requests, the local and remote rows,
// and the provider's item types and items.
#include "core/item_type_registry.h"
#include "utility/guid_text.h"

#include "core/item_types.h"
#include "core/motion_provider.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Named in key order, so A sorts before B and B before C whatever order a case adds them in.
constexpr GUID kTypeA = GuidFromText("{10000000-0000-0000-0000-000000000000}");
constexpr GUID kTypeB = GuidFromText("{20000000-0000-0000-0000-000000000000}");
constexpr GUID kTypeC = GuidFromText("{30000000-0000-0000-0000-000000000000}");

// A row that records the requests it gets and answers a scripted result.
class CScriptedRow : public CItemInfo {
public:
    CScriptedRow(std::vector<std::string>& log, std::string name, ULONG primary, HRESULT result)
        : CItemInfo(primary, GUID_NULL, GUID_NULL, nullptr, nullptr), m_log(log), m_name(std::move(name)),
          m_result(result) {}
    // Leaves the out pointer untouched; the cases judge only the returned result and the order of
    // names in the log.
    HRESULT Create(const BVIM*, IUnknown*, IUnknown*, IUnknown**, CAxivaneUIProvider*) override {
        m_log.push_back(m_name);
        return m_result;
    }
    // Willing only for a row that is not primary and not scripted to refuse. A row scripted with
    // E_FAIL is willing, so it takes up an index and fails only in Create.
    bool CanCreate(const BVIM*, IUnknown*, CAxivaneUIProvider*) override {
        return static_cast<BYTE>(m_primary) == 0 && m_result != S_FALSE;
    }

private:
    std::vector<std::string>& m_log;
    std::string m_name;
    HRESULT m_result;
};

class RegistryTest : public ::testing::Test {
protected:
    // The map takes the new row over and deletes it with the fixture.
    void Add(const GUID& type, const char* name, ULONG primary, HRESULT result) {
        map.emplace(type, new CScriptedRow(log, name, primary, result));
    }
    // Runs the request with a null provider, which the scripted rows never touch. `further` gives
    // the record's additional types in the order they are to be walked.
    HRESULT CreateUI(const GUID& type, std::vector<GUID> further = {}) {
        CBVIM record;
        record.guidType = type;
        record.pTypeGuids = further.data();
        record.cTypeGuids = static_cast<ULONG>(further.size());
        IUnknown* out = nullptr;
        HRESULT hr = DispatchCreateItemUI(&record, nullptr, &out, map, nullptr);
        // The array belongs to `further`, so the record drops its pointer before its own
        // destructor runs.
        record.pTypeGuids = nullptr;
        return hr;
    }
    // The same request through the indexed dispatch, with neither a parent nor an outer object.
    HRESULT CreateUIEx(const GUID& type, ULONG index, std::vector<GUID> further = {}) {
        CBVIM record;
        record.guidType = type;
        record.pTypeGuids = further.data();
        record.cTypeGuids = static_cast<ULONG>(further.size());
        IUnknown* out = nullptr;
        HRESULT hr = DispatchCreateItemUIEx(&record, nullptr, index, nullptr, &out, map, nullptr);
        record.pTypeGuids = nullptr;
        return hr;
    }

    CItemInfoMap map;
    std::vector<std::string> log;
};

TEST(GuidLessTest, OrdersAsTheUpperCaseText) {
    // Each neighbour pair is decided by one field. In the first, Data1 wins although all later
    // fields are larger on the other side; the pair 7F00 and 8000 would swap if the Data4 bytes
    // were compared as signed; the last pair differs in the final byte alone.
    const GUID ordered[] = {
        GuidFromText("{0000FFFF-FFFF-FFFF-FFFF-FFFFFFFFFFFF}"),
        GuidFromText("{00010000-0000-0000-0000-000000000000}"),
        GuidFromText("{00010000-0001-0000-0000-000000000000}"),
        GuidFromText("{00010000-0001-0001-0000-000000000000}"),
        GuidFromText("{00010000-0001-0001-7F00-000000000000}"),
        GuidFromText("{00010000-0001-0001-8000-000000000000}"),
        GuidFromText("{00010000-0001-0001-8000-0000000000FF}"),
    };
    GuidLess less;
    // Checks both directions, since an order that called both GUIDs less would pass the first
    // check alone.
    for (size_t i = 1; i < std::size(ordered); ++i) {
        EXPECT_TRUE(less(ordered[i - 1], ordered[i])) << i;
        EXPECT_FALSE(less(ordered[i], ordered[i - 1])) << i;
    }
    EXPECT_FALSE(less(ordered[0], ordered[0]));
}

// b1 refuses and the walk goes on; b2 is passed over because its primary flag is 0; b3 fails
// without ending the search; a1 succeeds and ends it, so c1 is not reached. Type A follows B here
// because the record lists it later, although its key sorts first.
TEST_F(RegistryTest, CreateItemUIWalksTheTypeThenTheFurtherTypesAndSkipsFurtherItemRows) {
    Add(kTypeB, "b1 refuses", 1, S_FALSE);
    Add(kTypeB, "b2 further", 0, S_OK);
    Add(kTypeB, "b3 fails", 1, E_FAIL);
    Add(kTypeA, "a1 creates", 1, S_OK);
    Add(kTypeC, "c1 never asked", 1, S_OK);
    EXPECT_EQ(CreateUI(kTypeB, {kTypeA, kTypeC}), S_OK);
    EXPECT_EQ(log, (std::vector<std::string>{"b1 refuses", "b3 fails", "a1 creates"}));
}

// The result is the last Create's answer, not the worst one: E_FAIL followed by S_FALSE gives
// S_FALSE. The earlier failure is visible only when no other row is called after it.
TEST_F(RegistryTest, CreateItemUIAnswersTheLastRowCalled) {
    Add(kTypeA, "a1 fails", 1, E_FAIL);
    Add(kTypeA, "a2 refuses", 1, S_FALSE);
    EXPECT_EQ(CreateUI(kTypeA), S_FALSE) << "a failing row followed by a refusing one";
    EXPECT_EQ(CreateUI(kTypeC), S_FALSE) << "no row";
    map.emplace(kTypeB, new CScriptedRow(log, "b1 fails", 1, E_FAIL));
    EXPECT_EQ(CreateUI(kTypeB), E_FAIL);
    // Emptied so that the next check sees only the request without a type; an empty log then shows
    // that no row passed IsWildcardMatch.
    log.clear();
    EXPECT_EQ(CreateUI(GUID_NULL), S_FALSE) << "no row serves a record without type";
    EXPECT_TRUE(log.empty());
}

// The willing rows in walking order are "any further" (0), a2 (1), a3 (2) and b1 (3); a1 is
// primary and takes no index. Index 1 reaches a2, which fails, and the walk moves on to a3, so two
// names are logged. Index 4 finds the rows used up and creates nothing.
TEST_F(RegistryTest, CreateItemUIExCountsOnlyRowsThatCanCreate) {
    Add(GUID_NULL, "any further", 0, S_OK);
    Add(kTypeA, "a1 primary", 1, S_OK);
    Add(kTypeA, "a2 further fails", 0, E_FAIL);
    Add(kTypeA, "a3 further", 0, S_OK);
    Add(kTypeB, "b1 further", 0, S_OK);
    struct Case {
        ULONG index;
        HRESULT result;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {0, S_OK, {"any further"}}, {1, S_OK, {"a2 further fails", "a3 further"}},
        {2, S_OK, {"a3 further"}},  {3, S_OK, {"b1 further"}},
        {4, S_FALSE, {}},
    };
    for (const Case& c : cases) {
        log.clear();
        EXPECT_EQ(CreateUIEx(kTypeA, c.index, {kTypeB}), c.result) << c.index;
        EXPECT_EQ(log, c.calls) << c.index;
    }
}

// b1 is added first but a1 sorts before it, so index 1 skips a1 and lands on b1.
TEST_F(RegistryTest, CreateItemUIExWithoutTypeWalksEveryRowInKeyOrder) {
    Add(kTypeB, "b1", 0, S_OK);
    Add(kTypeA, "a1", 0, S_OK);
    EXPECT_EQ(CreateUIEx(GUID_NULL, 1), S_OK);
    EXPECT_EQ(log, std::vector<std::string>{"b1"});
}

// Test item classes for tables of rows.
class CLocalOrRemoteItem : public CobItemUI {};
// A class of its own, so that a dynamic_cast on the created item can tell which kind of row made
// it.
class CAnyItem : public CobItemUI {};

// B stands before A on purpose of the order check: the map must sort the types itself. The table
// holds only spans, so these arrays have to outlive it.
const GUID kTypes[] = {kTypeB, kTypeA};
const GUID kOwned[] = {kTypeC};
constexpr GUID kOwner = GuidFromText("{445BED7A-A46D-419A-83AF-EB9A5F6E63ED}");
// Gives six rows: the first line makes a local and a remote row for each of its two types, the
// other two lines one row each. Both of the latter share type C, so their order in the map must
// follow the table.
const ItemTypeRows kTestTable[] = {
    {.types = kTypes,
     .makeRow = obItemUIRow<CLocalOrRemoteItem>,
     .primary = 1,
     .system = ItemSystem::LocalAndRemote},
    {.types = kOwned,
     .makeRow = obItemUIRow<CAnyItem>,
     .primary = 0,
     .system = ItemSystem::Any,
     .owner = kOwner},
    {.types = kOwned, .makeRow = obItemUIRow<CAnyItem>, .primary = 1, .system = ItemSystem::Remote},
};

TEST(RegistryTableTest, EachLineGivesItsRowsInOrder) {
    CItemInfoMap map;
    obBuildItemInfoMap(map, kTestTable);
    std::vector<GUID> types;
    for (const auto& row : map)
        types.push_back(row.first);
    EXPECT_EQ(types, (std::vector<GUID>{kTypeA, kTypeA, kTypeB, kTypeB, kTypeC, kTypeC}));
    // The dispatch asks the rows of a type in this order, so the local row gets its chance before
    // the remote one.
    auto [first, last] = map.equal_range(kTypeB);
    ASSERT_EQ(std::distance(first, last), 2);
    EXPECT_EQ(first->second->m_machineRule, DWORD(obMachineMustEqual)) << "the local row comes first";
    EXPECT_EQ(first->second->m_filter, nullptr);
    EXPECT_EQ(std::next(first)->second->m_machineRule, 0u);
    EXPECT_NE(std::next(first)->second->m_filter, nullptr) << "the remote row";
    // The first C row carries the owner and the primary flag 0 of the second table line, which
    // shows that the third line's row was placed behind it.
    auto owned = map.equal_range(kTypeC).first;
    EXPECT_EQ(owned->second->m_owner, kOwner);
    EXPECT_EQ(owned->second->m_primary, 0u);
}

class ProviderRegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        CComObject<CAxivaneUIProvider>::CreateInstance(&provider);
        // CreateInstance returns an object with a reference count of 0; this reference keeps the
        // provider alive until TearDown.
        provider->AddRef();
        obBuildItemInfoMap(map, kTestTable);
    }
    // Items are released before the provider that was passed to their creation, and the global
    // lists are emptied for the next case.
    void TearDown() override {
        for (IUnknown* item : created)
            item->Release();
        obLiveItems.clear();
        obTopLevelItems.clear();
        provider->Release();
    }
    // Which class the registry creates for a record of the type on the machine.
    std::string Created(const GUID& type, const wchar_t* machine, HRESULT* result = nullptr) {
        CBVIM record;
        record.guidType = type;
        record.bstrMachine = machine ? SysAllocString(machine) : nullptr;
        IUnknown* out = nullptr;
        HRESULT hr = DispatchCreateItemUI(&record, nullptr, &out, map, provider);
        if (result)
            *result = hr;
        if (!out)
            return "none";
        // Holds the reference that Create returned until the case or TearDown releases it.
        created.push_back(out);
        CComQIPtr<IobItemUI3> item(out);
        // The pointer is an IobItemUI3, so it is first cast to the common item class, from which
        // dynamic_cast can look for the concrete one.
        CobItemUI* part = static_cast<CobItemUI*>(item.p);
        return dynamic_cast<CLocalOrRemoteItem*>(part) ? "local or remote" : "any";
    }

    CComObject<CAxivaneUIProvider>* provider = nullptr;
    CItemInfoMap map;
    std::vector<IUnknown*> created;
};

TEST_F(ProviderRegistryTest, LocalAndRemoteRowsServeTheirSystems) {
    struct Case {
        const wchar_t* machine;
        HRESULT result;
        size_t liveItems;
    };
    const Case cases[] = {
        {nullptr, S_OK, 1},         {L"", S_OK, 1},
        {L"host", S_OK, 1},         {L"127.0.0.1::RT::", S_OK, 1},
        {L"127.0.0.1", S_FALSE, 0}, {L"x127.0.0.1y", S_FALSE, 0},
    };
    for (const Case& c : cases) {
        // A preset that no case expects, so a result that was not written would fail the check.
        HRESULT hr = E_UNEXPECTED;
        Created(kTypeA, c.machine, &hr);
        EXPECT_EQ(hr, c.result);
        EXPECT_EQ(obLiveItems.size(), c.liveItems);
        // Cleared in every round, so that the live count belongs to one machine name alone and
        // TearDown finds nothing left to release.
        for (IUnknown* item : created)
            item->Release();
        created.clear();
        obLiveItems.clear();
        obTopLevelItems.clear();
    }
}

} // namespace
