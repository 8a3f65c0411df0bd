// What the add-axis wizard asks of the motion driver: the drive devices a software controller has found
// and not bound yet, and adding devices to it, with a driver error reported in the error dialog.
#pragma once

#include <windows.h>

#include <Quellant32.h>

#include <string>
#include <vector>

// The most devices the wizard lists.
inline constexpr ULONG kMostLumoraDevices = 16;

// The devices the driver reports for the board, at most kMostLumoraDevices, by device ID ascending;
// none when the driver fails.
std::vector<LumoraDeviceListEntry> ListLumoraDevices(ULONG boardId);

// A device to add: the axis number it is bound to, the device and the axis name.
struct LumoraDeviceToAdd {
    ULONG axis;
    LumoraDeviceListEntry device;
    std::string name;
};

// Adds the devices to the board in one driver call; a driver error is shown with the driver's
// description.
void AddLumoraDevices(ULONG boardId, const std::vector<LumoraDeviceToAdd>& devices);
