// The store classes whose changes the pages watch. For the settings items, the settings container and
// the axis devices these GUIDs are also their item types.
#pragma once

#include <windows.h>

#include "store/store_ids.h"
#include "utility/guid_text.h"

namespace SettingsClass {
inline constexpr GUID ADC = GuidFromText("{77741E9E-A40B-45AD-AA86-0056B8B00342}");
inline constexpr GUID AxisConfiguration = GuidFromText("{70C5D5EF-6404-4B54-BD7F-7C936712D82B}");
inline constexpr GUID MotionIO = GuidFromText("{B6D4CC8C-B36D-47D3-BA8C-157F2A4B833E}");
inline constexpr GUID BreakpointAndTrigger = GuidFromText("{DD56F242-C6A3-4144-908D-4C2AD07B2590}");
inline constexpr GUID ControlLoop = GuidFromText("{775178D5-AF4C-4AC3-8E01-366320DC65F8}");
inline constexpr GUID DigitalIO = GuidFromText("{FA48FC2D-C24A-4DD3-B29B-5EFF7D24CB17}");
inline constexpr GUID Encoder = GuidFromText("{4614DADB-3149-447C-93B3-98968A6C72DA}");
inline constexpr GUID Gearing = GuidFromText("{61AC4B54-18D1-4209-B686-74CEAB3A4426}");
inline constexpr GUID HomeAndIndex = GuidFromText("{6B086F62-F96D-4A7B-85F3-35E13568D9D8}");
inline constexpr GUID PWM = GuidFromText("{3842E07E-12A9-48AB-8AA4-D91072CB6523}");
inline constexpr GUID Trajectory = GuidFromText("{17536536-6DCD-4D66-A747-4AF32E916F65}");
inline constexpr GUID Container = StoreClass::SettingsContainer;
// The settings sets of the series.
inline constexpr GUID Q62xSet = GuidFromText("{178A75BF-C7BA-488A-965D-D03F883E79B1}");
inline constexpr GUID Q61xSet = GuidFromText("{DC0987F5-4268-43DA-96DC-9CC78D9D38EE}");
inline constexpr GUID Q65xSet = GuidFromText("{2CDE2B24-AF49-49B7-BCCE-07BDBFF9CADF}");
inline constexpr GUID LumoraSet = GuidFromText("{A66C8203-F8E5-4FB5-99A4-DC710E3F6390}");
inline constexpr GUID TwoAxisSet = GuidFromText("{FE7FC4BB-5184-4518-9CB4-CEBBEFA674DF}");
// The axis device classes of a software controller.
inline constexpr GUID AxisDevice1 = GuidFromText("{3057D1BB-8FCA-43F1-BF61-8A955FD25279}");
inline constexpr GUID AxisDevice2 = GuidFromText("{16C07974-1A47-4C71-B84B-E182AEE583E9}");
inline constexpr GUID AxisDevice3 = GuidFromText("{DDBDFA13-FB07-45CE-A0F1-933E36FB0C23}");
inline constexpr GUID AxisDevice4 = GuidFromText("{3D8F52F6-3650-4C92-A163-9AED4B68A42A}");
inline constexpr GUID AxisDevice5 = GuidFromText("{3D8B0887-3A7B-422B-B7EE-21CA370A9DBC}");
inline constexpr GUID AxisDevice6 = GuidFromText("{FF35F729-F5AD-46D7-A40E-44864022514F}");
// The further class of the Motion I/O and IO Mapping pages.
inline constexpr GUID AxisSynchronization = GuidFromText("{FA26D0DC-1327-44C3-A77E-A34E3F24341F}");
// The three further classes of the Axis Configuration page.
inline constexpr GUID AxisConfigurationExtra1 = GuidFromText("{E4FB42BC-A157-4637-AE07-334D657D9F38}");
inline constexpr GUID AxisConfigurationExtra2 = GuidFromText("{6A50E97E-BD5A-4C5B-993F-BA1C954D1AB0}");
inline constexpr GUID AxisConfigurationExtra3 = GuidFromText("{D2CBE151-1D8E-40DE-AC78-CB335F9E1FB0}");
} // namespace SettingsClass

// Changes of these settings sets reach every page's later filter steps, whatever classes it ignores.
inline constexpr GUID kAlwaysWatchedClasses[] = {SettingsClass::Q62xSet, SettingsClass::Q61xSet,
                                                 SettingsClass::Q65xSet, SettingsClass::LumoraSet};
