/*
 * Fixed tables and comparisons translate between device classes, settings-set classes, series
 * names and axis classes. The table lookups scan from the top and fall back to a null GUID or an
 * empty string, so an unlisted class still gets an answer. Nothing here changes at run time, so
 * the functions can be called in any order.
 */
#include "tree/settings_set_classes.h"

#include "core/item_types.h"
#include "upgrade/logical_device_layouts.h"

#include <Quellant32.h>

#include <iterator>

namespace {

struct SeriesName {
    GUID cls;
    const char* series;
};
constexpr SeriesName kSeriesNames[] = {
    {StoreClass::Q62xLogicalDevice, "Q62x Series"}, {StoreClass::Q61xLogicalDevice, "Q61x Series"},
    {StoreClass::Q65xLogicalDevice, "Q65x Series"}, {StoreClass::LumoraLogicalDevice, "Lumora"},
    {StoreClass::Q69xLogicalDevice, "Q69x Series"},
};

// The device classes in the order of the registry's rows, with their settings-set classes.
struct DeviceSettings {
    GUID device;
    GUID settings;
};
// Rows 3 and 4 give the Q61x class, rows 5 and 6 the Q65x class, and row 7 returns to Q62x, so
// each device needs its own row rather than a range of indexes.
constexpr DeviceSettings kDeviceSettings[] = {
    {ItemType::Devices[0], StoreClass::Q62xLogicalDevice},
    {ItemType::Devices[1], StoreClass::Q62xLogicalDevice},
    {ItemType::Devices[2], StoreClass::Q62xLogicalDevice},
    {ItemType::Devices[3], StoreClass::Q61xLogicalDevice},
    {ItemType::Devices[4], StoreClass::Q61xLogicalDevice},
    {ItemType::Devices[5], StoreClass::Q65xLogicalDevice},
    {ItemType::Devices[6], StoreClass::Q65xLogicalDevice},
    {ItemType::Devices[7], StoreClass::Q62xLogicalDevice},
    {ItemType::Devices[8], StoreClass::Q62xLogicalDevice},
    {ItemType::Devices[9], StoreClass::LumoraLogicalDevice},
    {ItemType::Devices[10], StoreClass::Q69xLogicalDevice},
};
// A device added to the registry without a row here stops the build. Only the lengths are
// compared, so a wrong pairing still compiles.
static_assert(std::size(kDeviceSettings) == std::size(ItemType::Devices));

} // namespace

GUID ComparableSettingsClass(const GUID& cls) {
    return cls == StoreClass::TwoAxisLogicalDevice ? StoreClass::Q62xLogicalDevice : cls;
}

GUID GetSettingsClassForDeviceType(const GUID& deviceClass) {
    for (const DeviceSettings& entry : kDeviceSettings)
        if (entry.device == deviceClass)
            return entry.settings;
    return GUID_NULL;
}

// The result points to a string literal: it is never null, stays valid and must not be freed.
const char* GetSeriesName(const GUID& settingsClass) {
    for (const SeriesName& entry : kSeriesNames)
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
