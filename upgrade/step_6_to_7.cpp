// The step to data version 7.
#include "upgrade/logical_device_layouts.h"
#include "upgrade/step_tables.h"
#include "upgrade/upgrade_steps.h"

void UpgradeStep6To7_Q62x(IobsObject* logicalDevice) {
    ApplyStepTable(logicalDevice, kStep6To7Table, StoreClass::Q62xLogicalDevice);
}

// The empty cell list only fills the place before the axis count; the Q62x step uses the same
// table and leaves both arguments out.
void UpgradeStep6To7_TwoAxis(IobsObject* logicalDevice) {
    ApplyStepTable(logicalDevice, kStep6To7Table, StoreClass::TwoAxisLogicalDevice, {}, kTwoAxisAxes);
}

// This class has its own table.
void UpgradeStep6To7_Q65x(IobsObject* logicalDevice) {
    ApplyStepTable(logicalDevice, kStep6To7Q65xTable, StoreClass::Q65xLogicalDevice);
}
