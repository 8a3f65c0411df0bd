// The step to data version 9.
#include "upgrade/upgrade_steps.h"

void UpgradeStep8To9_Q65x(IobsObject*, IobsConfiguration*) {
    // Makes no change yet.
}
