// The step to data version 10.
#include "upgrade/upgrade_steps.h"

void UpgradeStep9To10_Q62x(IobsObject*, IobsConfiguration*) {
    // Makes no change yet.
}

void UpgradeStep9To10_Q61x(IobsObject*, IobsConfiguration*) {
    // Makes no change yet.
}

void UpgradeStep9To10_Q65x(IobsObject*, IobsConfiguration*) {
    // Makes no change yet.
}

void UpgradeStep9To10_Lumora(IobsObject*, IobsConfiguration*) {
    // Makes no change yet.
}
