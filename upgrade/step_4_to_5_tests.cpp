// Step 4 to 5: the synchronization settings, the rename, the rescale and the defaults of each class.
#include "upgrade/step_4_to_5.h"

#include "upgrade/testing/upgrade_fixture.h"
#include "upgrade/upgrade_steps.h"

#include <cmath>
#include <limits>

using namespace upgrade_fixture;

namespace {

// Covers rounding, both limits and NaN with the pure function, without a store.
TEST(RescaledValue, RoundsToAWholeNumberWithinOneTo2500) {
    struct Case {
        double value, factor, expected;
    };
    // Factor 16 cancels the division by 16, so those rows show rounding and limits alone: 2.4
    // becomes 2.9 and truncates to 2, and 0.3 becomes 0.8, truncates to 0 and is raised to 1. The
    // rows with factor 1 show the division itself.
    const Case cases[] = {
        {160, 16, 160},    {2.4, 16, 2},
        {0.3, 16, 1},      {4000, 16, 2500},
        {40, 1, 3},        {7, 1, 1},
        {-3.7, 16, 1},     {-0.9, 16, 1},
        {1e300, 16, 2500}, {std::numeric_limits<double>::quiet_NaN(), 16, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RescaledValue(c.value, c.factor), c.expected) << c.value << " x " << c.factor;
}

class Step4To5Test : public UpgradeFixture {
protected:
    IobsObjectPtr Device(const GUID& id) {
        IobsObjectPtr device;
        // Attach takes over the reference that Take returns, so no extra release is needed.
        device.Attach(Take(id));
        return device;
    }
    static std::string NameOf(const GUID& id) { return Value(id, StoreAttribute::Name); }
};

// The second call must find its own earlier container by position and name; without that the list
// would grow to 11.
TEST_F(Step4To5Test, TheSynchronizationContainerBecomesEntryTenAndARerunReplacesIt) {
    store::Builder builder;
    const OldLayoutDevice made = AddOldLayoutDevice(builder, StoreClass::Q62xLogicalDevice);
    ASSERT_EQ(builder.Commit(), S_OK);
    IobsObjectPtr device = Device(made.device);

    CreateSynchronizationSettings(device, 0x20C00013, 2);
    std::vector<GUID> list = ListOf(made.device, StoreAttribute::Contains);
    // The fixture's Q62x device starts with nine containers, so the new one lands at index 9,
    // which is entry 10.
    ASSERT_EQ(list.size(), 10u);
    const GUID container = list[9];
    EXPECT_EQ(NameOf(container), "Synchronization Settings");
    EXPECT_EQ(Value(container, 0x58C00011), "10");
    EXPECT_EQ(Value(container, 0x58C00012), "1");
    EXPECT_EQ(Value(container, 0x5AC00009), "1");
    // The back reference must name the device and nothing else, as the container has one owner.
    EXPECT_EQ(ListOf(container, StoreAttribute::UsedBy), std::vector<GUID>{made.device});
    ASSERT_EQ(Instances(container).size(), 1u);
    EXPECT_EQ(Object(Instances(container)[0]).GetClass().GetID(), StoreClass::SynchronizationSettings);
    EXPECT_EQ(ListOf(made.device, 0x20C00013).front(), container);
    EXPECT_TRUE(store::IsCheckpointed(L"local", container));

    CreateSynchronizationSettings(device, 0x20C00013, 2);
    list = ListOf(made.device, StoreAttribute::Contains);
    ASSERT_EQ(list.size(), 10u);
    // The length alone can't tell a replacement from a call that did nothing, so the id must
    // differ and the old object must be gone from the store.
    EXPECT_NE(list[9], container);
    EXPECT_FALSE(store::Exists(L"local", container));
}

// Position and name must both match. Entries named "Other" are never touched, and the three cases
// put the named entry on N, before N, and on N with entries behind it.
TEST_F(Step4To5Test, OnlyEntryNNamedSynchronizationSettingsIsDroppedAndLaterEntriesStay) {
    struct Case {
        const char* name;
        GUID cls;
        ULONG kind;
        int entries;       // settings list before, the last named "Synchronization Settings"
        size_t afterwards; // entries after the step
        bool dropped;
    };
    // In the first case N is 9, so 9 - 1 + 1 = 9. In the second N is 10 but the list has 9
    // entries, so nothing is dropped and 10 remain. In the third entry 10 goes, entries 11 and 12
    // stay, and the new one makes 12 again.
    const Case cases[] = {
        {"Q61x, entry 9 of 9", StoreClass::Q61xLogicalDevice, 6, 9, 9, true},
        {"Q62x, entry 9 of 9", StoreClass::Q62xLogicalDevice, 2, 9, 10, false},
        {"Q62x, entry 10 of 12", StoreClass::Q62xLogicalDevice, 2, 12, 12, true},
    };
    for (const Case& c : cases) {
        store::Builder builder;
        const GUID device = builder.Add(c.cls, {}, false);
        std::vector<GUID> entries;
        for (int i = 0; i < c.entries; ++i)
            entries.push_back(
                builder.Add(StoreClass::SettingsContainer, {{StoreAttribute::Name, "Other"}}, false));
        // Index of the named entry: 9 in the list of 12, otherwise the last, which is 8 in the
        // lists of 9.
        const size_t named = c.entries == 12 ? 9 : c.entries - 1;
        builder.Set(entries[named], StoreAttribute::Name, "Synchronization Settings");
        builder.References(device, StoreAttribute::Contains, entries);
        ASSERT_EQ(builder.Commit(), S_OK);

        // One reference id serves all the cases, because the function writes to the id it is given
        // and doesn't look up the class.
        CreateSynchronizationSettings(Device(device), 0x20C0001C, c.kind);
        const std::vector<GUID> list = ListOf(device, StoreAttribute::Contains);
        EXPECT_EQ(list.size(), c.afterwards) << c.name;
        EXPECT_EQ(store::Exists(L"local", entries[named]), !c.dropped) << c.name;
        for (size_t i = 0; i < entries.size(); ++i) {
            const bool listed = std::find(list.begin(), list.end(), entries[i]) != list.end();
            // Every old entry must still be listed except the named one in the cases that drop it.
            EXPECT_EQ(listed, i != named || !c.dropped) << c.name << " " << i;
        }
    }
}

// Contrasts the two ways creation can fail: a missing object returns quietly and the step goes on,
// while an exception from the access layer leaves the step at once.
TEST_F(Step4To5Test, AFailedCreationIsQuietAndAFailingWrapperEndsTheStep) {
    store::Builder builder;
    const OldLayoutDevice made = AddOldLayoutDevice(builder, StoreClass::Q62xLogicalDevice);
    ASSERT_EQ(builder.Commit(), S_OK);
    IobsObjectPtr device = Device(made.device);

    // The container is still created and only its instance fails, so the return comes before
    // linking and the list keeps its nine entries.
    store::InjectFault(
        {.method = "IobsConfiguration::CreateInstance", .cls = StoreClass::SynchronizationSettings});
    UpgradeStep4To5_Q62x(device);
    EXPECT_EQ(ListOf(made.device, StoreAttribute::Contains).size(), 9u);
    EXPECT_EQ(NameOf(made.containers.at(SettingsRole::FindReference)), "Find Reference Settings")
        << "the later stages still run";

    store::InjectFault({.method = "IobsObject::AddToReferenceArray"});
    // The first run has already renamed the container, so another name is put back; otherwise the
    // last check couldn't tell whether the rename ran again.
    store::Builder rename;
    rename.Set(made.containers.at(SettingsRole::FindReference), StoreAttribute::Name, "Homing");
    ASSERT_EQ(rename.Commit(), S_OK);
    EXPECT_THROW(UpgradeStep4To5_Q62x(device), CobsException);
    EXPECT_EQ(NameOf(made.containers.at(SettingsRole::FindReference)), "Homing");
}

TEST_F(Step4To5Test, TheRescaleUsesAxisZerosFactorAndWritesTheNewRange) {
    store::Builder builder;
    const OldLayoutDevice made = AddOldLayoutDevice(builder, StoreClass::Q62xLogicalDevice);
    const GUID motionIo = made.containers.at(SettingsRole::MotionIo);
    const std::vector<GUID> axisConfiguration =
        Instances(made.containers.at(SettingsRole::AxisConfiguration));
    // Axis 0 holds 15, so the factor is 16 and scaling by 16/16 leaves 160 as it is. Had axis 1's
    // 99 been used, the factor would be 100 and 160 would become 1000.
    builder.Set(axisConfiguration[0], 0x68C00010, "15").Set(axisConfiguration[1], 0x68C00010, "99");
    // Each pair is the setting and its old default. Axis 0 equals its default and becomes 10; the
    // others differ and are scaled, with 4000 cut to 2500 and -3.2 raised to 1.
    const char* values[4][2] = {{"5", "5"}, {"160", "5"}, {"4000", "5"}, {"-3.2", "5"}};
    for (int axis = 0; axis < 4; ++axis)
        builder.Set(Instances(motionIo)[axis], 0x68C000D4, values[axis][0])
            .Set(Instances(motionIo)[axis], 0x68C000D7, values[axis][1]);
    ASSERT_EQ(builder.Commit(), S_OK);

    // These ids are the Q62x class's Motion I/O and Axis Configuration containers, in that order;
    // swapping them would read the scale factor from the wrong settings.
    RescaleMotionIoSetting(Device(made.device), 4, 0x20C00015, 0x20C00014);
    const char* expected[] = {"10", "160", "2500", "1"};
    for (int axis = 0; axis < 4; ++axis) {
        const GUID instance = Instances(motionIo)[axis];
        EXPECT_EQ(Value(instance, 0x68C000D4), expected[axis]) << axis;
        EXPECT_EQ(Value(instance, 0x68C000D5), "0");
        EXPECT_EQ(Value(instance, 0x68C000D6), "2500");
        EXPECT_EQ(Value(instance, 0x68C000D7), "10");
    }
}

// Runs the whole step on three classes in one store, so a value written through another class's
// path or table shows up as a wrong default.
TEST_F(Step4To5Test, EachClassEndsWithItsOwnDefaults) {
    store::Builder builder;
    const OldLayoutDevice q62x = AddOldLayoutDevice(builder, StoreClass::Q62xLogicalDevice, "A");
    const OldLayoutDevice q61x = AddOldLayoutDevice(builder, StoreClass::Q61xLogicalDevice, "B");
    const OldLayoutDevice twoAxis = AddOldLayoutDevice(builder, StoreClass::TwoAxisLogicalDevice, "C");
    ASSERT_EQ(builder.Commit(), S_OK);
    UpgradeStep4To5_Q62x(Device(q62x.device));
    UpgradeStep4To5_Q61x(Device(q61x.device));
    UpgradeStep4To5_TwoAxis(Device(twoAxis.device));

    auto motionIo = [](const OldLayoutDevice& d, int axis) {
        return Instances(d.containers.at(SettingsRole::MotionIo))[axis];
    };
    auto findReference = [](const OldLayoutDevice& d, int axis) {
        return Instances(d.containers.at(SettingsRole::FindReference))[axis];
    };
    EXPECT_EQ(Value(motionIo(q62x, 1), 0x58C00103), "1");
    EXPECT_EQ(Value(motionIo(q62x, 1), 0x58C00104), "2");
    EXPECT_EQ(Value(motionIo(q62x, 2), 0x58C00128), "2");
    EXPECT_EQ(Value(motionIo(q62x, 0), 0x68C00300), "0.5");
    EXPECT_EQ(Value(q62x.device, 0x58C00037), "1");
    EXPECT_EQ(Value(motionIo(q61x, 1), 0x58C00103), "0");
    EXPECT_EQ(Value(motionIo(q61x, 2), 0x58C00128), "0");
    EXPECT_EQ(Value(motionIo(q61x, 3), 0x68C00300), "0");
    EXPECT_EQ(Value(q61x.device, 0x58C00037), "0");
    // The same attribute id is expected on the device, on Find Reference and on Axis Configuration
    // with different values, so a row must reach exactly the object its path names.
    EXPECT_EQ(Value(q61x.device, 0x58C00051), "5");
    EXPECT_EQ(Value(findReference(q61x, 0), 0x58C00051), "0");
    // Axis 3 differs from axis 0 within one container, so the defaults can't be written alike to
    // all instances.
    EXPECT_EQ(Value(findReference(q61x, 3), 0x58C00051), "1");
    EXPECT_EQ(Value(Instances(q61x.containers.at(SettingsRole::AxisConfiguration))[0], 0x58C00051), "0");
    // The two-axis values also differ per axis: 20 on axis 0 and 2 on axis 1.
    EXPECT_EQ(Value(motionIo(twoAxis, 0), 0x58C00103), "20");
    EXPECT_EQ(Value(motionIo(twoAxis, 0), 0x58C00104), "1");
    EXPECT_EQ(Value(motionIo(twoAxis, 1), 0x58C00103), "2");
    EXPECT_EQ(Value(motionIo(twoAxis, 1), 0x58C00104), "1");
    for (const OldLayoutDevice* d : {&q62x, &q61x, &twoAxis}) {
        EXPECT_EQ(NameOf(d->containers.at(SettingsRole::FindReference)), "Find Reference Settings");
        // The step appends the synchronization container, so it is the last entry whatever the
        // class's list length.
        const GUID synchronization = ListOf(d->device, StoreAttribute::Contains).back();
        EXPECT_EQ(Value(Instances(synchronization)[0], 0x58C00013), "10");
        EXPECT_EQ(Value(Instances(synchronization)[0], 0xE2C00016), "{}");
    }
}

} // namespace
