// The step to data version 7.
#include "upgrade/upgrade_steps.h"

void UpgradeStep6To7_Q62x(IobsObject*) {
    // Makes no change yet.
}

void UpgradeStep6To7_Q65x(IobsObject*) {
    // Makes no change yet.
}

void UpgradeStep6To7_TwoAxis(IobsObject*) {
    // Makes no change yet.
}
