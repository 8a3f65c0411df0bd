// What the add-axis wizard shows of a drive device: its names, by its device type code, and its ID.
#pragma once

#include <windows.h>

#include <string>

// The model name (the column "Device") and the type name (the column "Type") of a device type, from the
// current resource module's string table; empty for a type code of no known device.
std::string LumoraModelName(ULONG deviceType);
std::string LumoraTypeName(ULONG deviceType);
// The device ID as the lists show it: lower-case hexadecimal without prefix.
std::string LumoraDeviceIdText(ULONG deviceId);
