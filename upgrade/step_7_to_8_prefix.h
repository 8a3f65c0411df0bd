// The pre-fix of step 7 to 8: fixed values written into an old-layout logical device and its settings
// before it is rebuilt. Nothing here commits, raises or examines a write's result.
#pragma once

#include <obs.h>

void PrepareStep7To8_Q62x(IobsObject* logicalDevice);
void PrepareStep7To8_TwoAxis(IobsObject* logicalDevice);
void PrepareStep7To8_Q61x(IobsObject* logicalDevice);
void PrepareStep7To8_Q65x(IobsObject* logicalDevice);
