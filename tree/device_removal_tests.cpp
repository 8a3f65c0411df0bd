/*
 * Runs the device removal commands against a test store and driver and judges the outcome by what
 * the store then holds. Each test builds a device through the fixture, runs the command, and
 * compares both ends of the object links with the state before. The failure walks take three
 * callables: one builds a fresh device, one acts, one checks. Device and ids are therefore set
 * anew for every run and shared by reference, since the run before may have removed them.
 */
#include "tree/testing/operations_fixture.h"

namespace {

using namespace tree_fixture;

class DeviceRemovalTest : public OperationsFixture {
protected:
    // A local controller with its current settings set and a spare one.
    CMotionDevice* ControllerWithSets() {
        CMotionDevice* device = Controller({.id = 2, .type = 34, .isVirtual = true}, {"Default", "Spare"});
        current = ReferenceOf(L"local", deviceId, StoreAttribute::CurrentSettings);
        store::Builder local;
        // The set left by an earlier removal may still be in the store, so a set counts as the
        // spare only when this controller lists it and does not use it as current.
        for (const GUID& set : ObjectsOf(L"local", kQ62xSettings)) {
            if (set != current && Lists(L"local", deviceId, StoreAttribute::Contains, set))
                spare = set;
            local.Set(set, StoreAttribute::Contains, "");
        }
        EXPECT_EQ(local.Commit(), S_OK);
        return device;
    }
    // Whether the controller is there as it was: its sets, the current one linked and referenced.
    bool ControllerAsItWas(const std::wstring& system, const GUID& controller, const GUID& set) const {
        // The reference and both directions of the link are checked separately, because a removal
        // clears the reference first and unlinks the set after it; a revert that restored only
        // some of this would show here.
        return store::IsDurable(system, controller) && store::IsDurable(system, set) &&
               ReferenceOf(system, controller, StoreAttribute::CurrentSettings) == set &&
               Lists(system, controller, StoreAttribute::Contains, set) &&
               Lists(system, set, StoreAttribute::UsedBy, controller);
    }
    // Whether the controller is gone and its current settings set stays, linked to nothing.
    bool ControllerRemoved(const std::wstring& system, const GUID& controller, const GUID& set) const {
        // Not the opposite of ControllerAsItWas: a controller that is still there but has lost its
        // link to the set satisfies neither, which is how a half-done removal is noticed.
        return !store::Exists(system, controller) && store::IsDurable(system, set) &&
               !Lists(system, set, StoreAttribute::UsedBy, controller);
    }

    // A current settings set of the remote controller of Remote().
    GUID AddRemoteSettingsSet() {
        // Needs the device of Remote() to exist already, as the set is attached to deviceId. The
        // id is read back after the commit.
        store::Builder remote(kRemoteSystem);
        AddSettingsSets(remote, deviceId, {"Default"}, kQ62xSettings);
        EXPECT_EQ(remote.Commit(), S_OK);
        return ReferenceOf(kRemoteSystem, deviceId, StoreAttribute::CurrentSettings);
    }

    // The mappings and remote controllers left by earlier runs.
    static void RemoveMappings() {
        // Both systems are cleared, since a run can end with only the mapping gone. A remote
        // controller left behind with the same board id could otherwise be found in place of the
        // new one.
        RemoveObjectsOf(kRemoteSystem, StoreClass::MotionController);
        RemoveObjectsOf(L"local", StoreClass::BindableController);
    }

