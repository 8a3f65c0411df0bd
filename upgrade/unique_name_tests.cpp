// The unique name check: a taken name gets the next number until no other object of the class bears it.
#include "upgrade/unique_name.h"

#include "upgrade/testing/upgrade_fixture.h"

#include <pthread.h>

using namespace upgrade_fixture;

namespace {

TEST(NumberedName, ANumberAfterASpaceIsReplacedAnyOtherNameGetsOne) {
    struct Case {
        const wchar_t* name;
        int counter;
        const wchar_t* numbered;
    };
    for (const Case& c : {Case{L"Test Rig", 1, L"Test Rig 1"}, Case{L"Test Rig 1", 2, L"Test Rig 2"},
                          Case{L"Test Rig 3", 1, L"Test Rig 1"}, Case{L"Set7", 1, L"Set7 1"},
                          Case{L"12", 1, L"1"}, Case{L"", 1, L"1"}, Case{L"Axis ", 1, L"Axis 1"},
                          Case{L"A 9", 10, L"A 10"}, Case{L"A-3", 1, L"A-3 1"}})
        EXPECT_EQ(NumberedName(c.name, c.counter), c.numbered) << c.name;
}

class UniqueNameTest : public UpgradeFixture {
protected:
    void SetUp() override {
        UpgradeFixture::SetUp();
        builder.emplace(); // once the store reads the staged dictionary
    }
    GUID Add(const GUID& cls, const std::string& name) {
        return builder->Add(cls, {{StoreAttribute::Name, name}}, false);
    }
    int Check(const GUID& id) {
        EXPECT_EQ(builder->Commit(), S_OK);
        IobsObjectPtr object = Object(id);
        return EnsureUniqueName(object);
    }
    std::string Name(const GUID& id) const { return Value(id, StoreAttribute::Name); }
    // Five sets named "Default" and one named "Default 2", committed.
    std::vector<GUID> AddFiveDefaultsBesideDefault2() {
        std::vector<GUID> sets;
        for (int i = 0; i < 5; ++i)
            sets.push_back(Add(StoreClass::Q62xLogicalDevice, "Default"));
        Add(StoreClass::Q62xLogicalDevice, "Default 2");
        EXPECT_EQ(builder->Commit(), S_OK);
        return sets;
    }

