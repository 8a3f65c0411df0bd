/*
 * Checks how ombrio::HostSite passes committed store changes on to its observers. Each observer
 * registers with an object, or GUID_NULL for no particular one, and a mask of change kinds; a
 * store::Builder then commits edits, and what the observers recorded is compared with what they
 * asked for. Their reference counts show when the site takes and drops its hold on them. The
 * fixture defines the object class before each test and resets the store afterwards, so the tests
 * share no objects.
 */
#include "host_services.h"

#include <standin/guid_text.h>
#include <standin/store.h>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

namespace store = standin::store;

constexpr GUID kRig = standin::GuidFromText("{6C1F0A22-0000-4000-8000-0000000000A1}");
constexpr ULONG kName = 0xB8C0000B;
constexpr ULONG kCount = 0x58C00020;

struct Heard {
    GUID object;
    DWORD kind;
    std::vector<ULONG> attributes;
};

// Records what it hears; its reaction may change the site's registrations while it is told.
class Observer : public standin::CountedObject<IobChangeNotify, &IID_IobChangeNotify> {
public:
    STDMETHODIMP OnBeginChanges() override { return S_OK; }
    STDMETHODIMP OnObjectCreated(GUID) override { return S_OK; }
    STDMETHODIMP OnObjectRemoved(GUID) override { return S_OK; }
    STDMETHODIMP OnChangesPending() override { return S_OK; }
    STDMETHODIMP OnChange(GUID object, DWORD kind, ULONG count, ULONG* attributes) override {
        // The attributes are copied, so that later comparisons do not depend on the caller's array
        // outliving the call.
        heard.push_back({object, kind, std::vector<ULONG>(attributes, attributes + count)});
        // Runs after the change is recorded, so an observer whose reaction unregisters it still
        // has the change in its list.
        if (reaction)
            reaction();
        return S_OK;
    }
    STDMETHODIMP OnEndChanges() override { return S_OK; }
    STDMETHODIMP OnReset() override { return S_OK; }

    std::vector<Heard> heard;
    std::function<void()> reaction;
};

class HostSiteTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running without its class.
    void SetUp() override { ASSERT_EQ(store::DefineClass(kRig, GUID_NULL, L"Rig", {kCount}), S_OK); }
    void TearDown() override { store::Reset(); }
};

TEST_F(HostSiteTest, TellsEachObserverOfTheCommittedChangesItAskedFor) {
    store::Builder local;
    const GUID watched = local.Add(kRig, {{kName, "A"}});
    const GUID other = local.Add(kRig, {{kName, "B"}});
    ASSERT_EQ(local.Commit(), S_OK);

    Observer all, one, removals;
    {
        // The site lives in a scope of its own, inside that of the observers, so that the
        // reference counts can be read after its end.
        ombrio::HostSite site;
        EXPECT_EQ(
            site.AdviseChanges(&all, GUID_NULL, OBCHANGE_MODIFIED | OBCHANGE_CREATED | OBCHANGE_REMOVED),
            S_OK);
        EXPECT_EQ(site.AdviseChanges(&one, watched, OBCHANGE_MODIFIED), S_OK);
        EXPECT_EQ(site.AdviseChanges(&removals, GUID_NULL, OBCHANGE_REMOVED), S_OK);
        // One reference is the observer's own and one is the site's.
        EXPECT_EQ(all.references, 2);

        // Two objects change in one commit: `all` hears of both, `one` only of `watched`, and
        // `removals` of neither, as its mask holds no OBCHANGE_MODIFIED.
        local.Set(watched, kCount, "3").Set(other, kName, "C");
        ASSERT_EQ(local.Commit(), S_OK);
        ASSERT_EQ(all.heard.size(), 2u);
        EXPECT_EQ(all.heard[0].object, watched);
        EXPECT_EQ(all.heard[0].kind, static_cast<DWORD>(OBCHANGE_MODIFIED));
        EXPECT_EQ(all.heard[0].attributes, std::vector<ULONG>{kCount});
        EXPECT_EQ(all.heard[1].object, other);
        ASSERT_EQ(one.heard.size(), 1u);
        EXPECT_EQ(one.heard[0].object, watched);
        EXPECT_TRUE(removals.heard.empty());

        local.Remove(other);
        ASSERT_EQ(local.Commit(), S_OK);
        ASSERT_EQ(removals.heard.size(), 1u);
        EXPECT_EQ(removals.heard[0].kind, static_cast<DWORD>(OBCHANGE_REMOVED));
    }
    EXPECT_EQ(all.references, 1) << "the site lets its observers go";
    EXPECT_EQ(removals.references, 1);
}

TEST_F(HostSiteTest, AnObserverMayUnregisterItselfAndOthersWhileItIsTold) {
    store::Builder local;
    const GUID rig = local.Add(kRig);
    ASSERT_EQ(local.Commit(), S_OK);
    ombrio::HostSite site;
    Observer first, second;
    site.AdviseChanges(&first, GUID_NULL, OBCHANGE_MODIFIED);
    site.AdviseChanges(&second, GUID_NULL, OBCHANGE_MODIFIED);
    // Drops both registrations from within the notification, before the site has finished telling
    // its observers.
    first.reaction = [&] {
        site.UnadviseChanges(&first);
        site.UnadviseChanges(&second);
    };
    local.Set(rig, kCount, "1");
    ASSERT_EQ(local.Commit(), S_OK);
    EXPECT_EQ(first.heard.size(), 1u);
    EXPECT_EQ(second.heard.size(), 1u) << "told of the change that was under way";
    EXPECT_EQ(site.ObserverCount(), 0u);
    EXPECT_EQ(first.references, 1);
    EXPECT_EQ(second.references, 1);
    EXPECT_EQ(site.UnadviseChanges(&first), S_FALSE);

    // A further commit shows that the registration is really gone: the count stays at the 1 of the
    // first commit.
    local.Set(rig, kCount, "2");
    ASSERT_EQ(local.Commit(), S_OK);
    EXPECT_EQ(first.heard.size(), 1u);
}

} // namespace
