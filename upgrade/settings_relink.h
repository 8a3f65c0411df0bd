// Rebuilding a new-layout logical device's settings lists and back references top down: the device
// owns its axis objects, each axis the settings it references, each container reached from an axis
// its instances, and every owned object names its one owner.
#pragma once

#include "store/obs_pointers.h"

// TRUE when the rebuild ran to its end; FALSE when a store call raised CobsException.
BOOL RelinkLogicalDevice(IobsObjectPtr logicalDevice);
// FALSE when a container's instances were not relinked; the axis's later references stay as they were.
BOOL RelinkAxisSettings(IobsObject* axis);
// Relinks the first `count` instances; FALSE when count is 0, fewer instances can be read or a store
// call raised CobsException.
BOOL RelinkContainerInstances(IobsObjectPtr container, ULONG count);
