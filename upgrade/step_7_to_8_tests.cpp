// Step 7 to 8: the rebuild in the per-axis layout, where a short container ends the moving and what
// keeps the old object, the users it re-points, and its pre-fix, migrations and settings-link rebuild.
#include "upgrade/settings_relink.h"
#include "upgrade/step_7_to_8_prefix.h"
#include "upgrade/testing/upgrade_fixture.h"
#include "upgrade/upgrade_steps.h"
#include "upgrade/value_migration.h"

#include <algorithm>

using namespace upgrade_fixture;

namespace {

// Class of the objects that play the users of a logical device in these tests.
constexpr GUID kMotionController = GuidFromText("{0D195B04-376F-416B-82B3-58E4C8A5FC5F}");

class Step7To8Test : public UpgradeFixture {
protected:
    // Rebuilds the device and answers the object the pointer then designates.
    GUID Rebuild(const GUID& id, const GUID& cls) {
        // When the step replaces the object it releases the caller's reference to the old one and
        // stores a new reference in the pointer. The pointer passed in must therefore own a
        // reference, and the Release below gives up the one it holds afterwards, whichever object
        // that is.
        IobsObject* device = Take(id);
        UpgradeStep7To8(&device, configuration, cls);
        GUID result = GUID_NULL;
        device->GetID(&result);
        device->Release();
        return result;
    }
};

// The old containers in the order they move, with the axis reference that reaches each kind's
// settings on the new object (the instance itself, or the axis's own container of the kind).
struct MovedKind {
    // Also the key into the containers of the old device, which links what a kind held before to
    // what an axis holds after.
    SettingsRole role;
    ULONG axisReference;
    // True for the kinds whose move has no name in the step's own table: there the axis reference
    // leads to a container, and the instances are one level further down.
    bool contained;
};
// The order has to match the step's own table of moves, because the short-container test compares
// positions: a kind before the short one must have moved, and a kind from there on must not.
constexpr MovedKind kMovedKinds[] = {
    {SettingsRole::AxisConfiguration, 0x20C00013, false},
    {SettingsRole::MotionIo, 0x20C00014, false},
    {SettingsRole::Trajectory, 0x20C00015, false},
    {SettingsRole::FindReference, 0x20C00016, false},
    {SettingsRole::Gearing, 0x20C00017, false},
    {SettingsRole::DigitalIo, 0x20C0001A, true},
    {SettingsRole::Adc, 0x20C0001B, true},
    {SettingsRole::Encoder, 0x20C0001C, true},
    {SettingsRole::Pwm, 0x20C0001D, true},
};

// What axis i of the new object holds of the kind: its instance, or the instances of its container.
std::vector<GUID> HeldOf(const GUID& axis, const MovedKind& kind) {
    // An unset reference gives an empty list, which is returned before target[0] is read.
    const std::vector<GUID> target = ListOf(axis, kind.axisReference);
    if (target.empty() || !kind.contained)
        return target;
    return Instances(target[0]);
}

// A container holding fewer instances than the axes take ends the moving there: the containers before
// it have moved, the new object keeps its defaults for that kind and the later ones, and it still
// replaces the old object. The containers left unmoved go with their instances, so that nothing of the
// old object stays behind unreferenced.
TEST_F(Step7To8Test, AShortContainerEndsTheMovingAndTheNewObjectStillReplacesTheOld) {
    // Nine kinds with two lengths each make 18 rebuilds, each on a device of its own.
    for (size_t shortAt = 0; shortAt < std::size(kMovedKinds); ++shortAt) {
        const bool pwm = kMovedKinds[shortAt].role == SettingsRole::Pwm;
        // Both lengths fall short. The axes take four instances, so three is one too few; the PWM
        // move takes two, so there it is one. Zero covers the empty container.
        for (size_t kept : {pwm ? size_t{1} : size_t{3}, size_t{0}}) {
            SCOPED_TRACE(testing::Message() << "container " << shortAt << " keeps " << kept);
            store::Builder builder;
            const OldLayoutDevice made = AddOldLayoutDevice(builder, StoreClass::Q62xLogicalDevice);
            const GUID user = builder.Add(kMotionController, {}, false);
            // The step finds the user through the old object's list of users. On a user 0x20C00014
            // is the current-settings reference; on an axis the same number leads to the Motion
            // I/O settings.
            builder.Link(user, made.device).Reference(user, 0x20C00014, made.device);
            // Taken before the rebuild, since the old containers are removed by it and their lists
            // could not be read afterwards.
            std::map<SettingsRole, std::vector<GUID>> old;
            for (const auto& [role, container] : made.containers)
                old[role] = Instances(container);
            // A reference into the map, so that the expectations below use the shortened list as
            // well.
            std::vector<GUID>& shortened = old[kMovedKinds[shortAt].role];
            for (size_t i = kept; i < shortened.size(); ++i)
                builder.Remove(shortened[i]);
            shortened.resize(kept);
            // The list is rewritten to match the instances that remain, so the container is short
            // by its own count and has no entries for removed objects.
            builder.References(made.containers.at(kMovedKinds[shortAt].role), LayoutAttribute::InstanceList,
                               shortened);
            ASSERT_EQ(builder.Commit(), S_OK);

            const GUID rebuilt = Rebuild(made.device, StoreClass::Q62xLogicalDevice);
            ASSERT_NE(rebuilt, made.device);
            EXPECT_FALSE(store::Exists(L"local", made.device));
            EXPECT_EQ(ListOf(user, 0x20C00014), std::vector<GUID>{rebuilt});
            const std::vector<GUID> axes = ListOf(rebuilt, StoreAttribute::AxisObjects);
            ASSERT_EQ(axes.size(), 4u);
            for (size_t k = 0; k < std::size(kMovedKinds); ++k) {
                const MovedKind& kind = kMovedKinds[k];
                const std::vector<GUID>& instances = old[kind.role];
                // The container goes in both outcomes: Move removes it once its instances are
                // placed, and Discard removes it when they are not.
                EXPECT_FALSE(store::Exists(L"local", made.containers.at(kind.role))) << k;
                // Both PWM instances go to axis 0, so the other axes have nothing to compare for
                // that kind.
                for (size_t i = 0; i < (kind.role == SettingsRole::Pwm ? 1 : axes.size()); ++i) {
                    const std::vector<GUID> held = HeldOf(axes[i], kind);
                    ASSERT_FALSE(held.empty()) << k << " axis " << i;
                    // Instance i belongs on axis i, except that axis 0 takes the whole PWM list.
                    if (k < shortAt) {
                        EXPECT_EQ(held, kind.role == SettingsRole::Pwm ? instances
                                                                       : std::vector<GUID>{instances[i]})
                            << k << " axis " << i << " moved";
                    } else {
                        // The axis must still hold something, but nothing from the old device.
                        // This includes the short kind itself: with three of four instances, none
                        // of the three is moved.
                        for (const GUID& instance : held) {
                            EXPECT_EQ(std::count(instances.begin(), instances.end(), instance), 0)
                                << k << " axis " << i << " keeps its default";
                        }
                    }
                }
                // Moved instances live on under the new axes; only those of the short kind and the
                // later kinds must be gone.
                if (k < shortAt)
                    continue;
                for (const GUID& instance : instances)
                    EXPECT_FALSE(store::Exists(L"local", instance)) << k << " unmoved instances go";
            }
        }
    }
}

// An axis list short of the axes expected is the one shortfall that keeps the old object: the new
// object goes again and nothing has moved.
TEST_F(Step7To8Test, AnAxisListShortOfTheExpectedAxesKeepsTheOldObjectAsItWas) {
    store::Builder builder;
    const OldLayoutDevice made = AddOldLayoutDevice(builder, StoreClass::Q62xLogicalDevice);
    ASSERT_EQ(builder.Commit(), S_OK);
    // Counted with the old device complete, so that any object left over from the abandoned
    // replacement would raise the number.
    const size_t objects = store::ObjectCount(L"local");
    // The first read of an axis list is the old object's own; the second the new object's.
    store::InjectFault(
        {.method = "IobsObject::GetReferenceArray", .attribute = StoreAttribute::AxisObjects, .nth = 2});
    EXPECT_EQ(Rebuild(made.device, StoreClass::Q62xLogicalDevice), made.device);
    store::ClearFaults();
    // The axis check comes before the containers are detached, so references and lists must be
    // intact. Values are not compared, because the pre-fix has already written to the old object
    // by then.
    for (const auto& [role, container] : made.containers) {
        EXPECT_EQ(ListOf(made.device, *OldLayoutContainerReference(StoreClass::Q62xLogicalDevice, role)),
                  std::vector<GUID>{container});
        EXPECT_EQ(Instances(container).size(), OldLayoutInstanceCount(StoreClass::Q62xLogicalDevice, role));
    }
    EXPECT_EQ(store::ObjectCount(L"local"), objects) << "the new object is gone again";
}

TEST_F(Step7To8Test, OnlyUsersWhoseCurrentSettingsWereTheOldObjectAreRepointed) {
    store::Builder builder;
    const OldLayoutDevice made = AddOldLayoutDevice(builder, StoreClass::Q61xLogicalDevice);
    const GUID other = builder.Add(StoreClass::Q61xLogicalDevice, {{StoreAttribute::Name, "Other"}}, false);
    const GUID current = builder.Add(kMotionController, {}, false);
    const GUID notCurrent = builder.Add(kMotionController, {}, false);
    // The first user lists the device twice, to show that every matching entry is replaced; the
    // second lists it after another device, to show that the other entry and the order are kept.
    // The step looks for users only in the old object's UsedBy list, which is therefore filled
    // here.
    builder.References(current, StoreAttribute::Contains, {made.device, made.device})
        .Reference(current, 0x20C00014, made.device)
        .References(notCurrent, StoreAttribute::Contains, {other, made.device})
        .Reference(notCurrent, 0x20C00014, other)
        .References(made.device, StoreAttribute::UsedBy, {current, notCurrent});
    ASSERT_EQ(builder.Commit(), S_OK);
    const GUID rebuilt = Rebuild(made.device, StoreClass::Q61xLogicalDevice);
    ASSERT_NE(rebuilt, made.device);
    EXPECT_EQ(ListOf(current, StoreAttribute::Contains), (std::vector<GUID>{rebuilt, rebuilt}));
    EXPECT_EQ(ListOf(current, 0x20C00014), std::vector<GUID>{rebuilt});
    EXPECT_EQ(ListOf(notCurrent, StoreAttribute::Contains), (std::vector<GUID>{other, rebuilt}));
    EXPECT_EQ(ListOf(notCurrent, 0x20C00014), std::vector<GUID>{other}) << "its current settings stay";
    EXPECT_EQ(ListOf(rebuilt, StoreAttribute::UsedBy), (std::vector<GUID>{current, notCurrent}));
    // The old Q61x layout has no Gearing container, so that move is skipped without ending the
    // later ones, and the axes have no such settings of their own.
    for (const GUID& axis : ListOf(rebuilt, StoreAttribute::AxisObjects))
        EXPECT_EQ(ListOf(axis, 0x20C00017), std::vector<GUID>{}) << "no Gearing Settings";
}

TEST_F(Step7To8Test, TheMovesReplaceEveryDefaultAndAnAlreadyRebuiltDeviceIsLeftAlone) {
    store::Builder builder;
    const OldLayoutDevice made = AddOldLayoutDevice(builder, StoreClass::Q65xLogicalDevice, "Rig", true);
    ASSERT_EQ(builder.Commit(), S_OK);
    // Read now, because the rebuild removes the containers that list these instances.
    const std::vector<GUID> gearing = Instances(made.containers.at(SettingsRole::Gearing));
    const std::vector<GUID> pwm = Instances(made.containers.at(SettingsRole::Pwm));
    const GUID rebuilt = Rebuild(made.device, StoreClass::Q65xLogicalDevice);
    const std::vector<GUID> axes = ListOf(rebuilt, StoreAttribute::AxisObjects);
    ASSERT_EQ(axes.size(), 8u);
    for (size_t i = 0; i < axes.size(); ++i) {
        EXPECT_EQ(ListOf(axes[i], 0x20C00017), std::vector<GUID>{gearing[i]}) << "from the old 0x20C00018";
        EXPECT_EQ(Value(gearing[i], StoreAttribute::Name), "Gearing Settings");
        // The axis is the sole user left: neither the old container nor the old device may remain
        // in the list.
        EXPECT_EQ(ListOf(gearing[i], StoreAttribute::UsedBy), std::vector<GUID>{axes[i]});
    }
    // Axis 0's container now lists exactly the two old PWM instances in their old order, with no
    // default beside them.
    EXPECT_EQ(Instances(ListOf(axes[0], 0x20C0001D)[0]), pwm);
    EXPECT_EQ(ListOf(rebuilt, StoreAttribute::Contains), axes);

    const size_t objects = store::ObjectCount(L"local");
    store::StartCallLog();
    // The rebuilt object already lists axes, which makes the step return before the pre-fix and
    // before it creates anything. The pointer therefore still designates the same object.
    EXPECT_EQ(Rebuild(rebuilt, StoreClass::Q65xLogicalDevice), rebuilt);
    EXPECT_EQ(Calls("IobsObject::SetU32"), 0) << "not even the pre-fix runs";
    EXPECT_EQ(store::ObjectCount(L"local"), objects);
}

TEST_F(Step7To8Test, TheFindReferenceCheckClearsPositiveLimitsOnlyWithOneInstancePerAxis) {
    struct Case {
        const char* limit;
        const char* after;
    };
    // Zero, a positive and a negative limit: only the positive one may change.
    for (const Case& c : {Case{"0", "0"}, Case{"3.5", "0"}, Case{"-2", "-2"}}) {
        store::Builder builder;
        const OldLayoutDevice made = AddOldLayoutDevice(builder, StoreClass::TwoAxisLogicalDevice);
        for (const GUID& instance : Instances(made.containers.at(SettingsRole::FindReference)))
            builder.Set(instance, 0x68C00080, c.limit);
        ASSERT_EQ(builder.Commit(), S_OK);
        store::StartCallLog();
        // Runs the pre-fix alone, so that the old containers are still there to be read.
        PrepareStep7To8_TwoAxis(Object(made.device));
        for (const GUID& instance : Instances(made.containers.at(SettingsRole::FindReference)))
            EXPECT_EQ(Value(instance, 0x68C00080), c.after) << c.limit;
        // Fourteen F64 writes happen in every case. The limit of 3.5 adds one for each of the two
        // instances, which makes 16; for 0 and -2 the total stays at 14.
        EXPECT_EQ(Calls("IobsObject::SetF64"), (std::string(c.limit) == "3.5" ? 2 : 0) + 4 + 2 + 8)
            << "the check writes only where the limit was above 0";
        EXPECT_EQ(Value(Instances(made.containers.at(SettingsRole::DigitalIo))[3], 0x58C00021), "8");
        EXPECT_EQ(Value(made.containers.at(SettingsRole::Encoder), 0x58C00013), "4");
        EXPECT_EQ(Value(made.device, StoreAttribute::AxisCount), "2");
    }
    store::Builder builder;
    const OldLayoutDevice three = AddOldLayoutDevice(builder, StoreClass::Q62xLogicalDevice);
    const GUID findReference = three.containers.at(SettingsRole::FindReference);
    std::vector<GUID> instances = Instances(findReference);
    // Leaves three instances for four axes. Their limits are all positive, so only the count
    // comparison can keep them from being cleared.
    instances.pop_back();
    builder.References(findReference, LayoutAttribute::InstanceList, instances);
    for (const GUID& instance : instances)
        builder.Set(instance, 0x68C00080, "3.5");
    ASSERT_EQ(builder.Commit(), S_OK);
    PrepareStep7To8_Q62x(Object(three.device));
    EXPECT_EQ(Value(instances[0], 0x68C00080), "3.5") << "three instances of four: no change";
}

class MigrationTest : public UpgradeFixture {};

TEST_F(MigrationTest, CopiesKeepTheirIdsApartAndAFailedReadWritesNothing) {
    store::Builder builder;
    // 0x68C0002E is a source here and a target on the control loop, so a copy that mixed up the
    // two sides would leave 7 where 6 is expected.
    const GUID motionIo =
        builder.Add(StoreClass::SettingsContainer, {{0x68C00029, "6"}, {0x68C0002E, "7"}}, false);
    const GUID loop = builder.Add(StoreClass::ControlLoopSettings, {{0x68C00016, "99"}}, false);
    const GUID trajectory = builder.Add(StoreClass::SettingsContainer, {{0x58C00070, "5"}}, false);
    const GUID other = builder.Add(StoreClass::SettingsContainer, {{0x58C00070, "1"}}, false);
    ASSERT_EQ(builder.Commit(), S_OK);
    MigrateControlLoopValues(Object(motionIo), Object(loop));
    EXPECT_EQ(Value(loop, 0x68C0002E), "6");
    EXPECT_EQ(Value(loop, 0x68C00034), "7");
    EXPECT_EQ(Value(loop, 0x68C00016), "99") << "Motion I/O 0x68C00015 was never written: no copy";
    // An attribute without a readable source stays unset on the target; it does not receive a
    // zero.
    EXPECT_EQ(Value(loop, 0x68C00010), "(none)");
    // This value is converted in place: 5 becomes 1, and 1 becomes 0. Two objects are used because
    // the result for the first is itself an input with a different result.
    MigrateTrajectoryValues(Object(trajectory));
    MigrateTrajectoryValues(Object(other));
    EXPECT_EQ(Value(trajectory, 0x58C00070), "1");
    EXPECT_EQ(Value(other, 0x58C00070), "0");
    // Neither this attribute nor the next was set by the builder, so both values come from the
    // migration.
    EXPECT_EQ(Value(other, 0x58C00073), "1");
    EXPECT_EQ(Value(other, 0x68C00041), "1000");
}

class RelinkTest : public UpgradeFixture {};

TEST_F(RelinkTest, AContainerCountBeyondItsListStopsThatAxisAndACountOfZeroLeavesItAlone) {
    store::Builder builder;
    // This device has its axes from the start, so the links can be rebuilt without running the
    // step first.
    const GUID device = builder.Add(StoreClass::Q62xLogicalDevice, {}, true);
    ASSERT_EQ(builder.Commit(), S_OK);
    const std::vector<GUID> axes = ListOf(device, StoreAttribute::AxisObjects);
    const GUID digitalIo = ListOf(axes[0], 0x20C0001A)[0];
    const GUID adc = ListOf(axes[1], 0x20C0001B)[0];
    // Axis 0 gets a count far beyond its list, one that fits in an unsigned 32-bit value but not
    // in a signed one. Axis 1 gets a zero count and an unrelated entry in its container, which
    // shows whether that list was touched. Axis 2 is left as created for comparison.
    builder.Set(digitalIo, LayoutAttribute::InstanceCount, "4000000000")
        .Set(adc, LayoutAttribute::InstanceCount, "0")
        .References(adc, StoreAttribute::Contains, {axes[3]});
    ASSERT_EQ(builder.Commit(), S_OK);
    // A count beyond the list cuts one axis short but is no failure of the whole: the other axes
    // are still linked and the result is TRUE.
    EXPECT_EQ(RelinkLogicalDevice(Object(device)), TRUE);
    EXPECT_EQ(ListOf(device, StoreAttribute::Contains), axes);
    EXPECT_EQ(ListOf(digitalIo, StoreAttribute::Contains), std::vector<GUID>{});
    // A complete axis has 11 entries, as axis 1 shows below. ADC, Encoder and PWM come after
    // Digital I/O, so 11 - 3 = 8 remain.
    EXPECT_EQ(ListOf(axes[0], StoreAttribute::Contains).size(), 8u) << "stopped after Digital I/O";
    // The unrelated entry survives, so a zero count leaves the container's list as it was instead
    // of emptying it, and the axis goes on to its remaining kinds.
    EXPECT_EQ(ListOf(adc, StoreAttribute::Contains), std::vector<GUID>{axes[3]});
    EXPECT_EQ(ListOf(axes[1], StoreAttribute::Contains).size(), 11u);
    // The ordinary result: the container's settings list equals its instance list, and the
    // instance names the container as its user.
    const GUID encoder = ListOf(axes[2], 0x20C0001C)[0];
    EXPECT_EQ(ListOf(encoder, StoreAttribute::Contains), Instances(encoder));
    EXPECT_EQ(ListOf(Instances(encoder)[0], StoreAttribute::UsedBy), std::vector<GUID>{encoder});
}

TEST_F(RelinkTest, AFailingLinkEndsTheRebuildWithFalse) {
    store::Builder builder;
    const GUID device = builder.Add(StoreClass::Q62xLogicalDevice, {}, true);
    ASSERT_EQ(builder.Commit(), S_OK);
    // Two links succeed and the third fails. Unlike the excessive count above, a failed link makes
    // the whole call return FALSE.
    store::InjectFault({.method = "IobsObject::AddToReferenceArray", .nth = 3});
    EXPECT_EQ(RelinkLogicalDevice(Object(device)), FALSE);
}

} // namespace