    GUID current = GUID_NULL;
    // Stays GUID_NULL when the controller lists no second set, so a test checks it before relying
    // on it.
    GUID spare = GUID_NULL;
};

TEST_F(DeviceRemovalTest, AControllerGoesAfterTheUserConfirmsAndItsCurrentSettingsSetStaysUnlinked) {
    CMotionDevice* device = ControllerWithSets();
    // Without a spare set, the later check that it is gone would look up a null id and prove
    // nothing.
    ASSERT_NE(spare, GUID_NULL);
    responder.MessageBoxAnswer(IDNO);
    device->OnRemoveDevice();
    EXPECT_TRUE(ControllerAsItWas(L"local", deviceId, current)) << "not confirmed";
    // The question comes before the first driver call, so a refusal leaves the driver untouched as
    // well as the store.
    EXPECT_EQ(driver::CallCount("quel_remove_board"), 0u);

    responder.MessageBoxAnswer(IDYES);
    host.calls.clear();
    device->OnRemoveDevice();
    const standin::Prompt question = standin::Prompts().back();
    // The text is the string table's "Delete Device", a space, the device's name "Board 2" and a
    // question mark.
    EXPECT_EQ(question.text, "Delete Device Board 2?");
    EXPECT_EQ(question.caption, "Axivane Configuration Question");
    EXPECT_EQ(question.style, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION));
    EXPECT_EQ(driver::CallCount("quel_remove_board", 2), 1u);
    EXPECT_TRUE(ControllerRemoved(L"local", deviceId, current));
    EXPECT_FALSE(store::Exists(L"local", spare)) << "the sets it contains go with it";
    EXPECT_FALSE(store::HasPendingChanges(L"local"));
    EXPECT_EQ(axvinit::AppliedBoards().back(), 2u);
    EXPECT_TRUE(axvinit::UnbracketedCalls().empty());
    EXPECT_TRUE(DeviceListsRefreshed());
}

// A store failure at any call leaves the controller whole, with the module's message; or the removal
// is done whole.
TEST_F(DeviceRemovalTest, AControllerIsRemovedWholeOrNotAtAll) {
    CMotionDevice* device = nullptr;
    const ULONG failures = WalkStoreFailures(
        [&] {
            RemoveObjectsOf(L"local", StoreClass::MotionController);
            device = ControllerWithSets();
            host.calls.clear();
        },
        [&] { device->OnRemoveDevice(); },
        [&](ULONG) {
            EXPECT_FALSE(store::HasPendingChanges(L"local"));
            // A failure that strikes after the commit finds the removal already durable; such a
            // run has to end like a success, with the lists refreshed.
            if (ControllerRemoved(L"local", deviceId, current)) {
                EXPECT_TRUE(DeviceListsRefreshed());
                return;
            }
            EXPECT_TRUE(ControllerAsItWas(L"local", deviceId, current));
            EXPECT_EQ(MessageTexts().back(), "Error deleting device");
            EXPECT_FALSE(DeviceListsRefreshed());
        });
    // Guards against a walk that hardly injects a failure and so passes without testing much.
    EXPECT_GT(failures, 5u);
}

TEST_F(DeviceRemovalTest, AControllerOfARemoteSystemIsRemovedFromThatSystemWithoutTheDriver) {
    CMotionDevice* device = Remote(0);
    const GUID set = AddRemoteSettingsSet();
    responder.MessageBoxAnswer(IDYES);
    driver::ClearCalls();
    device->OnRemoveDevice();
    // Only a device that is not remote is reported to the driver.
    EXPECT_EQ(driver::CallCount("quel_remove_board"), 0u);
    EXPECT_TRUE(ControllerRemoved(kRemoteSystem, deviceId, set));
    EXPECT_FALSE(store::HasPendingChanges(kRemoteSystem));
}

// A mapped device takes the remote controller it stands for along; when the remote part fails the
// mapping stays removed and the lists show it.
TEST_F(DeviceRemovalTest, AMappedDeviceGoesWithItsRemoteControllerOrAloneButNeverHalfWay) {
    CMotionDevice* device = nullptr;
    GUID remoteSet = GUID_NULL;
    const auto prepare = [&] {
        RemoveMappings();
        device = Mapped({.id = 4, .type = 31});
        remoteSet = ReferenceOf(kRemoteSystem, remoteController, StoreAttribute::CurrentSettings);
        host.calls.clear();
    };
    prepare();
    // Counted once the mapping exists, so that its own observer is included and the removal must
    // lower the number by exactly one.
    const size_t observers = site.observers.size();
    responder.MessageBoxAnswer(IDYES);
    device->OnRemoveDevice();
    EXPECT_FALSE(store::Exists(L"local", deviceId));
    EXPECT_TRUE(ControllerRemoved(kRemoteSystem, remoteController, remoteSet));
    EXPECT_EQ(driver::CallCount("quel_remove_board", 4), 1u);
    EXPECT_EQ(site.observers.size(), observers - 1) << "the device's observer is gone";
    EXPECT_TRUE(DeviceListsRefreshed());

    WalkStoreFailures(
        prepare, [&] { device->OnRemoveDevice(); },
        [&](ULONG) {
            EXPECT_FALSE(store::HasPendingChanges(L"local"));
            EXPECT_FALSE(store::HasPendingChanges(kRemoteSystem));
            const bool mappingGone = !store::Exists(L"local", deviceId);
            const bool remoteGone = ControllerRemoved(kRemoteSystem, remoteController, remoteSet);
            // A remote controller that was not removed must be whole, whichever step failed.
            if (!remoteGone) {
                EXPECT_TRUE(ControllerAsItWas(kRemoteSystem, remoteController, remoteSet));
            }
            if (mappingGone && remoteGone)
                return;
            // Two outcomes remain here: nothing removed, or the mapping alone. The local commit
            // comes before the remote configuration is opened, so the remote controller cannot go
            // first.
            EXPECT_FALSE(remoteGone) << "the remote controller goes only after the mapping";
            EXPECT_EQ(MessageTexts().back(), "This device cannot be deleted from Ombrio");
            // The message appears in both outcomes, but the lists are refreshed only once the
            // mapping's removal is committed.
            EXPECT_EQ(DeviceListsRefreshed(), mappingGone);
        });
}

