// Steps 8 to 9 and 9 to 10 on new-layout settings sets.
#include "upgrade/testing/upgrade_fixture.h"
#include "upgrade/upgrade_steps.h"

using namespace upgrade_fixture;

namespace {

class LaterStepsTest : public UpgradeFixture {
protected:
    // The axes are read back only after the commit, so that tests can pick them by index. A failed
    // ASSERT ends Build alone; the calling test runs on.
    void Build(const GUID& cls) {
        store::Builder builder;
        device = builder.Add(cls, {}, true);
        ASSERT_EQ(builder.Commit(), S_OK);
        axes = ListOf(device, StoreAttribute::AxisObjects);
    }
    // Reads a single reference as a list and takes its first entry. An empty list gives GUID_NULL,
    // so a missing target shows up as a failed comparison and not as an access past the end.
    GUID At(const GUID& object, ULONG reference) const {
        const std::vector<GUID> target = ListOf(object, reference);
        return target.empty() ? GUID_NULL : target[0];
    }
    GUID device;
    std::vector<GUID> axes;
};

TEST_F(LaterStepsTest, EveryQ65xAxisGetsAControlLoopContainerOnce) {
    Build(StoreClass::Q65xLogicalDevice);
    const GUID old = At(axes[0], 0x20C00018);
    const GUID user = axes[3]; // a further user of the old instance
    store::Builder builder;
    // The two names differ only in case, to show that the rename needs the exact spelling. The
    // user stands twice in the list, so the move must keep duplicates and their order.
    builder.Set(old, StoreAttribute::Name, "Control Loop Settings")
        .Set(At(axes[1], 0x20C00018), StoreAttribute::Name, "control loop settings")
        .References(old, StoreAttribute::UsedBy, {axes[0], user, user});
    ASSERT_EQ(builder.Commit(), S_OK);
    // Taken before the step, because the step swaps an entry of this list.
    const std::vector<GUID> listBefore = ListOf(axes[0], StoreAttribute::Contains);

    UpgradeStep8To9_Q65x(Object(device), configuration);
    const GUID container = At(axes[0], 0x20C00018);
    ASSERT_NE(container, old);
    EXPECT_EQ(Value(container, StoreAttribute::Name), "Control Loop Settings");
    EXPECT_EQ(Value(container, 0xE2C04014), "{1,2}");
    const std::vector<GUID> loops = Instances(container);
    // Fatal, since the lines below index both entries.
    ASSERT_EQ(loops.size(), 2u);
    EXPECT_EQ(loops[0], old);
    EXPECT_EQ(Value(old, StoreAttribute::Name), "Control Loop 1");
    EXPECT_EQ(Value(loops[1], StoreAttribute::Name), "Control Loop 2");
    EXPECT_EQ(Value(loops[1], 0x58C0005E), "2");
    EXPECT_EQ(ListOf(container, StoreAttribute::UsedBy), (std::vector<GUID>{axes[0], user, user}));
    EXPECT_EQ(ListOf(old, StoreAttribute::UsedBy), std::vector<GUID>{container});
    std::vector<GUID> listAfter = listBefore;
    // Swapping the id in the saved copy keeps every other entry at its index, so the comparison
    // also fails if the container was appended at the end.
    std::replace(listAfter.begin(), listAfter.end(), old, container);
    EXPECT_EQ(ListOf(axes[0], StoreAttribute::Contains), listAfter) << "in the old instance's place";
    EXPECT_EQ(Value(Instances(At(axes[1], 0x20C00018))[0], StoreAttribute::Name), "control loop settings");
    EXPECT_EQ(Value(At(axes[7], 0x20C00013), 0x58C00052), "3");

    const size_t objects = store::ObjectCount(L"local");
    UpgradeStep8To9_Q65x(Object(device), configuration);
    EXPECT_EQ(store::ObjectCount(L"local"), objects) << "axis 0 already holds a container";
}

TEST_F(LaterStepsTest, StepNineToTenWritesEveryEncoderAndSkipsWhatIsMissing) {
    Build(StoreClass::Q65xLogicalDevice);
    store::Builder builder;
    // Each axis loses a different reference: axis 1 the one under 0x20C00014, axis 2 the one under
    // 0x20C0001C. What remains on each must still be written.
    builder.Reference(axes[1], 0x20C00014, GUID_NULL).Reference(axes[2], 0x20C0001C, GUID_NULL);
    const GUID encoders = At(axes[3], 0x20C0001C);
    const GUID second = builder.Add(StoreClass::SettingsContainer, {}, false);
    // The first instance stays and a bare one follows, so the value on the second proves that the
    // step goes past the first entry.
    builder.References(encoders, LayoutAttribute::InstanceList, {Instances(encoders)[0], second});
    ASSERT_EQ(builder.Commit(), S_OK);
    UpgradeStep9To10_Q65x(Object(device), configuration);
    EXPECT_EQ(Value(Instances(At(axes[1], 0x20C0001C))[0], 0x68C00017), "11") << "no Motion I/O object";
    EXPECT_EQ(Value(At(axes[2], 0x20C00014), 0x58C00133), "1") << "no Encoder container";
    EXPECT_EQ(Value(second, 0x68C00017), "11");
}

TEST_F(LaterStepsTest, ALumoraAxisWithoutItsSettingsIsPassedOver) {
    store::Builder builder;
    device = builder.Add(StoreClass::LumoraLogicalDevice, {}, false);
    std::vector<GUID> lumoraAxes, settings;
    for (int i = 0; i < 3; ++i) {
        lumoraAxes.push_back(builder.Add(StoreClass::SettingsContainer, {}, false));
        settings.push_back(builder.Add(StoreClass::SettingsContainer, {}, false));
        // Settings 1 exist but no axis names them, so they must stay unwritten. Axis 2 comes after
        // the gap and shows that the step goes on instead of stopping there.
        if (i != 1)
            builder.Reference(lumoraAxes[i], 0x20C00017, settings[i]);
    }
    builder.References(device, StoreAttribute::AxisObjects, lumoraAxes);
    ASSERT_EQ(builder.Commit(), S_OK);
    UpgradeStep9To10_Lumora(Object(device), configuration);
    EXPECT_EQ(Value(settings[0], 0x58C00012), "207");
    EXPECT_EQ(Value(settings[1], 0x58C00012), "(none)");
    EXPECT_EQ(Value(settings[2], 0x58C00012), "207");
}

} // namespace