    std::optional<store::Builder> builder;
};

TEST_F(UniqueNameTest, AFreeNameIsLeftAsItIs) {
    const GUID set = Add(StoreClass::Q62xLogicalDevice, "Test Rig");
    Add(StoreClass::Q62xLogicalDevice, "Other");
    Add(StoreClass::Q61xLogicalDevice, "Test Rig"); // another class
    store::StartCallLog();
    EXPECT_EQ(Check(set), 1);
    EXPECT_EQ(Name(set), "Test Rig");
    EXPECT_EQ(Calls("IobsObject::SetString"), 0);
    EXPECT_FALSE(store::HasPendingChanges(L"local"));
}

TEST_F(UniqueNameTest, ATakenNameGetsTheFirstFreeNumberAndNothingIsCommitted) {
    const GUID set = Add(StoreClass::Q62xLogicalDevice, "Test Rig");
    Add(StoreClass::Q62xLogicalDevice, "Test Rig");
    Add(StoreClass::Q62xLogicalDevice, "Test Rig 1");
    store::StartCallLog();
    EXPECT_EQ(Check(set), 1);
    EXPECT_EQ(Name(set), "Test Rig 2");
    EXPECT_EQ(store::DurableValue(L"local", set, StoreAttribute::Name), "Test Rig");
    EXPECT_EQ(Calls("IobsConfiguration::Commit") + Calls("IobsObject::Commit"), 0);
}

TEST_F(UniqueNameTest, AChainOfTakenNamesEndsAfterTheLast) {
    const GUID set = Add(StoreClass::Q65xLogicalDevice, "A");
    for (const char* taken : {"A", "A 1", "A 2"})
        Add(StoreClass::Q65xLogicalDevice, taken);
    EXPECT_EQ(Check(set), 1);
    EXPECT_EQ(Name(set), "A 3");
}

TEST_F(UniqueNameTest, ANumberAlreadyInTheNameStartsAgainFromOne) {
    const GUID set = Add(StoreClass::Q62xLogicalDevice, "Test Rig 3");
    Add(StoreClass::Q62xLogicalDevice, "Test Rig 3");
    EXPECT_EQ(Check(set), 1);
    EXPECT_EQ(Name(set), "Test Rig 1");
}

TEST_F(UniqueNameTest, ATwoAxisSetAlsoAvoidsTheNamesOfQ62xSetsButNotTheOtherWayRound) {
    const GUID twoAxis = Add(StoreClass::TwoAxisLogicalDevice, "Bench");
    const GUID q62x = Add(StoreClass::Q62xLogicalDevice, "Bench");
    EXPECT_EQ(Check(q62x), 1);
    EXPECT_EQ(Name(q62x), "Bench");
    EXPECT_EQ(Check(twoAxis), 1);
    EXPECT_EQ(Name(twoAxis), "Bench 1");
}

TEST_F(UniqueNameTest, WithoutItsConfigurationTheCheckFailsAndChangesNothing) {
    const GUID set = Add(StoreClass::Q62xLogicalDevice, "Test Rig");
    Add(StoreClass::Q62xLogicalDevice, "Test Rig");
    store::InjectFault({.method = "IobsObject::GetConfiguration"});
    store::StartCallLog();
    EXPECT_EQ(Check(set), 0);
    EXPECT_EQ(Name(set), "Test Rig");
    EXPECT_EQ(Calls("IobsConfiguration::CreateObjectQuery"), 0);
}

TEST_F(UniqueNameTest, AStoreFailureInTheFirstPassFailsWithTheNameUnchanged) {
    const GUID set = Add(StoreClass::Q62xLogicalDevice, "Test Rig");
    Add(StoreClass::Q62xLogicalDevice, "Test Rig");
    for (const char* method :
         {"IobsObject::GetClass", "IobsClass::GetID", "IobsConfiguration::CreateObjectQuery",
          "IobsObject::GetString", "IobsQuery::AddStringTerm", "IobsConfiguration::EnumObjects",
          "IobsEnumID::Next", "IobsObject::GetID", "IobsObject::SetString"}) {
        const ULONG fault = store::InjectFault({.method = method});
        EXPECT_EQ(Check(set), 0) << method;
        EXPECT_EQ(Name(set), "Test Rig") << method;
        EXPECT_EQ(store::FaultHits(fault), 1u) << method;
        store::RemoveFault(fault);
    }
    EXPECT_EQ(store::LiveHandles(), 0) << "every handle of the passes is released";
}

// The taken names are read once; a failure while reading them or writing the new name leaves the name.
TEST_F(UniqueNameTest, AStoreFailureAfterTheFirstPassFailsAndLeavesTheName) {
    const GUID set = Add(StoreClass::Q62xLogicalDevice, "A");
    Add(StoreClass::Q62xLogicalDevice, "A");
    Add(StoreClass::Q62xLogicalDevice, "A 1");
    Add(StoreClass::Q62xLogicalDevice, "A 2");
    // The test's own GetObject comes first.
    for (auto [method, nth] : {std::pair{"IobsConfiguration::GetObject", 2}, {"IobsObject::SetString", 1}}) {
        const ULONG fault = store::InjectFault({.method = method, .nth = static_cast<ULONG>(nth)});
        EXPECT_EQ(Check(set), 0) << method << ": a name that may still be taken is no success";
        EXPECT_EQ(Name(set), "A") << method;
        store::RemoveFault(fault);
    }
    store::StartCallLog();
    EXPECT_EQ(Check(set), 1);
    EXPECT_EQ(Name(set), "A 3");
    EXPECT_EQ(Calls("IobsObject::SetString"), 1) << "the free name is written once";
    EXPECT_EQ(Calls("IobsQuery::AddStringTerm"), 1) << "no search per candidate";
}

// The index knows the numbered names by prefix and counter: only the decimal form of a counter blocks
// it, and a two-axis set also avoids the numbered names of Q62x sets.
TEST_F(UniqueNameTest, OnlyANumberedNameOfTheSameFormBlocksItsCounter) {
    const GUID set = Add(StoreClass::Q62xLogicalDevice, "A");
    for (const char* other : {"A", "A 01", "A1", "A 1", "A 3"})
        Add(StoreClass::Q62xLogicalDevice, other);
    const GUID twoAxis = Add(StoreClass::TwoAxisLogicalDevice, "B");
    for (const char* other : {"B", "B 1"})
        Add(StoreClass::Q62xLogicalDevice, other);
    EXPECT_EQ(Check(set), 1);
    EXPECT_EQ(Name(set), "A 2");
    EXPECT_EQ(Check(twoAxis), 1);
    EXPECT_EQ(Name(twoAxis), "B 2");
}

// A pass over many copies reads each class once and sees the names given before.
TEST_F(UniqueNameTest, APassOverManyObjectsNamesThemInTurn) {
    const std::vector<GUID> sets = AddFiveDefaultsBesideDefault2();
    std::vector<IobsObjectPtr> held;
    std::vector<IobsObject*> objects;
    for (const GUID& id : sets)
        objects.push_back(held.emplace_back(Object(id)));
    store::StartCallLog();
    EnsureUniqueNames(objects);
    std::vector<std::string> names;
    for (const GUID& id : sets)
        names.push_back(Name(id));
    EXPECT_EQ(names,
              (std::vector<std::string>{"Default 1", "Default 3", "Default 4", "Default 5", "Default"}));
    EXPECT_EQ(Calls("IobsConfiguration::CreateObjectQuery"), 1);
}

// The checks of one import's upgrades read a class once, and give each set the name that a check of
// its own, reading the class afresh, gives.
TEST_F(UniqueNameTest, TheChecksOfOneImportReadAClassOnceAndNameEachSetAsAFreshCheck) {
    const std::vector<GUID> sets = AddFiveDefaultsBesideDefault2();
    CUpgradeNames names;
    store::StartCallLog();
    std::vector<std::string> given;
    for (const GUID& id : sets) {
        EXPECT_EQ(names.EnsureUnique(Object(id)), 1);
        given.push_back(Name(id));
    }
    EXPECT_EQ(given,
              (std::vector<std::string>{"Default 1", "Default 3", "Default 4", "Default 5", "Default"}));
    EXPECT_EQ(Calls("IobsConfiguration::GetObject"), 6 + 5) << "the class once, and the test's own";
}

// Names that change in the store between two checks, other than through the checks, are found by the
// store's searches: a name given to another object is not given again, and a name that another object
// takes makes the check's own name taken.
TEST_F(UniqueNameTest, TheChecksOfOneImportFindTheNamesGivenBehindThem) {
    struct Case {
        const wchar_t* behind; // the name another object takes between the checks
        const char* checked;
        const char* expected;
    };
    for (const Case& c : {Case{L"A 2", "A", "A 3"}, Case{L"B", "B", "B 1"}}) {
        SCOPED_TRACE(c.expected);
        const GUID first = Add(StoreClass::Q62xLogicalDevice, "A");
        Add(StoreClass::Q62xLogicalDevice, "A");
        const GUID other = Add(StoreClass::Q62xLogicalDevice, "Other");
        const GUID checked = Add(StoreClass::Q62xLogicalDevice, c.checked);
        ASSERT_EQ(builder->Commit(), S_OK);
        CUpgradeNames names;
        EXPECT_EQ(names.EnsureUnique(Object(first)), 1);
        Object(other).SetString(StoreAttribute::Name, c.behind);
        EXPECT_EQ(names.EnsureUnique(Object(checked)), 1);
        EXPECT_EQ(Name(checked), c.expected);
    }
}

// A stack far too small for one frame per rename.
void RunOnSmallStack(void* (*body)(void*), void* argument) {
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, 64 * 1024);
    pthread_t thread;
    ASSERT_EQ(pthread_create(&thread, &attributes, body, argument), 0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
}

TEST_F(UniqueNameTest, ThousandsOfTakenNamesNeedNoDeepStack) {
    constexpr int kTaken = 1000;
    const GUID set = Add(StoreClass::Q62xLogicalDevice, "Set");
    Add(StoreClass::Q62xLogicalDevice, "Set");
    for (int i = 1; i < kTaken; ++i)
        Add(StoreClass::Q62xLogicalDevice, "Set " + std::to_string(i));
    ASSERT_EQ(builder->Commit(), S_OK);
    struct Work {
        IobsObject* object;
        int answer = -1;
    } work{Take(set)};
    RunOnSmallStack(
        [](void* argument) -> void* {
            auto* w = static_cast<Work*>(argument);
            w->answer = EnsureUniqueName(w->object);
            return nullptr;
        },
        &work);
    work.object->Release();
    EXPECT_EQ(work.answer, 1);
    EXPECT_EQ(Name(set), "Set " + std::to_string(kTaken));
}

} // namespace
