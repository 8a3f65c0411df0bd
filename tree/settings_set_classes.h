// The store classes of settings sets (one per controller series), the series names the messages show,
// and which class of settings set a device of each store class uses.
#pragma once

#include <windows.h>

// The settings set's class as the fit checks compare it: a two-axis set counts as a Q62x set.
GUID ComparableSettingsClass(const GUID& cls);
// The class of settings set that a device of the store class uses; the null GUID for other classes.
GUID GetSettingsClassForDeviceType(const GUID& deviceClass);
// "Q62x Series", "Lumora", ...; empty for the two-axis set and for other classes.
const char* GetSeriesName(const GUID& settingsClass);
// The axis class that the first axis of a software controller's settings set has for the driver
// family; the null GUID for another family.
GUID SoftwareAxisClassForFamily(ULONG driverFamily);
