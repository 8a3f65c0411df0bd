/*
 * Answers which reference attribute leads to the settings of a role, and how many instances or
 * axes a class has, in the old and the new layout. Old-layout questions pick a table column by
 * class and a row by role, while those about an axis depend on the role alone. A class or role
 * without an entry gives nullopt or 0 rather than an error, so callers have to check. The tables
 * are constant and no state is kept.
 */
#include "upgrade/logical_device_layouts.h"

namespace {

// The classes of the old layout, in the column order of the tables below.
enum OldLayoutClass { Q62x, Q61x, Q65x, TwoAxis, kOldLayoutClasses };

std::optional<OldLayoutClass> OldLayoutColumn(const GUID& cls) {
    if (cls == StoreClass::Q62xLogicalDevice)
        return Q62x;
    if (cls == StoreClass::Q61xLogicalDevice)
        return Q61x;
    if (cls == StoreClass::Q65xLogicalDevice)
        return Q65x;
    if (cls == StoreClass::TwoAxisLogicalDevice)
        return TwoAxis;
    return std::nullopt;
}

// Both arrays are indexed by OldLayoutClass, so a new class needs its enumerator before
// kOldLayoutClasses and a value at the same position in every row.
struct OldLayoutContainer {
    SettingsRole role;
    ULONG reference[kOldLayoutClasses]; // 0: the class has no such container
    ULONG instances[kOldLayoutClasses];
};

// The same number can mean different roles: 0x20C00014 names the axis configurations on a Q62x
// device but the motion I/O settings on the other three. A reference must therefore be looked up
// with the class of the device it is read from.
constexpr OldLayoutContainer kOldLayout[] = {
    //                                   Q62x        Q61x        Q65x        two-axis
    {SettingsRole::AxisConfiguration, {0x20C00014, 0x20C00013, 0x20C00013, 0x20C00013}, {4, 4, 8, 2}},
    {SettingsRole::MotionIo, {0x20C00015, 0x20C00014, 0x20C00014, 0x20C00014}, {4, 4, 8, 2}},
    {SettingsRole::Trajectory, {0x20C00016, 0x20C00015, 0x20C00015, 0x20C00015}, {4, 4, 8, 2}},
    {SettingsRole::FindReference, {0x20C00017, 0x20C00016, 0x20C00016, 0x20C00016}, {4, 4, 8, 2}},
    {SettingsRole::DigitalIo, {0x20C00018, 0x20C00017, 0x20C00017, 0x20C00017}, {4, 4, 8, 4}},
    {SettingsRole::Gearing, {0x20C00019, 0, 0x20C00018, 0x20C00018}, {4, 0, 8, 2}},
    {SettingsRole::Adc, {0x20C0001A, 0x20C00019, 0x20C00019, 0x20C00019}, {4, 4, 8, 2}},
    {SettingsRole::Encoder, {0x20C0001B, 0x20C0001A, 0x20C0001A, 0x20C0001A}, {4, 4, 8, 2}},
    {SettingsRole::Pwm, {0x20C0001C, 0x20C0001B, 0x20C0001B, 0x20C0001B}, {2, 2, 2, 2}},
    {SettingsRole::Synchronization, {0x20C00013, 0x20C0001C, 0x20C0001C, 0x20C0001C}, {1, 1, 1, 1}},
};

struct AxisSettings {
    SettingsRole role;
    ULONG reference;
};

// These references are read on an axis object, not on the device, and are the same for every
// class. An entry does not promise that the axis has such settings: a Q61x axis has no gearing,
// yet the role still answers 0x20C00017.
constexpr AxisSettings kAxisSettings[] = {
    {SettingsRole::AxisConfiguration, 0x20C00013},
    {SettingsRole::MotionIo, 0x20C00014},
    {SettingsRole::Trajectory, 0x20C00015},
    {SettingsRole::FindReference, 0x20C00016},
    {SettingsRole::Gearing, 0x20C00017},
    {SettingsRole::ControlLoop, 0x20C00018},
    {SettingsRole::MotionIoTarget, 0x20C00019},
    {SettingsRole::DigitalIo, 0x20C0001A}, // a container of its own with one instance
    {SettingsRole::Adc, 0x20C0001B},       // likewise
    {SettingsRole::Encoder, 0x20C0001C},   // likewise
    {SettingsRole::Pwm, 0x20C0001D},       // axis 0's holds the device's two PWM instances
    {SettingsRole::AxisSynchronization, 0x20C00034},
};

// Answers nullptr for roles the old layout lacks, such as ControlLoop or AxisSynchronization.
const OldLayoutContainer* FindOldLayout(SettingsRole role) {
    for (const OldLayoutContainer& container : kOldLayout)
        if (container.role == role)
            return &container;
    return nullptr;
}

} // namespace

std::optional<ULONG> OldLayoutContainerReference(const GUID& cls, SettingsRole role) {
    const std::optional<OldLayoutClass> column = OldLayoutColumn(cls);
    const OldLayoutContainer* container = FindOldLayout(role);
    // Column and row are checked before the array is read. Gearing gives 0x20C00019 for Q62x, but
    // the 0 in the Q61x column becomes nullopt.
    if (!column || !container || container->reference[*column] == 0)
        return std::nullopt;
    return container->reference[*column];
}

// Counts are per device, not per axis: DigitalIo on a two-axis device gives 4, Pwm gives 2 for
// each class.
ULONG OldLayoutInstanceCount(const GUID& cls, SettingsRole role) {
    const std::optional<OldLayoutClass> column = OldLayoutColumn(cls);
    const OldLayoutContainer* container = FindOldLayout(role);
    return column && container ? container->instances[*column] : 0;
}

std::optional<ULONG> AxisSettingsReference(SettingsRole role) {
    for (const AxisSettings& settings : kAxisSettings)
        if (settings.role == role)
            return settings.reference;
    return std::nullopt;
}

// The two-axis class gets nullopt here and 0 axes below, because its upgrade ends in a Q62x
// device, which has four axes.
std::optional<ULONG> NewLayoutSynchronizationReference(const GUID& cls) {
    if (cls == StoreClass::Q62xLogicalDevice)
        return 0x20C00013;
    if (cls == StoreClass::Q61xLogicalDevice || cls == StoreClass::Q65xLogicalDevice)
        return 0x20C0001C;
    return std::nullopt;
}

ULONG NewLayoutAxisObjects(const GUID& cls) {
    if (cls == StoreClass::Q62xLogicalDevice || cls == StoreClass::Q61xLogicalDevice)
        return 4;
    if (cls == StoreClass::Q65xLogicalDevice)
        return 8;
    return 0;
}
