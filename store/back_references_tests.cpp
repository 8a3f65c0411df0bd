// The back-references of a settings set taken away for an export and given back.
#include "store/back_references.h"

#include "store/store_ids.h"
#include "store/testing/store_fixture.h"

using namespace store_fixture;

namespace {

// Both controllers link to `set`, so its back-reference list holds two entries, while nothing
// links to `lonely` and its list stays empty. Those two cases drive the tests below.
class StashTest : public StoreFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        store::Builder builder;
        device = builder.Add(StoreClass::MotionController);
        other = builder.Add(StoreClass::MotionController);
        set = builder.Add(kQ62xSettings);
        lonely = builder.Add(kQ62xSettings);
        builder.Link(device, set).Link(other, set);
        ASSERT_EQ(builder.Commit(), S_OK);
        // Taken from the durable state after the builder's commit, so that later comparisons show
        // whether exactly this list came back.
        before = *store::DurableValue(L"local", set, StoreAttribute::UsedBy);
    }
    // Matches the end of the method name, so commits of objects and of the configuration both
    // count: one Restore gives 2.
    int Commits() const {
        int commits = 0;
        for (const store::Call& call : store::CallLog())
            commits += call.method.find("::Commit") != std::string::npos;
        return commits;
    }
    // The current value includes changes not committed yet, unlike DurableValue.
    std::string UsedBy() const { return *store::CurrentValue(L"local", set, StoreAttribute::UsedBy); }

    GUID device, other, set, lonely;
    std::string before;
    CobsBackReferenceStash stash;
};

TEST_F(StashTest, AnEmptyListIsLeftAloneButRestoreStillCommits) {
    store::StartCallLog();
    stash.SaveAndClear(Object(lonely), configuration);
    EXPECT_EQ(stash.Count(), 0u);
    EXPECT_EQ(Commits(), 0);
    stash.Restore(Object(lonely), configuration);
    EXPECT_EQ(Commits(), 2);
}

TEST_F(StashTest, TheListIsEmptiedDurablyForTheExportAndComesBackWhateverItsOutcome) {
    stash.SaveAndClear(Object(set), configuration);
    EXPECT_EQ(stash.Count(), 2u);
    EXPECT_EQ(store::DurableValue(L"local", set, StoreAttribute::UsedBy), "");
    // The export is made to fail, as the list has to come back after a failed export too.
    store::InjectFault({.method = "IobsConfiguration::ExportToFile", .result = STG_E_ACCESSDENIED});
    EXPECT_THROW(configuration.ExportToFile(1, &set, L"Z:\\tmp\\never.xml"), CobsException);
    stash.Restore(Object(set), configuration);
    EXPECT_EQ(stash.Count(), 0u);
    EXPECT_EQ(store::DurableValue(L"local", set, StoreAttribute::UsedBy), before);
    EXPECT_FALSE(store::HasPendingChanges(L"local"));
}

TEST_F(StashTest, AFailureAfterTheListWasEmptiedPutsItBack) {
    // The configuration's commit follows the emptying of the list, so the failure comes when there
    // is something to put back.
    store::InjectFault({.method = "IobsConfiguration::Commit"});
    EXPECT_THROW(stash.SaveAndClear(Object(set), configuration), CobsException);
    EXPECT_EQ(stash.Count(), 0u);
    EXPECT_EQ(UsedBy(), before);
    EXPECT_EQ(store::ObjectReferences(L"local", device), 0) << "nothing is kept";
    // After the failure the list is back in the current state. Committing now shows that no
    // emptied list is left behind to become durable later.
    configuration.Commit(0);
    EXPECT_EQ(store::DurableValue(L"local", set, StoreAttribute::UsedBy), before);
}

TEST_F(StashTest, AFailedRestoreKeepsTheListForAnotherAttempt) {
    stash.SaveAndClear(Object(set), configuration);
    // The fault hits one commit, so the second Restore below gets through.
    store::InjectFault({.method = "IobsConfiguration::Commit"});
    EXPECT_THROW(stash.Restore(Object(set), configuration), CobsException);
    EXPECT_EQ(stash.Count(), 2u);
    // Drops what the failed Restore wrote but could not make durable, so the second attempt starts
    // from the committed, empty list.
    configuration.Revert();
    stash.Restore(Object(set), configuration);
    EXPECT_EQ(store::DurableValue(L"local", set, StoreAttribute::UsedBy), before);
    EXPECT_EQ(stash.Count(), 0u);
}

TEST_F(StashTest, AFailingReadClearsNothing) {
    // The list is read twice, first for its length and then for its entries. Failing the second
    // read stops the work before anything is written.
    store::InjectFault({.method = "IobsObject::GetReferenceArray", .nth = 2});
    EXPECT_THROW(stash.SaveAndClear(Object(set), configuration), CobsException);
    EXPECT_EQ(stash.Count(), 0u);
    EXPECT_EQ(UsedBy(), before);
    EXPECT_FALSE(store::HasPendingChanges(L"local"));
}

TEST(BackReferenceStash, KeepsOnlyWhatWasFetched) {
    ScriptedObject owner;
    ScriptedObject object;
    // A capacity of 0 asks for the length, here 3; the second call then delivers a single entry.
    // Keeping 3 would leave two entries that were never filled in.
    object.getReferenceArray = [&](ULONG, ULONG capacity, IobsObject** objects, ULONG* count) {
        if (capacity == 0) {
            *count = 3;
        } else {
            // The receiver owns the references it is handed, so one is added for it here.
            owner.AddRef();
            objects[0] = &owner;
            *count = 1; // the list got shorter between the two reads
        }
        return S_OK;
    };
    std::vector<ULONG> written;
    object.setReferenceArray = [&](ULONG, ULONG count, IobsObject** objects) {
        written.push_back(count);
        if (count) {
            EXPECT_EQ(objects[0], &owner);
        }
        return S_OK;
    };
    CobsBackReferenceStash stash;
    // Without StoreFixture the test has to set the dictionary path and obtain a configuration
    // itself.
    store::SetDataDictionaryPath(standin::ToWindowsPath(AXVDD_PATH));
    IobsConfiguration* raw = nullptr;
    ASSERT_EQ(obsGetConfiguration(nullptr, 0, &raw), S_OK);
    IobsConfigurationPtr configuration;
    configuration.Attach(raw);
    stash.SaveAndClear(IobsObjectPtr(&object), configuration);
    EXPECT_EQ(stash.Count(), 1u);
    stash.Restore(IobsObjectPtr(&object), configuration);
    // SaveAndClear writes the empty list, Restore the one kept entry.
    EXPECT_EQ(written, (std::vector<ULONG>{0, 1}));
    EXPECT_EQ(owner.references, 1) << "every kept reference is released";
    EXPECT_EQ(object.commits, 2);
}

} // namespace
