// Whole upgrades from data version 0 to 10 of each class, checked on the values the steps' tables give,
// and a store failure injected at every n-th call of such an upgrade.
#include "upgrade/testing/upgrade_fixture.h"
#include "upgrade/upgrade_dispatcher.h"

using namespace upgrade_fixture;

namespace {

constexpr GUID kMotionController = GuidFromText("{0D195B04-376F-416B-82B3-58E4C8A5FC5F}");

struct Built {
    OldLayoutDevice set;
    GUID controller;
};

// An old-layout settings set of data version 0, the current settings of a controller.
Built BuildSet(const GUID& cls, const std::wstring& system = L"local") {
    store::Builder builder(system);
    Built built{AddOldLayoutDevice(builder, cls, "Rig", cls == StoreClass::Q65xLogicalDevice),
                builder.Add(kMotionController, {{StoreAttribute::Name, "Board 1"}}, false)};
    builder.Link(built.controller, built.set.device)
        .Reference(built.controller, 0x20C00014, built.set.device);
    auto numbered = [&](SettingsRole role, ULONG attribute) {
        if (auto found = built.set.containers.find(role); found != built.set.containers.end()) {
            int number = 0;
            for (const GUID& instance : Instances(found->second))
                builder.Set(instance, attribute, std::to_string(++number));
        }
    };
    numbered(SettingsRole::Encoder, 0x58C0001A);
    numbered(SettingsRole::Adc, 0x58C0001A);
    numbered(SettingsRole::DigitalIo, 0x58C00020);
    EXPECT_EQ(builder.Commit(), S_OK);
    return built;
}

class FullUpgradeTest : public UpgradeFixture {
protected:
    // Upgrades from 0 to 10 and answers the object the caller's pointer then designates.
    GUID Upgrade(const GUID& id, HRESULT expected = S_OK) {
        IobsObject* device = Take(id);
        EXPECT_EQ(UpgradeLogicalDevice(&device, 0, 10), expected);
        GUID result = GUID_NULL;
        device->GetID(&result);
        device->Release();
        return result;
    }
    static std::vector<GUID> Axes(const GUID& device) { return ListOf(device, StoreAttribute::AxisObjects); }
    static GUID At(const GUID& object, ULONG reference) {
        const std::vector<GUID> target = ListOf(object, reference);
        return target.empty() ? GUID_NULL : target[0];
    }
    IobsObjectPtr Object(const GUID& id) const { return UpgradeFixture::Object(id); }
};

TEST_F(FullUpgradeTest, AQ62xSetEndsInTheNewLayoutWithEveryStepsValues) {
    const Built built = BuildSet(StoreClass::Q62xLogicalDevice);
    const std::vector<GUID> oldMotionIo = Instances(built.set.containers.at(SettingsRole::MotionIo));
    const std::vector<GUID> oldEncoders = Instances(built.set.containers.at(SettingsRole::Encoder));
    const std::vector<GUID> oldPwm = Instances(built.set.containers.at(SettingsRole::Pwm));
    const GUID device = Upgrade(built.set.device);

    EXPECT_NE(device, built.set.device);
    EXPECT_FALSE(store::Exists(L"local", built.set.device));
    for (const auto& [role, container] : built.set.containers)
        EXPECT_FALSE(store::Exists(L"local", container)) << static_cast<int>(role);
    EXPECT_EQ(Object(device).GetClass().GetID(), StoreClass::Q62xLogicalDevice);
    EXPECT_EQ(Value(device, StoreAttribute::Name), "Rig");
    EXPECT_EQ(At(built.controller, 0x20C00014), device);
    EXPECT_EQ(ListOf(built.controller, StoreAttribute::Contains), std::vector<GUID>{device});
    EXPECT_EQ(Value(device, 0x58C00037), "1") << "the step 4 to 5 value, carried over";
    EXPECT_EQ(Value(device, 0x58C000A3), "4");
    EXPECT_EQ(Value(device, 0xE2C0406A), "(none)") << "an empty pair list sets no flags";

    const std::vector<GUID> axes = Axes(device);
    ASSERT_EQ(axes.size(), 4u);
    EXPECT_EQ(ListOf(device, StoreAttribute::Contains), axes);
    for (ULONG i = 0; i < 4; ++i) {
        const GUID motionIo = At(axes[i], 0x20C00014);
        EXPECT_EQ(motionIo, oldMotionIo[i]);
        EXPECT_EQ(Value(motionIo, StoreAttribute::Name), "Motion I/O Settings");
        EXPECT_EQ(Value(motionIo, 0x58C00103), i == 1 ? "1" : "2");
        EXPECT_EQ(Value(motionIo, 0x68C000D7), "10");
        EXPECT_EQ(Value(motionIo, 0x58C000FF), "0") << "the pre-fix";
        EXPECT_EQ(Value(motionIo, 0x68C00095), "2147483647") << "the step to 3";
        const GUID axisConfiguration = At(axes[i], 0x20C00013);
        EXPECT_EQ(Value(axisConfiguration, 0x68C00012), "16") << "step 6 to 7";
        EXPECT_EQ(Value(axisConfiguration, 0x58C0003A), "2");
        EXPECT_EQ(Instances(At(axes[i], 0x20C0001C)), std::vector<GUID>{oldEncoders[i]});
        EXPECT_EQ(Value(oldEncoders[i], 0x68C00017), "11") << "step 9 to 10";
        EXPECT_EQ(Value(oldEncoders[i], 0x58C00030), "4");
        EXPECT_EQ(Value(At(axes[i], 0x20C00015), 0x68C00041), "1000");
        EXPECT_NE(At(axes[i], 0x20C00034), GUID_NULL) << "the per-axis synchronization settings";
        EXPECT_EQ(ListOf(motionIo, StoreAttribute::UsedBy), std::vector<GUID>{axes[i]});
    }
    EXPECT_EQ(Instances(At(axes[0], 0x20C0001D)), oldPwm);
    EXPECT_FALSE(store::HasPendingChanges(L"local"));
}

TEST_F(FullUpgradeTest, EachOtherClassEndsInItsNewLayout) {
    const Built q61x = BuildSet(StoreClass::Q61xLogicalDevice);
    const GUID q61xDevice = Upgrade(q61x.set.device);
    EXPECT_EQ(Object(q61xDevice).GetClass().GetID(), StoreClass::Q61xLogicalDevice);
    EXPECT_EQ(Value(q61xDevice, 0x58C00037), "0");
    for (const GUID& axis : Axes(q61xDevice)) {
        EXPECT_EQ(At(axis, 0x20C00017), GUID_NULL) << "no Gearing Settings";
        EXPECT_EQ(Value(At(axis, 0x20C00014), 0x68C00300), "0");
    }

    const Built q65x = BuildSet(StoreClass::Q65xLogicalDevice);
    const GUID q65xDevice = Upgrade(q65x.set.device);
    const std::vector<GUID> q65xAxes = Axes(q65xDevice);
    ASSERT_EQ(q65xAxes.size(), 8u);
    for (const GUID& axis : q65xAxes) {
        const GUID loops = At(axis, 0x20C00018);
        EXPECT_EQ(Value(loops, StoreAttribute::Name), "Control Loop Settings");
        EXPECT_EQ(Instances(loops).size(), 2u);
        EXPECT_EQ(Value(At(axis, 0x20C00013), 0x58C00052), "3") << "step 8 to 9";
        EXPECT_EQ(Value(At(axis, 0x20C00014), 0x58C00133), "1") << "step 9 to 10";
        EXPECT_EQ(Value(At(axis, 0x20C00014), 0x68C00146), "200") << "step 6 to 7";
        EXPECT_EQ(Value(At(axis, 0x20C00013), 0x68C00012), "16");
    }

    const Built twoAxis = BuildSet(StoreClass::TwoAxisLogicalDevice);
    const std::vector<GUID> digitalIo = Instances(twoAxis.set.containers.at(SettingsRole::DigitalIo));
    const GUID twoAxisDevice = Upgrade(twoAxis.set.device);
    EXPECT_EQ(Object(twoAxisDevice).GetClass().GetID(), StoreClass::Q62xLogicalDevice);
    EXPECT_EQ(Value(twoAxisDevice, 0x58C000A3), "2");
    const std::vector<GUID> axes = Axes(twoAxisDevice);
    ASSERT_EQ(axes.size(), 4u);
    EXPECT_EQ(Instances(At(axes[0], 0x20C0001A)), (std::vector<GUID>{digitalIo[0], digitalIo[2]}));
    EXPECT_EQ(Instances(At(axes[1], 0x20C0001A)), (std::vector<GUID>{digitalIo[1], digitalIo[3]}));
    EXPECT_EQ(Value(At(axes[0], 0x20C0001A), 0xE2C04014), "{1,3}");
    EXPECT_EQ(Value(axes[0], 0x58C00024), "2");
    EXPECT_EQ(Instances(At(axes[2], 0x20C0001A)), std::vector<GUID>{});
    EXPECT_EQ(Value(At(axes[0], 0x20C00014), 0x58C00103), "20") << "the two-axis table";
    EXPECT_FALSE(store::HasPendingChanges(L"local"));
}

// How an axis of the new layout reaches its settings of a kind: the instance its reference names, or the
// first instance of the axis's own container (settings containers for the control loop as well).
struct Reach {
    ULONG reference;
    bool contained;
};
// The old containers in the order step 7 to 8 moves them.
constexpr SettingsRole kMoveOrder[] = {
    SettingsRole::AxisConfiguration,
    SettingsRole::MotionIo,
    SettingsRole::Trajectory,
    SettingsRole::FindReference,
    SettingsRole::Gearing,
    SettingsRole::DigitalIo,
    SettingsRole::Adc,
    SettingsRole::Encoder,
    SettingsRole::Pwm,
};
// A value compared after the upgrade: on the settings of an axis reached so, the attribute, and the
// kind whose settings it comes from (itself, or the one a migration copies it from).
struct Compared {
    Reach reach;
    ULONG attribute;
    SettingsRole from;
};
constexpr Reach kAxisConfiguration = {0x20C00013, false}, kMotionIo = {0x20C00014, false},
                kTrajectory = {0x20C00015, false}, kFindReference = {0x20C00016, false},
                kControlLoop = {0x20C00018, false}, kMotionIoTarget = {0x20C00019, false},
                kDigitalIo = {0x20C0001A, true}, kAdc = {0x20C0001B, true}, kEncoder = {0x20C0001C, true};
constexpr Compared kCompared[] = {
    {kAxisConfiguration, 0x68C00012, SettingsRole::AxisConfiguration},
    {kAxisConfiguration, 0x58C0003A, SettingsRole::AxisConfiguration},
    {kMotionIo, 0x58C00103, SettingsRole::MotionIo},
    {kMotionIo, 0x68C000D7, SettingsRole::MotionIo},
    {kMotionIo, 0x58C000FF, SettingsRole::MotionIo},
    {kMotionIo, 0x68C00095, SettingsRole::MotionIo},
    {kTrajectory, 0x68C00041, SettingsRole::Trajectory},
    {kTrajectory, 0x58C00070, SettingsRole::Trajectory},
    {kTrajectory, 0x58C00073, SettingsRole::Trajectory},
    {kFindReference, 0x58C0018A, SettingsRole::FindReference},
    {kDigitalIo, 0x58C00020, SettingsRole::DigitalIo},
    {kDigitalIo, 0x58C00021, SettingsRole::DigitalIo},
    {kAdc, 0x58C0001A, SettingsRole::Adc},
    {kEncoder, 0x58C0001A, SettingsRole::Encoder},
    {kEncoder, 0x68C00017, SettingsRole::Encoder},
    {kEncoder, 0x58C00030, SettingsRole::Encoder},
    {kEncoder, 0x58C00031, SettingsRole::FindReference},
    {kControlLoop, 0x68C00016, SettingsRole::MotionIo},
    {kControlLoop, 0x58C00040, SettingsRole::MotionIo},
    {kMotionIoTarget, 0x58C00011, SettingsRole::MotionIo},
    {kMotionIoTarget, 0x68C00020, SettingsRole::MotionIo},
};

// The settings of the axis that the reach names: a settings container stands for its first instance.
GUID SettingsOf(const GUID& axis, const Reach& reach) {
    const std::vector<GUID> named = ListOf(axis, reach.reference);
    if (named.empty())
        return GUID_NULL;
    if (!reach.contained && !store::CurrentValue(L"local", named[0], LayoutAttribute::InstanceList))
        return named[0];
    const std::vector<GUID> instances = Instances(named[0]);
    return instances.empty() ? GUID_NULL : instances[0];
}

// The compared values of every axis of an upgraded set, axis by axis in the order of kCompared.
std::vector<std::string> ComparedValues(const GUID& device) {
    std::vector<std::string> values;
    for (const GUID& axis : ListOf(device, StoreAttribute::AxisObjects))
        for (const Compared& compared : kCompared) {
            const GUID settings = SettingsOf(axis, compared.reach);
            values.push_back(settings == GUID_NULL ? "(no settings)" : Value(settings, compared.attribute));
        }
    return values;
}

// The old Q62x set of BuildSet with the container of the role holding `kept` instances.
Built BuildShortSet(SettingsRole role, size_t kept) {
    Built built = BuildSet(StoreClass::Q62xLogicalDevice);
    const GUID container = built.set.containers.at(role);
    std::vector<GUID> instances = Instances(container);
    store::Builder builder;
    for (size_t i = kept; i < instances.size(); ++i)
        builder.Remove(instances[i]);
    instances.resize(kept);
    builder.References(container, LayoutAttribute::InstanceList, instances);
    EXPECT_EQ(builder.Commit(), S_OK);
    return built;
}

// A container of any kind short of its instances, upgraded from 0 to 10: the kinds moved before it
// carry, value by value, what the upgrade of a whole set gives them; it and the later kinds what a set
// whose first container is empty (nothing moved) gives them; the migrations copy from what the axes
// then hold. The rebuilt set replaces the old one for its controller in every case.
TEST_F(FullUpgradeTest, AShortContainerGivesTheKindsMovedBeforeItTheirValuesAndTheRestTheDefaults) {
    const std::vector<std::string> whole =
        ComparedValues(Upgrade(BuildSet(StoreClass::Q62xLogicalDevice).set.device));
    const std::vector<std::string> nothingMoved =
        ComparedValues(Upgrade(BuildShortSet(SettingsRole::AxisConfiguration, 0).set.device));
    ASSERT_EQ(whole.size(), 4 * std::size(kCompared));
    ASSERT_NE(whole, nothingMoved);
    for (size_t shortAt = 0; shortAt < std::size(kMoveOrder); ++shortAt) {
        const SettingsRole role = kMoveOrder[shortAt];
        for (size_t kept : {role == SettingsRole::Pwm ? size_t{1} : size_t{3}, size_t{0}}) {
            SCOPED_TRACE(testing::Message() << "container " << shortAt << " keeps " << kept);
            const Built built = BuildShortSet(role, kept);
            const GUID device = Upgrade(built.set.device);
            ASSERT_NE(device, built.set.device);
            EXPECT_EQ(At(built.controller, 0x20C00014), device);
            const std::vector<GUID> axes = Axes(device);
            ASSERT_EQ(axes.size(), 4u);
            for (const GUID& axis : axes)
                EXPECT_NE(At(axis, 0x20C00034), GUID_NULL) << "the per-axis synchronization settings";
            const std::vector<std::string> values = ComparedValues(device);
            ASSERT_EQ(values.size(), whole.size());
            for (size_t at = 0; at < values.size(); ++at) {
                const Compared& compared = kCompared[at % std::size(kCompared)];
                const size_t source = std::find(std::begin(kMoveOrder), std::end(kMoveOrder), compared.from) -
                                      std::begin(kMoveOrder);
                EXPECT_EQ(values[at], source < shortAt ? whole[at] : nothingMoved[at])
                    << "axis " << at / std::size(kCompared) << " attribute " << std::hex
                    << compared.attribute;
            }
            EXPECT_FALSE(store::HasPendingChanges(L"local"));
        }
    }
}

// A store failure at the n-th call of a whole upgrade leaves the configuration as the last successful
// commit left it: nothing pending, the caller's pointer on a whole settings set of either layout.
TEST_F(FullUpgradeTest, AStoreFailureAtAnyCallLeavesTheLastCommittedState) {
    for (const GUID& cls : {StoreClass::Q62xLogicalDevice, StoreClass::Q61xLogicalDevice,
                            StoreClass::Q65xLogicalDevice, StoreClass::TwoAxisLogicalDevice}) {
        const std::wstring baseline = L"walk-baseline";
        const Built reference = BuildSet(cls, baseline);
        {
            IobsConfiguration* raw = nullptr;
            IobsObject* device = nullptr;
            ASSERT_EQ(obsGetConfiguration(baseline.c_str(), 0, &raw), S_OK);
            ASSERT_EQ(raw->GetObject(reference.set.device, &device), S_OK);
            raw->Release();
            store::StartCallLog();
            ASSERT_EQ(UpgradeLogicalDevice(&device, 0, 10), S_OK);
            store::StopCallLog();
            device->Release();
        }
        // Every commit of the configuration, and calls in between.
        std::vector<store::Call> log = store::CallLog();
        std::erase_if(log, [&](const store::Call& call) { return call.system != baseline; });
        std::vector<ULONG> walk;
        for (ULONG n = 1; n <= log.size(); ++n)
            if (log[n - 1].method == "IobsConfiguration::Commit" || n % (log.size() / 12 + 1) == 0)
                walk.push_back(n);
        for (ULONG n : walk) {
            const std::wstring system = L"walk-" + std::to_wstring(n);
            const Built built = BuildSet(cls, system);
            IobsConfiguration* raw = nullptr;
            IobsObject* device = nullptr;
            ASSERT_EQ(obsGetConfiguration(system.c_str(), 0, &raw), S_OK);
            ASSERT_EQ(raw->GetObject(built.set.device, &device), S_OK);
            const ULONG fault = store::InjectFault({.system = system, .nth = n});
            HRESULT hr = S_OK;
            try {
                hr = UpgradeLogicalDevice(&device, 0, 10);
            } catch (const CobsException& e) {
                hr = e.GetHResult();
            }
            store::RemoveFault(fault);
            GUID id = GUID_NULL;
            device->GetID(&id);
            device->Release();
            raw->Release();
            const bool refusedByNameCheck =
                hr == E_FAIL && store::IsDurable(system, built.set.device) &&
                store::DurableValue(system, built.set.device, 0x5AC00009) == std::nullopt;
            EXPECT_TRUE(refusedByNameCheck || !store::HasPendingChanges(system)) << "call " << n;
            EXPECT_TRUE(store::IsDurable(system, id)) << "call " << n;
            EXPECT_TRUE(store::CurrentValue(system, id, StoreAttribute::Name) ==
                        std::optional<std::string>("Rig"))
                << "call " << n << ": the settings set keeps its name, never an empty default";
        }
    }
}

} // namespace
