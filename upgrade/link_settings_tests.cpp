// Linking a settings object to its owner, with and without commits, and with a failure raised again or
// answered.
#include "upgrade/link_settings.h"

#include "upgrade/testing/upgrade_fixture.h"

using namespace upgrade_fixture;

namespace {

// Starts each test with an owner that already lists one settings container and a second container
// linked to nothing, which the tests then link.
class LinkSettingsTest : public UpgradeFixture {
protected:
    void SetUp() override {
        UpgradeFixture::SetUp();
        store::Builder builder;
        ownerId = builder.Add(StoreClass::Q62xLogicalDevice, {}, false);
        earlier = builder.Add(StoreClass::SettingsContainer, {}, false);
        settingsId = builder.Add(StoreClass::SettingsContainer, {}, false);
        builder.Link(ownerId, earlier);
        ASSERT_EQ(builder.Commit(), S_OK);
        // Attach takes over the reference Take answers, so each object is held exactly once. The
        // tests' reference counts of 1 rest on this.
        owner.Attach(Take(ownerId));
        settings.Attach(Take(settingsId));
    }
    GUID ownerId, earlier, settingsId;
    IobsObjectPtr owner, settings;
};

TEST_F(LinkSettingsTest, TheOwnerGainsTheSettingsAndTheSettingsTheOwnerCommittedWhenAsked) {
    for (BOOL commit : {FALSE, TRUE})
        for (BOOL rethrow : {FALSE, TRUE}) {
            // Both lists are emptied each round, since the entry from SetUp and those of the round
            // before would otherwise break the one-entry checks below.
            ASSERT_EQ(owner.SetReferenceArray(StoreAttribute::Contains, 0, nullptr), S_OK);
            ASSERT_EQ(settings.SetReferenceArray(StoreAttribute::UsedBy, 0, nullptr), S_OK);
            store::StartCallLog();
            EXPECT_EQ(LinkSettings(owner, settings, commit, rethrow), S_OK);
            EXPECT_EQ(ListOf(ownerId, StoreAttribute::Contains), std::vector<GUID>{settingsId});
            EXPECT_EQ(ListOf(settingsId, StoreAttribute::UsedBy), std::vector<GUID>{ownerId});
            EXPECT_EQ(Calls("IobsObject::Commit"), commit ? 2 : 0);
            // The rounds without commit run first. After a committing round the objects could
            // already be checkpointed and FALSE would prove nothing.
            EXPECT_EQ(store::IsCheckpointed(L"local", ownerId), bool(commit));
            EXPECT_EQ(store::IsCheckpointed(L"local", settingsId), bool(commit));
        }
    // After four calls the fixture's own pointer is the one reference left on each object.
    EXPECT_EQ(store::ObjectReferences(L"local", ownerId), 1);
    EXPECT_EQ(store::ObjectReferences(L"local", settingsId), 1);
}

TEST_F(LinkSettingsTest, TheSettingsAreAppendedAfterTheEntriesThere) {
    EXPECT_EQ(LinkSettings(owner, settings, FALSE, TRUE), S_OK);
    EXPECT_EQ(ListOf(ownerId, StoreAttribute::Contains), (std::vector<GUID>{earlier, settingsId}));
}

TEST_F(LinkSettingsTest, AFailureIsRaisedAgainOrAnsweredAndWhatWasDoneStays) {
    struct Case {
        const char* method;
        ULONG nth;
        BOOL commit;
        size_t backReferences; // after the failure
    };
    // The second append is the one on the settings object, so the owner is already changed and
    // there are 0 back-references. The second commit is also that of the settings object, after
    // both appends, hence 1.
    for (const Case& c :
         {Case{"IobsObject::AddToReferenceArray", 2, FALSE, 0}, Case{"IobsObject::Commit", 2, TRUE, 1}})
        for (BOOL rethrow : {FALSE, TRUE}) {
            ASSERT_EQ(owner.SetReferenceArray(StoreAttribute::Contains, 0, nullptr), S_OK);
            ASSERT_EQ(settings.SetReferenceArray(StoreAttribute::UsedBy, 0, nullptr), S_OK);
            const ULONG fault =
                store::InjectFault({.method = c.method, .nth = c.nth, .result = E_ACCESSDENIED});
            if (rethrow) {
                try {
                    LinkSettings(owner, settings, c.commit, rethrow);
                    // Reached when the call returns instead of raising, which the catch below
                    // would not notice.
                    ADD_FAILURE() << c.method << " raised nothing";
                } catch (const CobsException& e) {
                    EXPECT_EQ(e.GetHResult(), E_ACCESSDENIED);
                    EXPECT_STREQ(e.what(), c.method);
                }
            } else {
                EXPECT_EQ(LinkSettings(owner, settings, c.commit, rethrow), E_ACCESSDENIED) << c.method;
            }
            // Removed before the lists are read, so that the checks and the next round's reset run
            // without the fault.
            store::RemoveFault(fault);
            // The owner's append comes first, so its entry stays in both cases.
            EXPECT_EQ(ListOf(ownerId, StoreAttribute::Contains), std::vector<GUID>{settingsId}) << c.method;
            EXPECT_EQ(ListOf(settingsId, StoreAttribute::UsedBy).size(), c.backReferences) << c.method;
            EXPECT_EQ(store::ObjectReferences(L"local", settingsId), 1)
                << "the call's own references are released";
        }
}

} // namespace
