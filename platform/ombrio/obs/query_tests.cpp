// Queries by class (with derived classes) and terms, and their enumerators.
#include "testing/store_test.h"

#include <filesystem>
#include <functional>
#include <unistd.h>

using namespace store_test;

namespace {

// Adds one helper to the store fixture: it runs a query on `local` and gathers the ids in the
// order they are handed out, so the tests below check order as well as membership.
class QueryTest : public StoreTest {
protected:
    // An empty `terms` leaves the query with its class alone. The checks are EXPECT, not ASSERT,
    // because ASSERT returns without a value and so cannot stand in a function that returns one.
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
        // With one id asked for at a time, S_FALSE can only mean that none was fetched, so the
        // loop drops no partly filled batch.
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
    // An object outside the queried classes: it must turn up in none of the three lists below.
    builder.Add(kBindableController);
    ASSERT_EQ(builder.Commit(), S_OK);
    EXPECT_EQ(Select(kMotionController), (std::vector<GUID>{a, b, c}));
    EXPECT_EQ(Select(kQ62xController), (std::vector<GUID>{b}));
    EXPECT_EQ(Select(kExportableSettings), (std::vector<GUID>{set}));

    // From here on nothing is committed, yet a query must see it: the new d comes last and the
    // removed a is gone, giving b, c, d. The revert then drops d and puts a back in front, not at
    // the end.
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
    // The value is given here as text in braces, while the query below asks for it as a GUID; the
    // two forms must meet.
    GUID tagged = builder.Add(kMotionController, {{0xE0C1001A, "{178A75BF-C7BA-488A-965D-D03F883E79B1}"}});
    builder.Add(kMotionController);
    ASSERT_EQ(builder.Commit(), S_OK);
    EXPECT_EQ(Select(kMotionController, [](IobsQuery* q) { q->AddStringTerm(kName, L"Rig"); }),
              (std::vector<GUID>{one, two}));
    // Each term alone would find two objects: the name finds one and two, the board id finds two
    // and the one named Other. Only two meets both.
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
    // A term whose type does not fit the attribute is refused when it is added, rather than
    // accepted and then matching nothing.
    EXPECT_EQ(query->AddU32Term(kName, 1), store::kTypeMismatch);
}

// A query on a name answers from an index of names that the first such query makes: after every kind
// of change it must answer what a look at every object of the class answers.
TEST_F(QueryTest, ANameTermFindsWhatTheObjectsHoldAfterEveryKindOfChange) {
    store::Builder builder;
    const GUID rig = builder.Add(kMotionController, {{kName, "Rig"}}, false);
    const GUID q62x = builder.Add(kQ62xController, {{kName, "Rig"}}, false);
    const GUID other = builder.Add(kQ62xController, {{kName, "Other"}}, false);
    ASSERT_EQ(builder.Commit(), S_OK);
    auto named = [&](const GUID& cls, const std::wstring& name) {
        return Select(cls, [&](IobsQuery* q) { q->AddStringTerm(kName, name.c_str()); });
    };
    // The answer to compare with: it lists the class without terms and reads the name from each
    // object, so it does not depend on the name term. It keeps creation order, which makes the
    // comparison cover order too.
    auto bearing = [&](const GUID& cls, const std::wstring& name) {
        std::vector<GUID> found;
        for (const GUID& id : Select(cls))
            if (Text(Object(id), kName) == name)
                found.push_back(id);
        return found;
    };
    // Asked before the first change, so that the index exists already and each step has to keep it
    // right. Without this, the first step would be judged by an index made after it.
    EXPECT_EQ(named(kMotionController, L"Rig"), (std::vector<GUID>{rig, q62x}));

    auto rename = [&](const GUID& id, const wchar_t* name) {
        ASSERT_EQ(Object(id)->SetString(kName, name), S_OK);
    };
    // The process id keeps runs at the same time out of each other's folder.
    const std::string folder =
        std::filesystem::temp_directory_path() / ("obs-names-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::string file = standin::ToWindowsPath(folder + "/saved.xml");
    store::AddSystem(L"RIG-5");
    CComPtr<IobsConfiguration> remote;
    ASSERT_EQ(obsGetConfiguration(L"RIG-5", 0, &remote), S_OK);
    // The steps run in this order on one configuration, and each starts from what the one before
    // left, so moving one changes what the later ones test. A failed ASSERT leaves only its own
    // step; the comparisons after it still run.
    const struct {
        const char* change;
        std::function<void()> make;
    } changes[] = {
        {"a rename", [&] { rename(rig, L"Renamed"); }},
        {"a rename back", [&] { rename(rig, L"Rig"); }},
        {"a new object named",
         [&] {
             CComPtr<IobsObject> made;
             ASSERT_EQ(local->CreateInstance(kQ62xController, 0, &made), S_OK);
             ASSERT_EQ(made->SetString(kName, L"Rig"), S_OK);
         }},
        {"renames taken back by a revert",
         [&] {
             // One object gains the name Rig and another loses it, so the revert has to undo both
             // directions. It also drops the object made in the step before, which was never
             // committed.
             rename(other, L"Rig");
             rename(q62x, L"Other");
             ASSERT_EQ(local->Revert(), S_OK);
         }},
        {"a committed rename",
         [&] {
             rename(other, L"Rig");
             ASSERT_EQ(local->Commit(0, nullptr), S_OK);
         }},
        {"a checkpointed rename taken back",
         [&] {
             // The object's own commit falls between two renames, so the revert meets more than
             // one earlier name. The test does not say which name must result, only that both
             // lookups agree on it.
             rename(q62x, L"Renamed");
             ASSERT_EQ(Object(q62x)->Commit(nullptr), S_OK);
             rename(q62x, L"Other");
             ASSERT_EQ(local->Revert(), S_OK);
         }},
        {"a removal taken back",
         [&] {
             ASSERT_EQ(local->RemoveObject(rig, nullptr), S_OK);
             ASSERT_EQ(local->Revert(), S_OK);
         }},
        {"a committed removal",
         [&] {
             // The id in `other` names nothing after this, so later steps must not rename it.
             ASSERT_EQ(local->RemoveObject(other, nullptr), S_OK);
             ASSERT_EQ(local->Commit(0, nullptr), S_OK);
         }},
        {"copies from another configuration",
         [&] {
             // Two objects are made in the other configuration but only the first is copied; the
             // one named Renamed must not show up in answers from `local`.
             store::Builder remoteBuilder(L"RIG-5");
             const GUID source = remoteBuilder.Add(kQ62xController, {{kName, "Rig"}}, false);
             remoteBuilder.Add(kQ62xController, {{kName, "Renamed"}}, false);
             ASSERT_EQ(remoteBuilder.Commit(), S_OK);
             std::vector<GUID> copied, created;
             ASSERT_EQ(store::CopyObjects(remote, {source}, false, {}, local, copied, created), S_OK);
         }},
        {"a file's objects imported",
         [&] {
             // The text is written from this same configuration, so the names it brings in are
             // ones already held here.
             std::string text;
             ASSERT_EQ(store::ObjectFileText(local, Select(kMotionController), text), S_OK);
             std::vector<GUID> created;
             ASSERT_EQ(store::ImportObjectText(local, text, L"names", created), S_OK);
         }},
        {"a configuration file loaded",
         [&] {
             // RIG-6 is tied to the file before it is filled, so that its commit writes the file.
             // `local` is then given that file, and its objects come in by loading, not by calls
             // that set a name.
             store::AddSystem(L"RIG-6");
             ASSERT_EQ(store::BackWithFile(L"RIG-6", file), S_OK);
             store::Builder saved(L"RIG-6");
             saved.Add(kQ62xController, {{kName, "Loaded"}}, false);
             saved.Add(kMotionController, {{kName, "Rig"}}, false);
             ASSERT_EQ(saved.Commit(), S_OK);
             ASSERT_EQ(store::BackWithFile(L"local", file), S_OK);
         }},
        {"the configuration emptied and filled anew",
         [&] {
             // Entries that outlived the emptying would still answer with ids from the step
             // before.
             store::EmptyConfiguration(L"local");
             store::Builder(L"local").Add(kQ62xController, {{kName, "Rig"}}, false);
         }},
    };
    for (const auto& [change, make] : changes) {
        make();
        // Names that no object bears at the time are asked for too, such as Loaded before the file
        // is loaded: there an entry left behind shows as an id too many.
        for (const GUID& cls : {kMotionController, kQ62xController})
            for (const wchar_t* name : {L"Rig", L"Other", L"Renamed", L"Loaded", L""})
                EXPECT_EQ(named(cls, name), bearing(cls, name))
                    << "after " << change << ", the name " << name;
    }
    std::filesystem::remove_all(folder);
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
    // Starts at a value that no answer here gives, so that the 2 below proves Next wrote it.
    ULONG fetched = 9;
    EXPECT_EQ(ids->Next(2, found, &fetched), S_OK);
    EXPECT_EQ(fetched, 2u);
    EXPECT_EQ(found[0], a);
    EXPECT_EQ(found[1], b);
    // Two asked for, one left: S_FALSE still comes with an id, so a caller must go by `fetched`
    // and not drop the batch on the result alone.
    EXPECT_EQ(ids->Next(2, found, &fetched), S_FALSE);
    EXPECT_EQ(fetched, 1u);
    EXPECT_EQ(found[0], c);
    EXPECT_EQ(ids->Next(2, found, &fetched), S_FALSE);
    EXPECT_EQ(fetched, 0u);

    // A class without objects gives a working enumerator that is at its end at once, not an error.
    CComPtr<IobsQuery> none;
    ASSERT_EQ(local->CreateObjectQuery(kMotionController, 1, 0, &none), S_OK);
    CComPtr<IobsEnumID> empty;
    ASSERT_EQ(local->EnumObjects(none, &empty), S_OK);
    EXPECT_EQ(empty->Next(1, found, &fetched), S_FALSE);
    EXPECT_EQ(fetched, 0u);
}

// An enumerator hands out the ids it listed; the object an id names is opened as the configuration
// holds it when it is opened, whatever was removed or taken back in between.
TEST_F(QueryTest, AnIdHandedOutOpensTheObjectAsItIsNow) {
    using Change = std::function<void(IobsConfiguration*, const std::vector<GUID>&)>;
    // The second object made is the one under test in each case, as it is the second id handed
    // out.
    const Change removeSecond = [](IobsConfiguration* configuration, const std::vector<GUID>& made) {
        configuration->RemoveObject(made[1], nullptr);
    };
    const struct {
        const char* name;
        // True makes the change after the ids are listed but before the first Next; false makes it
        // after the second.
        bool beforeItIsHandedOut;
        Change change;
        HRESULT opened;
    } cases[] = {
        {"nothing", false, [](IobsConfiguration*, const std::vector<GUID>&) {}, S_OK},
        {"it is removed", false, removeSecond, store::kNotFound},
        {"it is removed before it is handed out", true, removeSecond, store::kNotFound},
        {"it is removed and taken back", false,
         [&](IobsConfiguration* configuration, const std::vector<GUID>& made) {
             removeSecond(configuration, made);
             configuration->Revert();
         },
         S_OK},
        {"the others are removed", true,
         [](IobsConfiguration* configuration, const std::vector<GUID>& made) {
             // Leaves only the object under test. The removed first one must still be handed out
             // first, or the second id would not be the expected one.
             for (size_t i = 0; i < made.size(); ++i)
                 if (i != 1)
                     configuration->RemoveObject(made[i], nullptr);
         },
         S_OK},
    };
    int run = 0;
    for (const auto& each : cases) {
        // A system for each case, ENUM-1 to ENUM-5, so that one case's removals and commits do not
        // reach the next.
        const std::wstring system = L"ENUM-" + std::to_wstring(++run);
        store::AddSystem(system);
        CComPtr<IobsConfiguration> configuration;
        ASSERT_EQ(obsGetConfiguration(system.c_str(), 0, &configuration), S_OK);
        store::Builder builder(system);
        std::vector<GUID> made;
        for (int i = 0; i < 40; ++i) // more than the enumerator looks ahead
            made.push_back(builder.Add(kSettingsContainer));
        ASSERT_EQ(builder.Commit(), S_OK);
        CComPtr<IobsQuery> query;
        ASSERT_EQ(configuration->CreateObjectQuery(kSettingsContainer, 1, 0, &query), S_OK);
        CComPtr<IobsEnumID> ids;
        ASSERT_EQ(configuration->EnumObjects(query, &ids), S_OK);
        if (each.beforeItIsHandedOut)
            each.change(configuration, made);
        GUID handed[2];
        ASSERT_EQ(ids->Next(1, &handed[0], nullptr), S_OK);
        ASSERT_EQ(ids->Next(1, &handed[1], nullptr), S_OK);
        // Holds even where the object was removed beforehand: the enumerator does not skip ids it
        // has already listed.
        EXPECT_EQ(handed[1], made[1]) << each.name;
        if (!each.beforeItIsHandedOut)
            each.change(configuration, made);

        CComPtr<IobsObject> object;
        EXPECT_EQ(configuration->GetObject(handed[1], &object), each.opened) << each.name;
        // Null in the cases that expect kNotFound. Otherwise a write has to reach the store, which
        // shows that the object opened is the live one and not a leftover from before the change.
        if (object) {
            EXPECT_EQ(object->SetI32(0x5AC00009, 1), S_OK);
            ASSERT_EQ(configuration->Commit(0, nullptr), S_OK);
            EXPECT_EQ(store::DurableValue(system, made[1], 0x5AC00009), "1") << each.name;
        }
        // Opens the other 38 ids as well, some of them removed. The results go unchecked; the walk
        // only has to reach its end.
        GUID rest;
        while (ids->Next(1, &rest, nullptr) == S_OK) {
            CComPtr<IobsObject> other;
            configuration->GetObject(rest, &other);
        }
    }
}

TEST_F(QueryTest, AQueryServesOnlyItsOwnConfiguration) {
    store::AddSystem(L"RIG-3");
    CComPtr<IobsConfiguration> remote;
    ASSERT_EQ(obsGetConfiguration(L"RIG-3", 0, &remote), S_OK);
    CComPtr<IobsQuery> query;
    ASSERT_EQ(remote->CreateObjectQuery(kMotionController, 1, 0, &query), S_OK);
    CComPtr<IobsEnumID> ids;
    // A query is bound to the configuration that created it. Refusing it must also leave the out
    // pointer null.
    EXPECT_EQ(local->EnumObjects(query, &ids), E_INVALIDARG);
    EXPECT_EQ(ids, nullptr);
}

} // namespace
