// The store classes a machine file names: the settings an axis of a settings set holds, the axis and
// drive-device classes of a software controller's axes, each with the attribute that numbers its
// objects and the name an object of it gets. The machine file's reader and the host's demo
// configuration both take them from here.
#pragma once

#include <standin/guid_text.h>

#include <windows.h>

namespace standin::machine {

struct StoredClass {
    const char* keyword; // as the machine file names it
    GUID cls;
    ULONG numberAttribute;
    const char* name; // the name of a new object of the class
};

// The ten settings of an axis of a plug-in board, in the order of their nodes.
inline constexpr StoredClass kBoardAxisSettings[] = {
    {"axis-configuration", GuidFromText("{70C5D5EF-6404-4B54-BD7F-7C936712D82B}"), 0x58C0004C,
     "Axis Configuration"},
    {"motion-io", GuidFromText("{B6D4CC8C-B36D-47D3-BA8C-157F2A4B833E}"), 0x58C000FF, "Motion I/O"},
    {"control-loop", GuidFromText("{775178D5-AF4C-4AC3-8E01-366320DC65F8}"), 0x58C0005E, "Control Loop"},
    {"find-reference", GuidFromText("{6B086F62-F96D-4A7B-85F3-35E13568D9D8}"), 0x58C0003B, "Find Reference"},
    {"gearing", GuidFromText("{61AC4B54-18D1-4209-B686-74CEAB3A4426}"), 0x58C0002B, "Gearing"},
    {"digital-io", GuidFromText("{FA48FC2D-C24A-4DD3-B29B-5EFF7D24CB17}"), 0x58C00020, "Digital I/O"},
    {"adc", GuidFromText("{77741E9E-A40B-45AD-AA86-0056B8B00342}"), 0x58C0001A, "ADC"},
    {"encoder", GuidFromText("{4614DADB-3149-447C-93B3-98968A6C72DA}"), 0x58C0001A, "Encoder"},
    {"breakpoint", GuidFromText("{DD56F242-C6A3-4144-908D-4C2AD07B2590}"), 0x58C00010,
     "Breakpoint and Trigger"},
    {"pwm", GuidFromText("{3842E07E-12A9-48AB-8AA4-D91072CB6523}"), 0x58C0002B, "PWM"},
};
// The settings of an axis of a software controller.
inline constexpr StoredClass kSoftwareAxisSettings[] = {
    {"trajectory", GuidFromText("{17536536-6DCD-4D66-A747-4AF32E916F65}"), 0x58C000AA, "Trajectory"},
    kBoardAxisSettings[2],
};
// The classes of a software controller's axis objects: the axis class of each driver family, then the
// four drive-device classes.
inline constexpr StoredClass kAxisClasses[] = {
    {"family-1000-axis", GuidFromText("{3057D1BB-8FCA-43F1-BF61-8A955FD25279}"), 0x58C0001E, "Axis"},
    {"family-3000-axis", GuidFromText("{16C07974-1A47-4C71-B84B-E182AEE583E9}"), 0x58C0001E, "Axis"},
    {"drive-device-1", GuidFromText("{DDBDFA13-FB07-45CE-A0F1-933E36FB0C23}"), 0x58C0001E, "Drive"},
    {"drive-device-2", GuidFromText("{3D8F52F6-3650-4C92-A163-9AED4B68A42A}"), 0x58C0001E, "Drive"},
    {"drive-device-3", GuidFromText("{3D8B0887-3A7B-422B-B7EE-21CA370A9DBC}"), 0x58C0001E, "Drive"},
    {"drive-device-4", GuidFromText("{FF35F729-F5AD-46D7-A40E-44864022514F}"), 0x58C0001E, "Drive"},
};
// The axis class of a software controller of driver family 3000; any other family takes the first.
inline constexpr ULONG kFamily3000 = 3000;
inline constexpr const StoredClass& AxisClassOfFamily(ULONG family) {
    return kAxisClasses[family == kFamily3000 ? 1 : 0];
}

} // namespace standin::machine
