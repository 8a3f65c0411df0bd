// The step to data version 5.
#include "upgrade/upgrade_steps.h"

void UpgradeStep4To5_Q62x(IobsObject*) {
    // Makes no change yet.
}

void UpgradeStep4To5_Q61x(IobsObject*) {
    // Makes no change yet.
}

void UpgradeStep4To5_TwoAxis(IobsObject*) {
    // Makes no change yet.
}
