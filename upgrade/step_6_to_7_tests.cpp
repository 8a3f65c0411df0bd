// Step 6 to 7: the Axis Configuration value on every axis, and the Q65x Motion I/O values.
#include "upgrade/testing/upgrade_fixture.h"
#include "upgrade/upgrade_steps.h"

using namespace upgrade_fixture;

namespace {

class Step6To7Test : public UpgradeFixture {
protected:
    // Adds the calls of the two numeric setters made since the call log was started; a value
    // stored through another setter would not show in the totals below.
    int Writes() const { return Calls("IobsObject::SetU32") + Calls("IobsObject::SetF64"); }
};

TEST_F(Step6To7Test, EachClassWritesItsAxesAndMissingInstancesTakeNothing) {
    struct Case {
        GUID cls;
        void (*step)(IobsObject*);
        int writes;
    };
    // One Axis Configuration write per axis gives 4 and 2. The Q65x step adds 12 + 18 writes for
    // each of eight Motion I/O instances: 8 + 8 * 30 = 248.
    for (const Case& c : {Case{StoreClass::Q62xLogicalDevice, &UpgradeStep6To7_Q62x, 4},
                          Case{StoreClass::TwoAxisLogicalDevice, &UpgradeStep6To7_TwoAxis, 2},
                          Case{StoreClass::Q65xLogicalDevice, &UpgradeStep6To7_Q65x, 248}}) {
        store::Builder builder;
        const OldLayoutDevice made = AddOldLayoutDevice(builder, c.cls);
        ASSERT_EQ(builder.Commit(), S_OK);
        store::StartCallLog();
        c.step(Object(made.device));
        EXPECT_EQ(Writes(), c.writes);
        for (const GUID& instance : Instances(made.containers.at(SettingsRole::AxisConfiguration)))
            EXPECT_EQ(Value(instance, 0x68C00012), "16");
    }

    store::Builder builder;
    const OldLayoutDevice q65x = AddOldLayoutDevice(builder, StoreClass::Q65xLogicalDevice);
    const GUID motionIo = q65x.containers.at(SettingsRole::MotionIo);
    // Cuts the list to five of its eight entries, so that the step meets a container with fewer
    // instances than the device has axes.
    std::vector<GUID> five = Instances(motionIo);
    five.resize(5);
    builder.References(motionIo, LayoutAttribute::InstanceList, five);
    ASSERT_EQ(builder.Commit(), S_OK);
    store::StartCallLog();
    UpgradeStep6To7_Q65x(Object(q65x.device));
    // The eight Axis Configuration writes remain, and the three absent instances account for 90
    // fewer writes: 248 - 90 = 158.
    EXPECT_EQ(Writes(), 8 + 5 * (12 + 18)) << "three Motion I/O instances short";
    EXPECT_EQ(Value(five[4], 0x58C000FE), "6");
    EXPECT_EQ(Value(five[4], 0x58C00151), "2");
}

} // namespace
