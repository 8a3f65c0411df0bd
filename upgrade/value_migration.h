// The values that change place when step 7 to 8 rebuilds a logical device in the new layout. No
// operation raises by itself; a value that cannot be read is not written.
#pragma once

#include <obs.h>

void MigrateLogicalDeviceFlags(IobsObject* from, IobsObject* to);
// Copies the synchronization values into the new device's own Synchronization Settings container, or,
// when it has none, hands them to its axes (DistributeSynchronizationSettings, which may raise).
void MigrateSynchronizationSettings(GUID fromClass, GUID toClass, IobsObject* from, IobsObject* to);
void MigrateControlLoopValues(IobsObject* motionIo, IobsObject* controlLoop);
void MigrateMotionIoValues(IobsObject* motionIo, IobsObject* target);
void MigrateTrajectoryValues(IobsObject* trajectory);
void MigrateFindReferenceValues(IobsObject* findReference, IobsObject* encoder);
void MigrateAxisConfigurationValue(IobsObject* axisConfiguration, IobsObject* encoder);
