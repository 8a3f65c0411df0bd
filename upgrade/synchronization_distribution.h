// Taking a logical device's single Synchronization Settings container apart: every axis gets a
// per-axis synchronization object filled from the container's pair list, the target logical device
// the flags of the list, and the container and its instance leave the configuration.
#pragma once

#include <obs.h>

// `source` holds the container through `syncRef`; `logicalDevice` gives the axes (the first
// `axisCount` of its axis list) and receives the flags. Nothing changes when the reference is empty.
// The source lets the container go only once its contents have been handed over. Raises CobsException
// when the target's class id cannot be read.
void DistributeSynchronizationSettings(IobsObject* source, IobsObject* logicalDevice,
                                       IobsConfiguration* configuration, ULONG axisCount, ULONG syncRef);
