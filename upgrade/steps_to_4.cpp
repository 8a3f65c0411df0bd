// The steps to data versions 3 and 4.
#include "upgrade/upgrade_steps.h"

void MarkAllSettingsContainers(IobsObject*) {
    // Makes no change yet.
}

void UpgradeStep0To3_Q62x(IobsObject*) {
    // Makes no change yet.
}

void UpgradeStep3To4_Q62x(IobsObject*) {
    // Makes no change yet.
}
