#include "operation_dialogs/lumora_device_names.h"

#include "operation_dialogs/module_text.h"

#include <cstdio>

namespace {

// The string ids of the names of a range of device type codes.
struct DeviceNames {
    ULONG firstType;
    ULONG lastType;
    UINT modelName;
    UINT typeName;
};

constexpr DeviceNames kDeviceNames[] = {
    {1001, 1001, 502, 505}, // Taveno TSD Servo Drive, Taveno Single Axis Servo Drive
    {2001, 2001, 500, 503}, // BV-R810, Lumora Servo Module
    {2100, 2100, 501, 504}, // BV-R820, Lumora Stepper Module
    {3001, 3001, 520, 521}, // Corvell Drives Alvera Drive, Corvell Single Axis Servo Drive
    {3002, 3002, 519, 521}, // Corvell Drives Xandro Drive
    {3003, 3004, 520, 521}, // Corvell Drives Alvera Drive
    {3005, 3008, 524, 525}, // Corvell Drives Stelva Drive, Corvell Single Axis Stepper Drive
};

const DeviceNames* NamesOf(ULONG deviceType) {
    for (const DeviceNames& names : kDeviceNames)
        if (names.firstType <= deviceType && deviceType <= names.lastType)
            return &names;
    return nullptr;
}

} // namespace

std::string LumoraModelName(ULONG deviceType) {
    const DeviceNames* names = NamesOf(deviceType);
    return names ? LoadModuleText(names->modelName) : std::string();
}

std::string LumoraTypeName(ULONG deviceType) {
    const DeviceNames* names = NamesOf(deviceType);
    return names ? LoadModuleText(names->typeName) : std::string();
}

std::string LumoraDeviceIdText(ULONG deviceId) {
    char text[16];
    std::snprintf(text, sizeof text, "%lx", deviceId);
    return text;
}
