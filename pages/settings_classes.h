// The store classes whose changes the pages watch (the others in store/store_ids.h): the further
// classes of the Axis Configuration page, and the settings sets whose changes every page sees.
#pragma once

#include <windows.h>

#include "store/store_ids.h"
#include "utility/guid_text.h"

// The three further classes of the Axis Configuration page.
namespace SettingsClass {
inline constexpr GUID AxisConfigurationExtra1 = GuidFromText("{E4FB42BC-A157-4637-AE07-334D657D9F38}");
inline constexpr GUID AxisConfigurationExtra2 = GuidFromText("{6A50E97E-BD5A-4C5B-993F-BA1C954D1AB0}");
inline constexpr GUID AxisConfigurationExtra3 = GuidFromText("{D2CBE151-1D8E-40DE-AC78-CB335F9E1FB0}");
} // namespace SettingsClass

// Changes of these settings sets reach every page's later filter steps, whatever classes it ignores.
inline constexpr GUID kAlwaysWatchedClasses[] = {StoreClass::Q62xLogicalDevice, StoreClass::Q61xLogicalDevice,
                                                 StoreClass::Q65xLogicalDevice,
                                                 StoreClass::LumoraLogicalDevice};
