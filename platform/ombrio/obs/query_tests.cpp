// Queries by class (with derived classes) and terms, and their enumerators.
#include "testing/store_test.h"

#include <functional>

using namespace store_test;

namespace {

class QueryTest : public StoreTest {
protected:
    std::vector<GUID> Select(const GUID& cls, const std::function<void(IobsQuery*)>& terms = {}) {
        CComPtr<IobsQuery> query;
        EXPECT_EQ(local->CreateObjectQuery(cls, 1, 0, &query), S_OK);
        if (terms)
            terms(query);
        CComPtr<IobsEnumID> ids;
        EXPECT_EQ(local->EnumObjects(query, &ids), S_OK);
        std::vector<GUID> found;
        GUID id;
        ULONG fetched = 0;
        while (ids->Next(1, &id, &fetched) == S_OK)
            found.push_back(id);
        return found;
    }
};

TEST_F(QueryTest, AClassFindsItsDerivedClassesInCreationOrderIncludingPendingState) {
    store::Builder builder;
    GUID a = builder.Add(kMotionController);
    GUID b = builder.Add(kQ62xController);
    GUID c = builder.Add(kMotionController);
    GUID set = builder.Add(kQ62xSettings);
    builder.Add(kBindableController);
    ASSERT_EQ(builder.Commit(), S_OK);
    EXPECT_EQ(Select(kMotionController), (std::vector<GUID>{a, b, c}));
    EXPECT_EQ(Select(kQ62xController), (std::vector<GUID>{b}));
    EXPECT_EQ(Select(kExportableSettings), (std::vector<GUID>{set}));

    CComPtr<IobsObject> pending;
    ASSERT_EQ(local->CreateInstance(kQ62xController, 1, &pending), S_OK);
    GUID d;
    pending->GetID(&d);
    ASSERT_EQ(local->RemoveObject(a, nullptr), S_OK);
    EXPECT_EQ(Select(kMotionController), (std::vector<GUID>{b, c, d}));
    ASSERT_EQ(local->Revert(), S_OK);
    EXPECT_EQ(Select(kMotionController), (std::vector<GUID>{a, b, c})) << "a revert keeps the order";
}

TEST_F(QueryTest, TermsAreAllMet) {
    store::Builder builder;
    GUID one = builder.Add(kMotionController, {{kName, "Rig"}, {kBoardId, "1"}});
    GUID two = builder.Add(kMotionController, {{kName, "Rig"}, {kBoardId, "2"}});
    builder.Add(kMotionController, {{kName, "Other"}, {kBoardId, "2"}});
    GUID tagged = builder.Add(kMotionController, {{0xE0C1001A, "{178A75BF-C7BA-488A-965D-D03F883E79B1}"}});
    builder.Add(kMotionController);
    ASSERT_EQ(builder.Commit(), S_OK);
    EXPECT_EQ(Select(kMotionController, [](IobsQuery* q) { q->AddStringTerm(kName, L"Rig"); }),
              (std::vector<GUID>{one, two}));
    EXPECT_EQ(Select(kMotionController,
                     [](IobsQuery* q) {
                         q->AddStringTerm(kName, L"Rig");
                         q->AddU32Term(kBoardId, 2);
                     }),
              (std::vector<GUID>{two}));
    EXPECT_EQ(Select(kMotionController, [](IobsQuery* q) { q->AddGuidTerm(0xE0C1001A, kQ62xSettings); }),
              (std::vector<GUID>{tagged}));
    EXPECT_EQ(Select(kMotionController, [](IobsQuery* q) { q->AddStringTerm(kName, L"rig"); }),
              std::vector<GUID>{})
        << "terms compare exactly";
    CComPtr<IobsQuery> query;
    ASSERT_EQ(local->CreateObjectQuery(kMotionController, 1, 0, &query), S_OK);
    EXPECT_EQ(query->AddU32Term(kName, 1), store::kTypeMismatch);
}

TEST_F(QueryTest, NextAnswersFalseWithFewerIdsAtTheEnd) {
    store::Builder builder;
    GUID a = builder.Add(kSettingsContainer);
    GUID b = builder.Add(kSettingsContainer);
    GUID c = builder.Add(kSettingsContainer);
    builder.Commit();
    CComPtr<IobsQuery> query;
    ASSERT_EQ(local->CreateObjectQuery(kSettingsContainer, 1, 0, &query), S_OK);
    CComPtr<IobsEnumID> ids;
    ASSERT_EQ(local->EnumObjects(query, &ids), S_OK);
    GUID found[2];
    ULONG fetched = 9;
    EXPECT_EQ(ids->Next(2, found, &fetched), S_OK);
    EXPECT_EQ(fetched, 2u);
    EXPECT_EQ(found[0], a);
    EXPECT_EQ(found[1], b);
    EXPECT_EQ(ids->Next(2, found, &fetched), S_FALSE);
    EXPECT_EQ(fetched, 1u);
    EXPECT_EQ(found[0], c);
    EXPECT_EQ(ids->Next(2, found, &fetched), S_FALSE);
    EXPECT_EQ(fetched, 0u);

    CComPtr<IobsQuery> none;
    ASSERT_EQ(local->CreateObjectQuery(kMotionController, 1, 0, &none), S_OK);
    CComPtr<IobsEnumID> empty;
    ASSERT_EQ(local->EnumObjects(none, &empty), S_OK);
    EXPECT_EQ(empty->Next(1, found, &fetched), S_FALSE);
    EXPECT_EQ(fetched, 0u);
}

TEST_F(QueryTest, AQueryServesOnlyItsOwnConfiguration) {
    store::AddSystem(L"RIG-3");
    CComPtr<IobsConfiguration> remote;
    ASSERT_EQ(obsGetConfiguration(L"RIG-3", 0, &remote), S_OK);
    CComPtr<IobsQuery> query;
    ASSERT_EQ(remote->CreateObjectQuery(kMotionController, 1, 0, &query), S_OK);
    CComPtr<IobsEnumID> ids;
    EXPECT_EQ(local->EnumObjects(query, &ids), E_INVALIDARG);
    EXPECT_EQ(ids, nullptr);
}

} // namespace
