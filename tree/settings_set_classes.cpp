#include "tree/settings_set_classes.h"

#include "core/item_types.h"
#include "upgrade/logical_device_layouts.h"

#include <Quellant32.h>

#include <iterator>

namespace {

struct SettingsSetClass {
    GUID cls;
    const char* series;
};
constexpr SettingsSetClass kSettingsSetClasses[] = {
    {CLASSID_Q62xLogicalDevice, "Q62x Series"}, {CLASSID_Q61xLogicalDevice, "Q61x Series"},
    {CLASSID_Q65xLogicalDevice, "Q65x Series"}, {CLASSID_LumoraLogicalDevice, "Lumora"},
    {CLASSID_Q69xLogicalDevice, "Q69x Series"}, {CLASSID_TwoAxisLogicalDevice, ""},
};

// The device classes in the order of the registry's rows, with their settings-set classes.
struct DeviceSettings {
    GUID device;
    GUID settings;
};
constexpr DeviceSettings kDeviceSettings[] = {
    {ItemType::Devices[0], CLASSID_Q62xLogicalDevice},  {ItemType::Devices[1], CLASSID_Q62xLogicalDevice},
    {ItemType::Devices[2], CLASSID_Q62xLogicalDevice},  {ItemType::Devices[3], CLASSID_Q61xLogicalDevice},
    {ItemType::Devices[4], CLASSID_Q61xLogicalDevice},  {ItemType::Devices[5], CLASSID_Q65xLogicalDevice},
    {ItemType::Devices[6], CLASSID_Q65xLogicalDevice},  {ItemType::Devices[7], CLASSID_Q62xLogicalDevice},
    {ItemType::Devices[8], CLASSID_Q62xLogicalDevice},  {ItemType::Devices[9], CLASSID_LumoraLogicalDevice},
    {ItemType::Devices[10], CLASSID_Q69xLogicalDevice},
};
static_assert(std::size(kDeviceSettings) == std::size(ItemType::Devices));

} // namespace

bool IsSettingsSetClass(const GUID& cls) {
    for (const SettingsSetClass& entry : kSettingsSetClasses)
        if (entry.cls == cls)
            return true;
    return false;
}

GUID ComparableSettingsClass(const GUID& cls) {
    return cls == CLASSID_TwoAxisLogicalDevice ? CLASSID_Q62xLogicalDevice : cls;
}

GUID GetSettingsClassForDeviceType(const GUID& deviceClass) {
    for (const DeviceSettings& entry : kDeviceSettings)
        if (entry.device == deviceClass)
            return entry.settings;
    return GUID_NULL;
}

const char* GetSeriesName(const GUID& settingsClass) {
    for (const SettingsSetClass& entry : kSettingsSetClasses)
        if (entry.cls == settingsClass)
            return entry.series;
    return "";
}

GUID SoftwareAxisClassForFamily(ULONG driverFamily) {
    if (driverFamily == QUEL_FAMILY_1000)
        return ItemType::AxesAndDrives[0];
    if (driverFamily == QUEL_FAMILY_3000)
        return ItemType::AxesAndDrives[1];
    return GUID_NULL;
}
