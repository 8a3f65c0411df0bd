// The stored objects the device tree lists: the motion controllers and the mapped devices of a
// system's configuration, each group in the store's order.
#pragma once

#include "store/obs_pointers.h"

// The enumerations of both groups; a store failure raises CobsException.
IobsEnumIDPtr EnumMotionControllers(const IobsConfigurationPtr& configuration);
IobsEnumIDPtr EnumMappedDevices(const IobsConfigurationPtr& configuration);
// The configuration of the record's system: the local one from the host site, a remote one by its
// name. None when it cannot be had.
IobsConfigurationPtr ConfigurationOfSystem(BSTR machine);
