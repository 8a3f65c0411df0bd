// The two layouts of a logical device (a stored settings set) as the upgrade reads and writes them.
// Below data version 8 the logical device references one settings container per kind of settings,
// and each container lists the instances of all axes. From data version 8 on the logical device
// lists axis objects, and each axis object references its own settings. The same reference id names
// different objects in different classes and layouts, so every path is resolved by class, layout and
// the role of the settings, never by id alone.
#pragma once

#include <windows.h>

#include "utility/guid_text.h"

#include <optional>

// Logical-device classes. Class tests compare the whole class id.
inline constexpr GUID CLASSID_Q62xLogicalDevice = GuidFromText("{178A75BF-C7BA-488A-965D-D03F883E79B1}");
inline constexpr GUID CLASSID_Q61xLogicalDevice = GuidFromText("{DC0987F5-4268-43DA-96DC-9CC78D9D38EE}");
inline constexpr GUID CLASSID_Q65xLogicalDevice = GuidFromText("{2CDE2B24-AF49-49B7-BCCE-07BDBFF9CADF}");
// Exists only below data version 8; step 7 to 8 turns it into a Q62x logical device with two axes.
inline constexpr GUID CLASSID_TwoAxisLogicalDevice = GuidFromText("{FE7FC4BB-5184-4518-9CB4-CEBBEFA674DF}");
inline constexpr GUID CLASSID_LumoraLogicalDevice = GuidFromText("{A66C8203-F8E5-4FB5-99A4-DC710E3F6390}");
inline constexpr GUID CLASSID_Q69xLogicalDevice = GuidFromText("{77E67DA3-3E4B-480D-8973-20A6386F5E60}");

// The objects that hang from a logical device.
inline constexpr GUID CLASSID_SettingsContainer = GuidFromText("{23C520FA-7885-4444-8B4D-E3499133A9BF}");
inline constexpr GUID CLASSID_SynchronizationSettings =
    GuidFromText("{55E87EAA-E08B-4EBA-9831-053821853078}");
inline constexpr GUID CLASSID_ControlLoopSettings = GuidFromText("{775178D5-AF4C-4AC3-8E01-366320DC65F8}");
inline constexpr GUID CLASSID_AxisSynchronizationSettings =
    GuidFromText("{FA26D0DC-1327-44C3-A77E-A34E3F24341F}");

namespace LayoutAttribute {
// Every object.
inline constexpr ULONG Name = 0xB8C0000B;
inline constexpr ULONG SettingsList = 0xEEC0000C;   // the objects this object owns
inline constexpr ULONG BackReferences = 0xEEC001A4; // the objects that own or use this one
// A settings container.
inline constexpr ULONG ContainerCategory =
    0x58C00011; // settings-type code: 10 synchronization, 11 control loop
inline constexpr ULONG InstanceCount = 0x58C00012;
inline constexpr ULONG FurtherCount = 0x58C00013;
inline constexpr ULONG InstanceNumbers = 0xE2C04014; // resource numbers of the instances, in list order
inline constexpr ULONG ContainerMark = 0x5AC00009;   // 1 on every settings container
inline constexpr ULONG InstanceList = 0xEEC00010;    // element k: the instance of axis k
// A logical device of the new layout.
inline constexpr ULONG AxisList = 0xEEC0008B;
inline constexpr ULONG AxisCount = 0x58C000A3;
// A user of a logical device (a motion controller object): its current settings.
inline constexpr ULONG CurrentSettings = 0x20C00014;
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
