// The version steps of the upgrade, by the data version each reaches and the class of logical device
// it serves. A step takes the logical device (from step 7 to 8 on also its configuration) and gives no
// result; the dispatcher commits the configuration after each step whatever the step did.
#pragma once

#include <obs.h>

// Step to 3, for every class: sets the mark on every settings container of the configuration.
void MarkAllSettingsContainers(IobsObject* logicalDevice);
// Step to 3, Q62x class, after the marking.
void UpgradeStep0To3_Q62x(IobsObject* logicalDevice);
// Step 3 to 4.
void UpgradeStep3To4_Q62x(IobsObject* logicalDevice);
// Step 4 to 5.
void UpgradeStep4To5_Q62x(IobsObject* logicalDevice);
void UpgradeStep4To5_Q61x(IobsObject* logicalDevice);
void UpgradeStep4To5_TwoAxis(IobsObject* logicalDevice);
// Step 6 to 7.
void UpgradeStep6To7_Q62x(IobsObject* logicalDevice);
void UpgradeStep6To7_Q65x(IobsObject* logicalDevice);
void UpgradeStep6To7_TwoAxis(IobsObject* logicalDevice);
// Step 7 to 8 rebuilds the logical device in the new layout for the class it matched. When it
// replaces the object, it puts a reference to the new one into *ppLogicalDevice and releases the
// reference to the old one that it found there.
void UpgradeStep7To8(IobsObject** ppLogicalDevice, IobsConfiguration* configuration, GUID classId);
// Step 8 to 9.
void UpgradeStep8To9_Q65x(IobsObject* logicalDevice, IobsConfiguration* configuration);
// Step 9 to 10.
void UpgradeStep9To10_Q62x(IobsObject* logicalDevice, IobsConfiguration* configuration);
void UpgradeStep9To10_Q61x(IobsObject* logicalDevice, IobsConfiguration* configuration);
void UpgradeStep9To10_Q65x(IobsObject* logicalDevice, IobsConfiguration* configuration);
void UpgradeStep9To10_Lumora(IobsObject* logicalDevice, IobsConfiguration* configuration);
