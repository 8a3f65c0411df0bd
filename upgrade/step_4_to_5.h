// The procedure of step 4 to 5: the logical device's synchronization settings, the rename of its Find
// Reference Settings container, the rescale of one Motion I/O setting per axis, then the class's
// table of defaults.
#pragma once

#include <obs.h>

// Creates the Synchronization Settings container with one instance, references it through `syncRef`
// and appends it to the settings list. A container that an earlier run made (entry N of the list, N =
// 9 for device kind 6, else 10, named "Synchronization Settings") is dropped from the list and removed
// first; the entries after it stay. Returns quietly when the configuration or an object cannot be had;
// a failing store call through the access layer raises CobsException.
void CreateSynchronizationSettings(IobsObject* logicalDevice, ULONG syncRef, ULONG deviceKind);

// Per axis: a Motion I/O setting that still holds its old default becomes 10; any other value is scaled
// by (axis 0's Axis Configuration 0x68C00010 + 1) / 16 to the nearest whole number within 1 to 2500.
// Then the setting's range and default are written afresh. Raises nothing.
void RescaleMotionIoSetting(IobsObject* logicalDevice, ULONG axisCount, ULONG motionIoRef,
                            ULONG axisConfigRef);

// The rescaled value of `value` with the factor c.
double RescaledValue(double value, double factor);
