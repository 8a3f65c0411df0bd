// The form of attribute ids, and the attribute ids and store classes that several layers of the module
// share. Ids are fixed by the store's definition of each class: an id means something only together
// with the class of the object it is read from.
#pragma once

#include <windows.h>

#include "utility/guid_text.h"

// Bits 24-31 of an attribute id: the value type, which must match the operation that reads or writes it.
// Bits 16-23 are 0xC0, but 0xC1 for GUID attributes; bits 0-15 number the attribute.
enum CobsAttributeType : BYTE {
    obsReference = 0x20,      // GetReference / SetReference
    obsU32 = 0x58,            // GetU32 / SetU32
    obsI32 = 0x5A,            // GetI32 / SetI32
    obsF64 = 0x68,            // GetF64 / SetF64
    obsString = 0xB8,         // GetString / SetString
    obsGuid = 0xE0,           // GetGuid / SetGuid, query term AddGuidTerm
    obsU32Array = 0xE2,       // GetU32Array
    obsReferenceArray = 0xEE, // Get/SetReferenceArray, Add/RemoveFromReferenceArray
};

namespace StoreAttribute {
inline constexpr ULONG Name = 0xB8C0000B;              // every class: the name shown for the item
inline constexpr ULONG Contains = 0xEEC0000C;          // owners: the objects the owner contains
inline constexpr ULONG UsedBy = 0xEEC001A4;            // contained objects: their owners; entry 0 the parent
inline constexpr ULONG AxisObjects = 0xEEC0008B;       // settings set: containers and software axes
inline constexpr ULONG CurrentSettings = 0x20C00014;   // device: the current settings set
inline constexpr ULONG SettingsType = 0x58C00011;      // settings group, container: the settings-type code
inline constexpr ULONG BoardType = 0x58C00013;         // motion controller (not bindable): board type code
inline constexpr ULONG BoardId = 0x58C00015;           // motion controller (not bindable): board ID
inline constexpr ULONG BindableBoardType = 0x58C00014; // bindable controller: board type code
inline constexpr ULONG BindableBoardId = 0x58C00017;   // bindable controller: board ID
inline constexpr ULONG AxisNumber = 0x58C0001E;    // software-controller axis; remote controller: axis limit
inline constexpr ULONG VirtualBoard = 0x58C0002A;  // motion controller: not 0 for a virtual board
inline constexpr ULONG RemoteState = 0x5AC00011;   // remote controller, bindable controller
inline constexpr ULONG ControllerId = 0xE0C1001A;  // motion controller: the id a mapping copies
inline constexpr ULONG RemoteBoardId = 0x58C00013; // bindable controller: the board ID on its system
inline constexpr ULONG RemoteMachine = 0xB8C00015; // bindable controller: its remote system's name
inline constexpr ULONG RemoteMachineName = 0xB8C00016;  // bindable controller: the same name, for queries
inline constexpr ULONG RemoteControllerId = 0xE0C10019; // bindable controller: the controller's id
inline constexpr ULONG AxisCount = 0x58C000A3;          // settings set: number of axes
inline constexpr ULONG DeviceAxes = 0x58C0001C;         // motion controller: axes on the device
inline constexpr ULONG Mapped = 0x5AC00009;             // bindable controller: 1 once mapped
inline constexpr ULONG HardwareAddress = 0xB8C0001A;    // bindable controller: its system's address
inline constexpr ULONG ExtensionHandlers = 0xE2C0400F;  // any bound object: the item's extension handlers
} // namespace StoreAttribute

