// The item types the module serves, by the kind of tree node they stand for.
#pragma once

#include <guiddef.h>

#include "utility/guid_text.h"

namespace ItemType {

// The root item of the module, one node per provider.
inline constexpr GUID Root = GuidFromText("{8DF12EF0-9B63-4346-99D9-34B3172FFFBA}");
// The motion controllers of each board family, in the order of their rows.
inline constexpr GUID Devices[] = {
    GuidFromText("{92F53003-1E88-448D-9D44-257292A5E625}"), // Q62x
    GuidFromText("{195CABDE-0CD9-4350-ADB4-A945B2AF4FBA}"), // Q62x
    GuidFromText("{62B4BAE1-9F3B-402A-86DE-E09F6A36461F}"), // Q62x
    GuidFromText("{0C531F88-5985-43E8-8104-CD3256351969}"), // Q61x
    GuidFromText("{203920E5-F99F-4FD9-9C7B-27E4B313B975}"), // Q61x
    GuidFromText("{FA4CBE1D-BD9A-4767-8AD5-DADFB8030E45}"), // Q65x
    GuidFromText("{AD3D4F35-82AE-4BA1-9C5B-F2FECBA93B2F}"), // Q65x
    GuidFromText("{AF4010A2-E3BB-4C6B-989F-E49637F390B4}"), // Q62x
    GuidFromText("{DF026FA6-10D0-4EED-832C-3C8BED096ABD}"), // Q62x
    GuidFromText("{86EE7C90-DD91-437F-9345-CF72BC37D57D}"), // Lumora
    GuidFromText("{6992292D-8FA3-43E7-BF3B-B399CD150068}"), // Q69x
};
// The settings categories of an axis.
inline constexpr GUID AxisConfiguration = GuidFromText("{70C5D5EF-6404-4B54-BD7F-7C936712D82B}");
inline constexpr GUID AxisSettings = GuidFromText("{B6D4CC8C-B36D-47D3-BA8C-157F2A4B833E}");
inline constexpr GUID TrajectorySettings = GuidFromText("{17536536-6DCD-4D66-A747-4AF32E916F65}");
inline constexpr GUID HomeIndexSettings = GuidFromText("{6B086F62-F96D-4A7B-85F3-35E13568D9D8}");
inline constexpr GUID DigitalIOSettings = GuidFromText("{FA48FC2D-C24A-4DD3-B29B-5EFF7D24CB17}");
inline constexpr GUID GearingSettings = GuidFromText("{61AC4B54-18D1-4209-B686-74CEAB3A4426}");
inline constexpr GUID ADCSettings = GuidFromText("{77741E9E-A40B-45AD-AA86-0056B8B00342}");
inline constexpr GUID EncoderSettings = GuidFromText("{4614DADB-3149-447C-93B3-98968A6C72DA}");
inline constexpr GUID PWMSettings = GuidFromText("{3842E07E-12A9-48AB-8AA4-D91072CB6523}");
inline constexpr GUID ControlLoopSettings = GuidFromText("{775178D5-AF4C-4AC3-8E01-366320DC65F8}");
inline constexpr GUID CaptureAndCompareSettings = GuidFromText("{DD56F242-C6A3-4144-908D-4C2AD07B2590}");
// The axes and drives of a software controller.
inline constexpr GUID AxesAndDrives[] = {
    GuidFromText("{3057D1BB-8FCA-43F1-BF61-8A955FD25279}"),
    GuidFromText("{16C07974-1A47-4C71-B84B-E182AEE583E9}"),
    GuidFromText("{DDBDFA13-FB07-45CE-A0F1-933E36FB0C23}"),
    GuidFromText("{3D8F52F6-3650-4C92-A163-9AED4B68A42A}"),
    GuidFromText("{3D8B0887-3A7B-422B-B7EE-21CA370A9DBC}"),
    GuidFromText("{FF35F729-F5AD-46D7-A40E-44864022514F}"),
};
// The bindable controller class, served as a device.
inline constexpr GUID BindableDevice = GuidFromText("{CEBA81E0-F47C-4FDB-A090-11E2EA0D7F37}");
// The create-new wizard for virtual controllers.
inline constexpr GUID CreateNewWizard = GuidFromText("{76EBE674-97A2-4B83-98CB-387D1B9E7C56}");
// The provider's own node: the provider object itself serves it.
inline constexpr GUID Provider = GuidFromText("{224E29C2-5551-45AB-BEF2-B07D2F0F310A}");
inline constexpr GUID SettingsSet = GuidFromText("{5EA8BBE1-FA2E-4557-8309-AEC9394226AD}");
inline constexpr GUID SettingsContainer = GuidFromText("{23C520FA-7885-4444-8B4D-E3499133A9BF}");
// The device category and the secondary items, told apart by the node's owner object.
inline constexpr GUID DeviceCategory = GuidFromText("{029EEF3E-A196-445D-855E-76454BD8237F}");
inline constexpr GUID LocalDevicesOwner = GuidFromText("{445BED7A-A46D-419A-83AF-EB9A5F6E63ED}");
inline constexpr GUID RemoteDevicesOwner = GuidFromText("{BD22EB07-D448-428B-B664-9D4C0D016D22}");
inline constexpr GUID DeviceCategoryOwner = GuidFromText("{451C0D9D-EEF9-4C62-BB8F-0F34C4892DA5}");

} // namespace ItemType
