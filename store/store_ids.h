// The form of attribute ids, and the attribute ids and store classes that several parts of the module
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

constexpr CobsAttributeType obsAttributeType(ULONG attributeId) {
    return static_cast<CobsAttributeType>(attributeId >> 24);
}

namespace StoreAttribute {
inline constexpr ULONG Name = 0xB8C0000B;              // every class: the name shown for the item
inline constexpr ULONG Contains = 0xEEC0000C;          // owners: the objects the owner contains
inline constexpr ULONG UsedBy = 0xEEC001A4;            // contained objects: their owners; entry 0 the parent
inline constexpr ULONG AxisObjects = 0xEEC0008B;       // settings set: containers and software axes
inline constexpr ULONG CurrentSettings = 0x20C00014;   // device: the current settings set
inline constexpr ULONG SettingsType = 0x58C00011;      // settings group: the code pages watch for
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
} // namespace StoreClass
