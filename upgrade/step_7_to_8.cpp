// The step to data version 8: the rebuild in the per-axis layout.
#include "upgrade/upgrade_steps.h"

void UpgradeStep7To8(IobsObject**, IobsConfiguration*, GUID) {
    // Makes no change yet.
}