TEST_F(DeviceRemovalTest, UnmappingRemovesOnlyTheMapping) {
    CMotionDevice* device = nullptr;
    GUID remoteSet = GUID_NULL;
    const auto prepare = [&] {
        RemoveMappings();
        device = Mapped({.id = 4, .type = 31});
        remoteSet = ReferenceOf(kRemoteSystem, remoteController, StoreAttribute::CurrentSettings);
        host.calls.clear();
        // The count of two below must come from the unmapping alone, not from building the device.
        driver::ClearCalls();
    };
    prepare();
    responder.MessageBoxAnswer(IDYES);
    const size_t observers = site.observers.size();
    device->OnUnmapRemoteDevice();
    EXPECT_EQ(standin::Prompts().back().text, "Unmap Remote Device Mapped?");
    EXPECT_FALSE(store::Exists(L"local", deviceId));
    EXPECT_TRUE(ControllerAsItWas(kRemoteSystem, remoteController, remoteSet));
    EXPECT_EQ(driver::CallCount("quel_remove_board", 4), 2u) << "the driver is told twice";
    EXPECT_EQ(site.observers.size(), observers - 1);
    EXPECT_EQ(axvinit::AppliedBoards().back(), 4u);
    EXPECT_TRUE(DeviceListsRefreshed());

    WalkStoreFailures(
        prepare, [&] { device->OnUnmapRemoteDevice(); },
        [&](ULONG) {
            EXPECT_FALSE(store::HasPendingChanges(L"local"));
            // Holds for every run, failed or not, because unmapping works on the local
            // configuration only.
            EXPECT_TRUE(ControllerAsItWas(kRemoteSystem, remoteController, remoteSet));
            if (!store::Exists(L"local", deviceId))
                return;
            EXPECT_TRUE(store::IsDurable(L"local", deviceId));
            EXPECT_EQ(MessageTexts().back(), "This device cannot be deleted from Ombrio");
            EXPECT_FALSE(DeviceListsRefreshed());
        });
}

// The driver is told that the board goes, whatever it answers: Remove Device is offered for boards it
// does not find.
TEST_F(DeviceRemovalTest, ADriverFailureNeitherStopsNorHalvesARemoval) {
    CMotionDevice* device = nullptr;
    GUID remoteSet = GUID_NULL;
    for (const bool unmap : {false, true}) {
        SCOPED_TRACE(unmap ? "unmap" : "remove");
        WalkDriverFailures(
            [&] {
                RemoveMappings();
                device = Mapped({.id = 4, .type = 31});
                remoteSet = ReferenceOf(kRemoteSystem, remoteController, StoreAttribute::CurrentSettings);
            },
            [&] { unmap ? device->OnUnmapRemoteDevice() : device->OnRemoveDevice(); },
            [&](const std::string&) {
                EXPECT_TRUE(ErrorTexts().empty());
                EXPECT_FALSE(store::Exists(L"local", deviceId));
                // Removing takes the remote controller along and unmapping keeps it, so the
                // expected value is the negated flag.
                EXPECT_EQ(ControllerRemoved(kRemoteSystem, remoteController, remoteSet), !unmap);
                EXPECT_FALSE(store::HasPendingChanges(L"local"));
                EXPECT_FALSE(store::HasPendingChanges(kRemoteSystem));
            });
    }
}

} // namespace
