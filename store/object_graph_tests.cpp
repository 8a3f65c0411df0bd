// Unlinking, collecting and removing trees of stored objects.
#include "store/object_graph.h"

#include "store/store_ids.h"
#include "store/testing/store_fixture.h"

using namespace store_fixture;

namespace {

// Five containers in a tree of two levels, committed before each test, so that a Revert brings the
// whole tree back.
class GraphTest : public StoreFixture {
protected:
    // root contains a and b; a contains a1 and a2.
    void SetUp() override {
        StoreFixture::SetUp();
        store::Builder builder;
        root = builder.Add(StoreClass::SettingsContainer);
        a = builder.Add(StoreClass::SettingsContainer);
        b = builder.Add(StoreClass::SettingsContainer);
        a1 = builder.Add(StoreClass::SettingsContainer);
        a2 = builder.Add(StoreClass::SettingsContainer);
        builder.Link(root, a).Link(root, b).Link(a, a1).Link(a, a2);
        ASSERT_EQ(builder.Commit(), S_OK);
    }
    // Lists the removed objects in the order of the calls. Refused removals are left out, so a
    // test sees how far the work got.
    std::vector<GUID> Removed() const {
        std::vector<GUID> removed;
        for (const store::Call& call : store::CallLog())
            if (call.method == "IobsConfiguration::RemoveObject" && call.result == S_OK)
                removed.push_back(call.object);
        return removed;
    }
    GUID root, a, b, a1, a2;
};

TEST_F(GraphTest, RemoveObjectTreeRemovesDepthFirstAndLeavesTheCommitToTheCaller) {
    store::StartCallLog();
    EXPECT_EQ(RemoveObjectTree(configuration, Object(root), FALSE), S_OK);
    // Each object goes after its members: a1 and a2 before a, then b, and root last.
    EXPECT_EQ(Removed(), (std::vector<GUID>{a1, a2, a, b, root}));
    for (GUID id : {root, a, b, a1, a2}) {
        // Exists looks at the current state and IsDurable at the committed one, so a removal
        // without a commit shows as gone in the first and present in the second.
        EXPECT_FALSE(store::Exists(L"local", id));
        EXPECT_TRUE(store::IsDurable(L"local", id)) << "the configuration is not committed";
    }
    configuration.Revert();
    EXPECT_TRUE(store::Exists(L"local", a1));
}

// With no members the loop does not run, and the owner above is left in place.
TEST_F(GraphTest, RemoveObjectTreeOfALeafRemovesOnlyIt) {
    store::StartCallLog();
    EXPECT_EQ(RemoveObjectTree(configuration, Object(b), TRUE), S_OK);
    EXPECT_EQ(Removed(), (std::vector<GUID>{b}));
    EXPECT_TRUE(store::Exists(L"local", root));
}

TEST_F(GraphTest, AFailurePartWayIsAnsweredOrRethrown) {
    // A count of 0 keeps the fault in force, so that it also meets the second attempt below.
    store::InjectFault(
        {.method = "IobsConfiguration::RemoveObject", .object = a, .count = 0, .result = E_ACCESSDENIED});
    store::StartCallLog();
    EXPECT_EQ(RemoveObjectTree(configuration, Object(root), FALSE), E_ACCESSDENIED);
    // The members of a are gone before a itself is refused. The failure then ends the loop over
    // root's members, so b is not reached.
    EXPECT_EQ(Removed(), (std::vector<GUID>{a1, a2})) << "what was removed stays removed until a revert";
    // Brings a1 and a2 back, so the second attempt works on the full tree again.
    configuration.Revert();
    try {
        RemoveObjectTree(configuration, Object(root), TRUE);
        FAIL() << "no exception";
    } catch (const CobsException& e) {
        // The exception passes through the recursion unchanged and still names the store operation
        // that failed.
        EXPECT_STREQ(e.what(), "IobsConfiguration::RemoveObject");
        EXPECT_EQ(e.GetHResult(), E_ACCESSDENIED);
    }
}

TEST_F(GraphTest, UnlinkRemovesBothDirectionsAndCommitsOnlyWhenAsked) {
    EXPECT_EQ(UnlinkObjectFromOwners(Object(root), Object(a), FALSE, FALSE), S_OK);
    std::vector<IobsObjectPtr> members;
    ASSERT_EQ(CollectReferenceArray(Object(root), StoreAttribute::Contains, &members, FALSE), S_OK);
    EXPECT_EQ(Ids(members), (std::vector<GUID>{b}));
    members.clear();
    ASSERT_EQ(CollectReferenceArray(Object(a), StoreAttribute::UsedBy, &members, FALSE), S_OK);
    EXPECT_TRUE(members.empty());
    // Without `commit` the lists change but the objects are not checkpointed, in contrast to the
    // next call.
    EXPECT_FALSE(store::IsCheckpointed(L"local", root));

    EXPECT_EQ(UnlinkObjectFromOwners(Object(a), Object(a1), TRUE, FALSE), S_OK);
    EXPECT_TRUE(store::IsCheckpointed(L"local", a));
    EXPECT_TRUE(store::IsCheckpointed(L"local", a1));

    // The fault names no result and answers E_FAIL. It stays in force for both calls, which differ
    // only in `rethrow`.
    store::InjectFault({.method = "IobsObject::RemoveFromReferenceArray", .object = b, .count = 0});
    EXPECT_EQ(UnlinkObjectFromOwners(Object(root), Object(b), TRUE, FALSE), E_FAIL);
    EXPECT_THROW(UnlinkObjectFromOwners(Object(root), Object(b), TRUE, TRUE), CobsException);
}

TEST_F(GraphTest, CollectReferenceArrayAppendsWithOwnReferences) {
    // The list starts with b to show that collecting appends and keeps what is there.
    std::vector<IobsObjectPtr> members{Object(b)};
    ASSERT_EQ(CollectReferenceArray(Object(a), StoreAttribute::Contains, &members, FALSE), S_OK);
    EXPECT_EQ(Ids(members), (std::vector<GUID>{b, a1, a2}));
    // One reference is held by the list's entry, and clearing the list gives it back.
    EXPECT_EQ(store::ObjectReferences(L"local", a1), 1);
    members.clear();
    EXPECT_EQ(store::ObjectReferences(L"local", a1), 0);
    // The call for the length succeeds and the fetch fails, so nothing has been appended yet.
    store::InjectFault({.method = "IobsObject::GetReferenceArray", .nth = 2});
    EXPECT_EQ(CollectReferenceArray(Object(a), StoreAttribute::Contains, &members, FALSE), E_FAIL);
    EXPECT_TRUE(members.empty());
}

TEST(CollectReferenceArray, AnswersOutOfMemoryWhenTheListCannotBeHeld) {
    ScriptedObject object;
    // Reports 2147483647 entries when asked for the length. At eight bytes a pointer that is just
    // under 16 GiB, and the test relies on calloc refusing it.
    object.getReferenceArray = [](ULONG, ULONG capacity, IobsObject**, ULONG* count) {
        if (capacity == 0)
            *count = 0x7FFFFFFF;
        return S_OK;
    };
    std::vector<IobsObjectPtr> members;
    // `rethrow` is set, yet the failure comes back as a result: it is returned directly and not
    // raised as a CobsException.
    EXPECT_EQ(CollectReferenceArray(IobsObjectPtr(&object), StoreAttribute::Contains, &members, TRUE),
              E_OUTOFMEMORY);
    EXPECT_EQ(object.references, 1);
}

// Short lists and long ones; a store that reports more fetched references than there was room for
// hands out no more than the room.
TEST(CollectReferenceArray, TakesTheFetchedReferencesUpToTheRoomGiven) {
    struct Case {
        ULONG listed;
        ULONG reported;
    };
    // 8 is the longest list held on the stack and 9 the shortest that is allocated. The last two
    // cases report more than the room, once for each kind of memory: 3 listed with 9 reported, and
    // 20 with 25.
    for (const Case c : {Case{1, 1}, Case{8, 8}, Case{9, 9}, Case{40, 40}, Case{3, 9}, Case{20, 25}}) {
        ScriptedObject owner, member;
        // Fills exactly the room given, adding a reference for each entry. With a room of 0 the
        // loop does nothing and the length is answered.
        owner.getReferenceArray = [&](ULONG, ULONG room, IobsObject** objects, ULONG* count) {
            for (ULONG i = 0; i < room; ++i) {
                member.AddRef();
                objects[i] = &member;
            }
            *count = room == 0 ? c.listed : c.reported;
            return S_OK;
        };
        std::vector<IobsObjectPtr> members;
        ASSERT_EQ(CollectReferenceArray(IobsObjectPtr(&owner), StoreAttribute::Contains, &members, TRUE),
                  S_OK);
        EXPECT_EQ(members.size(), c.listed) << c.listed << " reported " << c.reported;
        // The same member fills each place, so its count is its own 1 plus one for each entry: 41
        // for a list of 40.
        EXPECT_EQ(member.references, 1 + static_cast<LONG>(c.listed));
        members.clear();
    }
}

} // namespace
