// The upgrade of one logical device (a stored settings set) from the data version it was written with
// to the data version to reach: the name check, then the version steps in their fixed order, each
// chosen by the object's class, with a commit of the configuration after every step.
#pragma once

#include <obs.h>

#include <span>
#include <variant>

class CUpgradeNames;

// The signatures of the step functions (see upgrade/upgrade_steps.h).
using DeviceStep = void (*)(IobsObject* logicalDevice);
using ConfiguredStep = void (*)(IobsObject* logicalDevice, IobsConfiguration* configuration);
using RebuildStep = void (*)(IobsObject** ppLogicalDevice, IobsConfiguration* configuration, GUID classId);
using StepFunction = std::variant<DeviceStep, ConfiguredStep, RebuildStep>;

// How the dispatcher runs a step.
enum class StepCall {
    OnDevice,          // the step gets the logical device; the configuration is fetched afterwards
    WithConfiguration, // the configuration is fetched first; without it the upgrade ends
    Rebuild,           // as WithConfiguration; the step may replace the logical device, and a failed
                       // commit is reverted
};

struct ClassStep {
    GUID cls;
    StepFunction function;
};

struct VersionStep {
    ULONG target; // runs while the running version is below it and below the version to reach
    StepCall call;
    DeviceStep everyClass; // runs first for a logical device of any class; may be null
    std::span<const ClassStep> classes;
};

// The steps in their order.
std::span<const VersionStep> UpgradeVersionSteps();
// The step function of the class in the step, or null when the class has none there.
const StepFunction* FindClassStep(const VersionStep& step, const GUID& cls);

// Makes the name of *ppLogicalDevice unique in its class (E_FAIL when that fails), then runs every
// step between the two versions. Answers the result of the last step's commit (S_OK when no step
// ran), or the failure of a class read or, from step 7 to 8 on, of the configuration fetch, which
// ends the upgrade. A failed commit of step 7 to 8 is reverted and ends the upgrade with its failure;
// the pointer then designates the object the step was given, and the replacement is removed. A logical
// device that step 7 to 8 leaves in the old layout (its changes committed) ends the upgrade with
// E_FAIL: no later step runs on it. When a
// step replaces the logical device, *ppLogicalDevice designates the new one. A CobsException from a
// step passes to the caller after the configuration has been reverted to the last step's commit.
HRESULT UpgradeLogicalDevice(IobsObject** ppLogicalDevice, ULONG fromVersion, ULONG toVersion);

// UpgradeLogicalDevice with the name check of `names`, which keeps the names it reads for the next
// set of the same configuration, and follows the class the upgrade leaves the set in; after a failed
// upgrade it reads them again.
HRESULT UpgradeLogicalDevice(IobsObject** ppLogicalDevice, ULONG fromVersion, ULONG toVersion,
                             CUpgradeNames& names);

// UpgradeLogicalDevice over the steps given.
HRESULT RunUpgrade(IobsObject** ppLogicalDevice, ULONG fromVersion, ULONG toVersion,
                   std::span<const VersionStep> steps);
HRESULT RunUpgrade(IobsObject** ppLogicalDevice, ULONG fromVersion, ULONG toVersion,
                   std::span<const VersionStep> steps, CUpgradeNames& names);
