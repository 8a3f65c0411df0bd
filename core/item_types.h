// The item types the module serves, by the kind of tree node they stand for.
#pragma once

#include <guiddef.h>

#include "framework/create_new_category.h"
#include "store/store_ids.h"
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
// The settings categories of an axis, served as the store classes of their objects.
inline constexpr GUID AxisConfiguration = StoreClass::AxisConfiguration;
inline constexpr GUID AxisSettings = StoreClass::AxisSettings;
inline constexpr GUID TrajectorySettings = StoreClass::TrajectorySettings;
inline constexpr GUID HomeIndexSettings = StoreClass::HomeIndexSettings;
inline constexpr GUID DigitalIOSettings = StoreClass::DigitalIOSettings;
inline constexpr GUID GearingSettings = StoreClass::GearingSettings;
inline constexpr GUID ADCSettings = StoreClass::ADCSettings;
inline constexpr GUID EncoderSettings = StoreClass::EncoderSettings;
inline constexpr GUID PWMSettings = StoreClass::PWMSettings;
inline constexpr GUID ControlLoopSettings = StoreClass::ControlLoopSettings;
inline constexpr GUID CaptureAndCompareSettings = StoreClass::CaptureAndCompareSettings;
// The axes and drives of a software controller.
inline constexpr auto& AxesAndDrives = StoreClass::AxisDevices;
// The bindable controller class, served as a device.
inline constexpr GUID BindableDevice = StoreClass::BindableController;
// The create-new wizard for virtual controllers.
inline constexpr GUID CreateNewWizard = kMotionDevicesCategory;
// The provider's own node: the provider object itself serves it.
inline constexpr GUID Provider = GuidFromText("{224E29C2-5551-45AB-BEF2-B07D2F0F310A}");
inline constexpr GUID SettingsSet = GuidFromText("{5EA8BBE1-FA2E-4557-8309-AEC9394226AD}");
inline constexpr GUID SettingsContainer = StoreClass::SettingsContainer;
// The device category and the secondary items, told apart by the node's owner object.
inline constexpr GUID DeviceCategory = GuidFromText("{029EEF3E-A196-445D-855E-76454BD8237F}");
inline constexpr GUID LocalDevicesOwner = GuidFromText("{445BED7A-A46D-419A-83AF-EB9A5F6E63ED}");
inline constexpr GUID RemoteDevicesOwner = GuidFromText("{BD22EB07-D448-428B-B664-9D4C0D016D22}");
inline constexpr GUID DeviceCategoryOwner = GuidFromText("{451C0D9D-EEF9-4C62-BB8F-0F34C4892DA5}");

} // namespace ItemType
