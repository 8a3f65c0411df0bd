// The device's command table: the fourteen commands in the order of their rows, with their texts,
// icons, handlers and state handlers.
#pragma once

#include "tree/item_commands.h"

#include <span>

class CMotionDevice;

enum class DeviceCommand {
    MapToLocalMachine,
    RemoveDevice,
    ChangeCurrentSettings,
    ImportSettings,
    ExportSettings,
    InitializeDevice,
    SaveDefaults,
    RestoreFactoryDefaults,
    AddAxis,
    CopySettingsFrom,
    UnmapRemoteDevice,
    ChangeBoardId,
    DisableController,
    EnableController,
};

std::span<const ItemCommand<CMotionDevice>> DeviceCommands();
const ItemCommand<CMotionDevice>& DeviceCommandRow(DeviceCommand command);
