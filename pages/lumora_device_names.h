// The names the add-axis wizard shows for a drive device, by its device type code.
#pragma once

#include <windows.h>

#include <string>

// The model name (the column "Device") and the type name (the column "Type") of a device type, from the
// current resource module's string table; empty for a type code of no known device.
std::string LumoraModelName(ULONG deviceType);
std::string LumoraTypeName(ULONG deviceType);
