// The two layouts of a logical device (a stored settings set) as the upgrade reads and writes them.
// Below data version 8 the logical device references one settings container per kind of settings,
// and each container lists the instances of all axes. From data version 8 on the logical device
// lists axis objects, and each axis object references its own settings. The same reference id names
// different objects in different classes and layouts, so every path is resolved by class, layout and
// the role of the settings, never by id alone.
#pragma once

#include <windows.h>

#include "store/store_ids.h"

#include <optional>

// The attributes of a settings container that only the upgrade reads (the others in
// store/store_ids.h).
namespace LayoutAttribute {
inline constexpr ULONG InstanceCount = 0x58C00012;
inline constexpr ULONG FurtherCount = 0x58C00013;
inline constexpr ULONG InstanceNumbers = 0xE2C04014; // resource numbers of the instances, in list order
inline constexpr ULONG ContainerMark = 0x5AC00009;   // 1 on every settings container
inline constexpr ULONG InstanceList = 0xEEC00010;    // element k: the instance of axis k
} // namespace LayoutAttribute

// The kinds of settings a logical device holds, by the role they play in both layouts.
enum class SettingsRole {
    LogicalDevice, // the logical device itself: rows written on the device
    AxisConfiguration,
    MotionIo,
    Trajectory,
    FindReference,
    DigitalIo,
    Gearing,
    Adc,
    Encoder,
    Pwm,
    Synchronization,
    ControlLoop,         // new layout only: an instance, or a container whose first instance holds them
    MotionIoTarget,      // new layout only: receives seven Motion I/O values at step 7 to 8
    AxisSynchronization, // new layout only: the per-axis synchronization object
};

// Old layout: the logical device's reference to the container of the role; none where the class has
// no such container (the Q61x class has no Gearing Settings) or the role exists only per axis.
std::optional<ULONG> OldLayoutContainerReference(const GUID& cls, SettingsRole role);
// Old layout: the number of instances the container of the role holds; 0 where there is none.
ULONG OldLayoutInstanceCount(const GUID& cls, SettingsRole role);

// New layout: the axis object's reference to its settings of the role; the same for every class.
// None for the device-wide Synchronization Settings, which hang from the logical device.
std::optional<ULONG> AxisSettingsReference(SettingsRole role);
// New layout: the logical device's reference to its Synchronization Settings container.
std::optional<ULONG> NewLayoutSynchronizationReference(const GUID& cls);
// New layout: the number of axis objects the store gives a new logical device of the class.
ULONG NewLayoutAxisObjects(const GUID& cls);