namespace StoreClass {
inline constexpr GUID MotionController = GuidFromText("{0D195B04-376F-416B-82B3-58E4C8A5FC5F}");
inline constexpr GUID BindableController = GuidFromText("{CEBA81E0-F47C-4FDB-A090-11E2EA0D7F37}");
inline constexpr GUID SettingsContainer = GuidFromText("{23C520FA-7885-4444-8B4D-E3499133A9BF}");
inline constexpr GUID ExportableSettings = GuidFromText("{A4743935-7A93-4BAF-98F7-2C557A7407F4}");
inline constexpr GUID DataVersion = GuidFromText("{A1491D3D-D772-4226-9A6D-B5461D4A8DA3}");
// The logical devices (stored settings sets) of the series. A class test compares the whole id.
inline constexpr GUID Q62xLogicalDevice = GuidFromText("{178A75BF-C7BA-488A-965D-D03F883E79B1}");
inline constexpr GUID Q61xLogicalDevice = GuidFromText("{DC0987F5-4268-43DA-96DC-9CC78D9D38EE}");
inline constexpr GUID Q65xLogicalDevice = GuidFromText("{2CDE2B24-AF49-49B7-BCCE-07BDBFF9CADF}");
// Stored only below data version 8, which turns it into a Q62x logical device with two axes.
inline constexpr GUID TwoAxisLogicalDevice = GuidFromText("{FE7FC4BB-5184-4518-9CB4-CEBBEFA674DF}");
inline constexpr GUID LumoraLogicalDevice = GuidFromText("{A66C8203-F8E5-4FB5-99A4-DC710E3F6390}");
inline constexpr GUID Q69xLogicalDevice = GuidFromText("{77E67DA3-3E4B-480D-8973-20A6386F5E60}");
// The six classes of settings sets a settings file may bring; none of them derives from another.
inline constexpr GUID SettingsSets[] = {Q62xLogicalDevice,    Q61xLogicalDevice,   Q65xLogicalDevice,
                                        TwoAxisLogicalDevice, LumoraLogicalDevice, Q69xLogicalDevice};
inline bool IsSettingsSet(const GUID& cls) {
    for (const GUID& set : SettingsSets)
        if (set == cls)
            return true;
    return false;
}
// The settings that hang from a logical device, its containers or its axes.
inline constexpr GUID AxisConfiguration = GuidFromText("{70C5D5EF-6404-4B54-BD7F-7C936712D82B}");
inline constexpr GUID AxisSettings = GuidFromText("{B6D4CC8C-B36D-47D3-BA8C-157F2A4B833E}"); // Motion I/O
inline constexpr GUID TrajectorySettings = GuidFromText("{17536536-6DCD-4D66-A747-4AF32E916F65}");
inline constexpr GUID HomeIndexSettings = GuidFromText("{6B086F62-F96D-4A7B-85F3-35E13568D9D8}");
inline constexpr GUID DigitalIOSettings = GuidFromText("{FA48FC2D-C24A-4DD3-B29B-5EFF7D24CB17}");
inline constexpr GUID GearingSettings = GuidFromText("{61AC4B54-18D1-4209-B686-74CEAB3A4426}");
inline constexpr GUID ADCSettings = GuidFromText("{77741E9E-A40B-45AD-AA86-0056B8B00342}");
inline constexpr GUID EncoderSettings = GuidFromText("{4614DADB-3149-447C-93B3-98968A6C72DA}");
inline constexpr GUID PWMSettings = GuidFromText("{3842E07E-12A9-48AB-8AA4-D91072CB6523}");
inline constexpr GUID ControlLoopSettings = GuidFromText("{775178D5-AF4C-4AC3-8E01-366320DC65F8}");
// Breakpoint and trigger.
inline constexpr GUID CaptureAndCompareSettings = GuidFromText("{DD56F242-C6A3-4144-908D-4C2AD07B2590}");
inline constexpr GUID SynchronizationSettings = GuidFromText("{55E87EAA-E08B-4EBA-9831-053821853078}");
inline constexpr GUID AxisSynchronizationSettings = GuidFromText("{FA26D0DC-1327-44C3-A77E-A34E3F24341F}");
// The axis and drive devices of a software controller.
inline constexpr GUID AxisDevices[] = {
    GuidFromText("{3057D1BB-8FCA-43F1-BF61-8A955FD25279}"),
    GuidFromText("{16C07974-1A47-4C71-B84B-E182AEE583E9}"),
    GuidFromText("{DDBDFA13-FB07-45CE-A0F1-933E36FB0C23}"),
    GuidFromText("{3D8F52F6-3650-4C92-A163-9AED4B68A42A}"),
    GuidFromText("{3D8B0887-3A7B-422B-B7EE-21CA370A9DBC}"),
    GuidFromText("{FF35F729-F5AD-46D7-A40E-44864022514F}"),
};
} // namespace StoreClass
