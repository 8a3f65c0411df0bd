// The references of both layouts, resolved by class and role.
#include "upgrade/logical_device_layouts.h"

#include <gtest/gtest.h>

namespace {

// Id 0x20C00014 is Axis Configuration for the Q62x class but Motion I/O for the others checked
// here, so code that kept the id and dropped the class would write to the wrong container.
TEST(LogicalDeviceLayouts, OneReferenceIdNamesDifferentSettingsByClassAndLayout) {
    EXPECT_EQ(OldLayoutContainerReference(StoreClass::Q62xLogicalDevice, SettingsRole::AxisConfiguration),
              0x20C00014u);
    for (const GUID& cls :
         {StoreClass::Q61xLogicalDevice, StoreClass::Q65xLogicalDevice, StoreClass::TwoAxisLogicalDevice})
        EXPECT_EQ(OldLayoutContainerReference(cls, SettingsRole::MotionIo), 0x20C00014u);
    // In the new layout the same id is the axis object's own reference to Motion I/O, whatever the
    // class.
    EXPECT_EQ(AxisSettingsReference(SettingsRole::MotionIo), 0x20C00014u);
    EXPECT_EQ(OldLayoutContainerReference(StoreClass::Q62xLogicalDevice, SettingsRole::Synchronization),
              0x20C00013u);
    EXPECT_EQ(OldLayoutContainerReference(StoreClass::Q65xLogicalDevice, SettingsRole::Gearing), 0x20C00018u);
}

// A missing role comes back as an empty optional, so a caller must test it before dereferencing
// unless its class is known to have the role.
TEST(LogicalDeviceLayouts, RolesAClassOrLayoutLacksHaveNoReference) {
    EXPECT_EQ(OldLayoutContainerReference(StoreClass::Q61xLogicalDevice, SettingsRole::Gearing),
              std::nullopt);
    // The instance count agrees with the missing reference, so a loop over the instances simply
    // runs zero times.
    EXPECT_EQ(OldLayoutInstanceCount(StoreClass::Q61xLogicalDevice, SettingsRole::Gearing), 0u);
    EXPECT_EQ(OldLayoutContainerReference(StoreClass::Q62xLogicalDevice, SettingsRole::ControlLoop),
              std::nullopt);
    EXPECT_EQ(OldLayoutContainerReference(StoreClass::LumoraLogicalDevice, SettingsRole::MotionIo),
              std::nullopt);
    // The device-wide role has no reference on an axis, and the two-axis class has none on the
    // device either.
    EXPECT_EQ(AxisSettingsReference(SettingsRole::Synchronization), std::nullopt);
    EXPECT_EQ(NewLayoutSynchronizationReference(StoreClass::TwoAxisLogicalDevice), std::nullopt);
}

// Counts depend on role as well as class and can't be taken from the axis count: the two-axis
// class has 4 Digital I/O instances but 2 Adc, and Q65x has 8 Trajectory but 2 Pwm.
TEST(LogicalDeviceLayouts, InstanceCountsFollowTheClass) {
    struct Case {
        GUID cls;
        SettingsRole role;
        ULONG instances;
    };
    for (const Case& c : {Case{StoreClass::Q62xLogicalDevice, SettingsRole::Encoder, 4},
                          Case{StoreClass::Q65xLogicalDevice, SettingsRole::Trajectory, 8},
                          Case{StoreClass::TwoAxisLogicalDevice, SettingsRole::DigitalIo, 4},
                          Case{StoreClass::TwoAxisLogicalDevice, SettingsRole::Adc, 2},
                          Case{StoreClass::Q65xLogicalDevice, SettingsRole::Pwm, 2},
                          Case{StoreClass::Q61xLogicalDevice, SettingsRole::Synchronization, 1}})
        EXPECT_EQ(OldLayoutInstanceCount(c.cls, c.role), c.instances);
}

} // namespace
