// The steps to data versions 3 and 4: the marking of every settings container and the Q62x tables.
#include "upgrade/testing/upgrade_fixture.h"
#include "upgrade/upgrade_steps.h"

using namespace upgrade_fixture;

namespace {

class StepsTo4Test : public UpgradeFixture {
protected:
    // Attach takes over the reference that Take hands out without adding another, so the returned
    // pointer is the one that releases it.
    IobsObjectPtr Device(const GUID& id) {
        IobsObjectPtr device;
        device.Attach(Take(id));
        return device;
    }
};

TEST_F(StepsTo4Test, TheMarkingReachesEveryContainerOfTheConfigurationAndSkipsUnopenableOnes) {
    store::Builder builder;
    const OldLayoutDevice first = AddOldLayoutDevice(builder, StoreClass::Q62xLogicalDevice, "First");
    const OldLayoutDevice second = AddOldLayoutDevice(builder, StoreClass::Q61xLogicalDevice, "Second");
    ASSERT_EQ(builder.Commit(), S_OK);
    const GUID unopenable = second.containers.at(SettingsRole::Adc);
    // Only opening this one container fails. The enumeration still names it, so the loop has to
    // step over it and carry on with the rest.
    store::InjectFault({.method = "IobsConfiguration::GetObject", .object = unopenable});

    store::StartCallLog();
    // Only the first device is passed, yet the containers of both are checked below: the marking
    // works on the whole configuration.
    MarkAllSettingsContainers(Device(first.device));
    for (const OldLayoutDevice* device : {&first, &second})
        for (const auto& [role, container] : device->containers)
            EXPECT_EQ(store::DurableValue(L"local", container, LayoutAttribute::ContainerMark),
                      container == unopenable ? std::nullopt : std::optional<std::string>("1"));
    // One commit for each container that could be opened; the unopenable one is skipped before its
    // write and adds none. The configuration is then committed once for all of them.
    EXPECT_EQ(Calls("IobsObject::Commit"), 16);
    EXPECT_EQ(Calls("IobsConfiguration::Commit"), 1);
}

// Containers that hold the mark already are marked again, each written and committed, and the store
// takes that as no change: nothing is pending and the configuration's commit lists nothing.
TEST_F(StepsTo4Test, MarkingAgainWritesEveryMarkAndChangesNothing) {
    store::Builder builder;
    const OldLayoutDevice first = AddOldLayoutDevice(builder, StoreClass::Q62xLogicalDevice, "First");
    const OldLayoutDevice second = AddOldLayoutDevice(builder, StoreClass::Q69xLogicalDevice, "Second");
    ASSERT_EQ(builder.Commit(), S_OK);
    MarkAllSettingsContainers(Device(first.device));
    std::vector<store::Change> heard;
    // Registered after the first marking, so that only the second one can be heard. The lambda
    // holds a reference to the local list and must be removed before the test returns.
    const ULONG cookie = store::AddChangeListener(
        [&](const std::wstring&, const std::vector<store::Change>& changes) { heard = changes; });

    store::StartCallLog();
    // The other device is passed this time, and the counts still cover the containers of both.
    MarkAllSettingsContainers(Device(second.device));
    const int containers = static_cast<int>(first.containers.size() + second.containers.size());
    EXPECT_EQ(Calls("IobsObject::SetI32"), containers);
    EXPECT_EQ(Calls("IobsObject::Commit"), containers);
    EXPECT_EQ(Calls("IobsConfiguration::Commit"), 1);
    EXPECT_FALSE(store::HasPendingChanges(L"local"));
    EXPECT_TRUE(heard.empty()) << "the commit lists nothing";
    for (const OldLayoutDevice* device : {&first, &second})
        for (const auto& [role, container] : device->containers)
            EXPECT_EQ(store::DurableValue(L"local", container, LayoutAttribute::ContainerMark), "1");
    // Reached even when a check above fails, because no ASSERT stands between the registration and
    // this line.
    store::RemoveChangeListener(cookie);
}

TEST_F(StepsTo4Test, WithoutContainersTheMarkingCommitsNothing) {
    store::Builder builder;
    const GUID device = builder.Add(StoreClass::Q69xLogicalDevice, {}, false);
    ASSERT_EQ(builder.Commit(), S_OK);
    // Logging starts after the setup, so the builder's own commit cannot be counted. With nothing
    // enumerated no mark is written, and the configuration's commit is skipped.
    store::StartCallLog();
    MarkAllSettingsContainers(Device(device));
    EXPECT_EQ(Calls("IobsConfiguration::Commit"), 0);
    EXPECT_EQ(Calls("IobsObject::SetI32"), 0);
}

TEST_F(StepsTo4Test, TheQ62xTablesWriteTheirInstancesAndOnlyAxisZeroGetsTheMark) {
    store::Builder builder;
    const OldLayoutDevice made = AddOldLayoutDevice(builder, StoreClass::Q62xLogicalDevice);
    const GUID shortList = AddContainer(builder, 2);
    // Puts a container of two instances where the device had its own, so the tables meet fewer
    // instances than the device has axes.
    builder.Reference(made.device, 0x20C00015, shortList);
    ASSERT_EQ(builder.Commit(), S_OK);
    IobsObjectPtr device = Device(made.device);

    store::StartCallLog();
    UpgradeStep0To3_Q62x(device);
    // 39 writes in all: 19 for each of the two instances and one more. The sum is taken before the
    // second step runs, so it counts the first step alone.
    EXPECT_EQ(Calls("IobsObject::SetU32") + Calls("IobsObject::SetI32") + Calls("IobsObject::SetF64"),
              1 + 2 * 19)
        << "axes 2 and 3 of a two-instance container are not written";
    UpgradeStep3To4_Q62x(device);
    const std::vector<GUID> instances = Instances(shortList);
    // The mark is on the first instance only, while the values in the loop below are the same on
    // both.
    EXPECT_EQ(Value(instances[0], 0x5AC00009), "1");
    EXPECT_EQ(Value(instances[1], 0x5AC00009), "(none)");
    for (const GUID& instance : instances) {
        EXPECT_EQ(Value(instance, 0x68C00300), "0.5");
        EXPECT_EQ(Value(instance, 0x68C00095), "2147483647");
        EXPECT_EQ(Value(instance, 0x58C0008C), "1");
        EXPECT_EQ(Value(instance, 0x68C0010C), "-10");
        EXPECT_EQ(Value(instance, 0x68C00101), "32767");
    }

    // Four values of the second instance are kept, and both steps then run again. Equal values
    // afterwards show that a repeated run leaves these four as they were.
    std::vector<std::string> before;
    for (ULONG attribute : {0x68C00300, 0x58C00605, 0x68C00603, 0x58C00116})
        before.push_back(Value(instances[1], attribute));
    UpgradeStep0To3_Q62x(device);
    UpgradeStep3To4_Q62x(device);
    std::vector<std::string> after;
    for (ULONG attribute : {0x68C00300, 0x58C00605, 0x68C00603, 0x58C00116})
        after.push_back(Value(instances[1], attribute));
    EXPECT_EQ(after, before);
}

} // namespace
