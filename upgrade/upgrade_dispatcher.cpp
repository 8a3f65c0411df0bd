#include "upgrade/upgrade_dispatcher.h"

#include "store/obs_exception.h"
#include "store/obs_pointers.h"
#include "upgrade/logical_device_layouts.h"
#include "upgrade/store_reads.h"
#include "upgrade/unique_name.h"
#include "upgrade/upgrade_steps.h"

namespace {

constexpr ClassStep kStepTo3[] = {
    {StoreClass::Q62xLogicalDevice, &UpgradeStep0To3_Q62x},
};
constexpr ClassStep kStep3To4[] = {
    {StoreClass::Q62xLogicalDevice, &UpgradeStep3To4_Q62x},
};
constexpr ClassStep kStep4To5[] = {
    {StoreClass::Q62xLogicalDevice, &UpgradeStep4To5_Q62x},
    {StoreClass::Q61xLogicalDevice, &UpgradeStep4To5_Q61x},
    {StoreClass::TwoAxisLogicalDevice, &UpgradeStep4To5_TwoAxis},
};
constexpr ClassStep kStep6To7[] = {
    {StoreClass::Q62xLogicalDevice, &UpgradeStep6To7_Q62x},
    {StoreClass::Q65xLogicalDevice, &UpgradeStep6To7_Q65x},
    {StoreClass::TwoAxisLogicalDevice, &UpgradeStep6To7_TwoAxis},
};
constexpr ClassStep kStep7To8[] = {
    {StoreClass::Q62xLogicalDevice, &UpgradeStep7To8},
    {StoreClass::Q61xLogicalDevice, &UpgradeStep7To8},
    {StoreClass::Q65xLogicalDevice, &UpgradeStep7To8},
    {StoreClass::TwoAxisLogicalDevice, &UpgradeStep7To8},
};
constexpr ClassStep kStep8To9[] = {
    {StoreClass::Q65xLogicalDevice, &UpgradeStep8To9_Q65x},
};
constexpr ClassStep kStep9To10[] = {
    {StoreClass::Q62xLogicalDevice, &UpgradeStep9To10_Q62x},
    {StoreClass::Q61xLogicalDevice, &UpgradeStep9To10_Q61x},
    {StoreClass::Q65xLogicalDevice, &UpgradeStep9To10_Q65x},
    {StoreClass::LumoraLogicalDevice, &UpgradeStep9To10_Lumora},
};

constexpr VersionStep kVersionSteps[] = {
    {3, StepCall::OnDevice, &MarkAllSettingsContainers, kStepTo3},
    {4, StepCall::OnDevice, nullptr, kStep3To4},
    {5, StepCall::OnDevice, nullptr, kStep4To5},
    {6, StepCall::OnDevice, nullptr, {}}, // no class changes
    {7, StepCall::OnDevice, nullptr, kStep6To7},
    {8, StepCall::Rebuild, nullptr, kStep7To8},
    {9, StepCall::WithConfiguration, nullptr, kStep8To9},
    {10, StepCall::WithConfiguration, nullptr, kStep9To10},
};

template <class... Calls> struct Overloaded : Calls... { using Calls::operator()...; };
// Spelled out for compilers without deduction for aggregates (clang 14, the fuzz build's).
template <class... Calls> Overloaded(Calls...) -> Overloaded<Calls...>;

void CallStep(const VersionStep& step, const GUID& cls, IobsObject** ppLogicalDevice,
              IobsConfiguration* configuration) {
    if (step.everyClass)
        step.everyClass(*ppLogicalDevice);
    const StepFunction* function = FindClassStep(step, cls);
    if (!function)
        return;
    std::visit(Overloaded{
                   [&](DeviceStep f) { f(*ppLogicalDevice); },
                   [&](ConfiguredStep f) { f(*ppLogicalDevice, configuration); },
                   [&](RebuildStep f) { f(ppLogicalDevice, configuration, cls); },
               },
               *function);
}

HRESULT ReadClass(IobsObject* logicalDevice, GUID& cls) {
    IobsClassPtr objectClass;
    const HRESULT hr = logicalDevice->GetClass(&objectClass);
    if (FAILED(hr))
        return hr;
    return objectClass ? objectClass->GetID(&cls) : E_POINTER;
}

HRESULT Commit(IobsConfiguration* configuration) {
    return configuration->Commit(0, nullptr);
}

// Takes back what a step left pending. When the step replaced the logical device, the object it was
// given designates the device again and the replacement, which the step committed on its way, goes.
void TakeBack(IobsConfiguration* configuration, IobsObject** ppLogicalDevice, const IobsObjectPtr& given) {
    configuration->Revert();
    if (*ppLogicalDevice == given)
        return;
    IobsObjectPtr replacement;
    replacement.Attach(*ppLogicalDevice);
    *ppLogicalDevice = IobsObjectPtr(given).Detach();
    if (replacement) {
        RemoveWithOwned(configuration, replacement);
        Commit(configuration);
    }
}

// When the last step's commit (or configuration fetch) failed, no later commit takes its changes:
// they are dropped rather than left pending.
void RevertPending(IobsObject* logicalDevice) {
    IobsConfigurationPtr configuration;
    if (FAILED(logicalDevice->GetConfiguration(&configuration)) || !configuration)
        return;
    configuration->Revert();
}

// Runs the step; a CobsException from it leaves nothing half done pending and passes on.
void CallStepOrTakeBack(const VersionStep& step, const GUID& cls, IobsObject** ppLogicalDevice,
                        IobsConfiguration* configuration) {
    const IobsObjectPtr given(*ppLogicalDevice);
    try {
        CallStep(step, cls, ppLogicalDevice, configuration);
    } catch (const CobsException&) {
        IobsConfigurationPtr held(configuration);
        if (!held && FAILED(given->GetConfiguration(&held)))
            held.Release();
        if (held)
            TakeBack(held, ppLogicalDevice, given);
        throw;
    }
}

// Steps up to 6 to 7: the step, then the configuration is fetched and committed; a failed fetch
// leaves the step's changes for a later commit.
HRESULT RunOnDevice(const VersionStep& step, const GUID& cls, IobsObject** ppLogicalDevice) {
    CallStepOrTakeBack(step, cls, ppLogicalDevice, nullptr);
    IobsConfigurationPtr configuration;
    HRESULT hr = (*ppLogicalDevice)->GetConfiguration(&configuration);
    if (SUCCEEDED(hr) && configuration)
        hr = Commit(configuration);
    return hr;
}

// A logical device of a class that the rebuild serves, left with no axis objects: the rebuild did not
// replace it, and the later steps, written for the per-axis layout, must not run on it.
bool StillInOldLayout(const VersionStep& step, const GUID& cls, IobsObject* logicalDevice) {
    return FindClassStep(step, cls) && ReferenceCount(logicalDevice, StoreAttribute::AxisObjects) == 0;
}

// Steps from 7 to 8 on: `ended` is set when the upgrade must not go on.
HRESULT RunWithConfiguration(const VersionStep& step, const GUID& cls, IobsObject** ppLogicalDevice,
                             bool& ended) {
    IobsConfigurationPtr configuration;
    HRESULT hr = (*ppLogicalDevice)->GetConfiguration(&configuration);
    if (FAILED(hr)) {
        ended = true;
        return hr;
    }
    const IobsObjectPtr given(*ppLogicalDevice);
    CallStepOrTakeBack(step, cls, ppLogicalDevice, configuration);
    if (!configuration)
        return hr;
    hr = Commit(configuration);
    if (FAILED(hr) && step.call == StepCall::Rebuild) {
        // The revert takes back the rebuild, so the object the step was given is the one that stays.
        TakeBack(configuration, ppLogicalDevice, given);
        ended = true;
    } else if (step.call == StepCall::Rebuild && StillInOldLayout(step, cls, *ppLogicalDevice)) {
        ended = true;
        return FAILED(hr) ? hr : E_FAIL;
    }
    return hr;
}

// The name check (EnsureUniqueName's, or that of `names`), then the steps. `names` learns the class of
// the object that the steps leave in place of the one given.
HRESULT Run(IobsObject** ppLogicalDevice, ULONG fromVersion, ULONG toVersion,
            std::span<const VersionStep> steps, CUpgradeNames* names) {
    if (!(names ? names->EnsureUnique(*ppLogicalDevice) : EnsureUniqueName(*ppLogicalDevice)))
        return E_FAIL;
    ULONG version = fromVersion;
    HRESULT result = S_OK;
    GUID cls = GUID_NULL;
    bool replaced = false, replacedSinceClassRead = false;
    for (const VersionStep& step : steps) {
        if (version >= step.target || version >= toVersion)
            continue;
        if (HRESULT hr = ReadClass(*ppLogicalDevice, cls); FAILED(hr))
            return hr;
        IobsObject* const given = *ppLogicalDevice;
        bool ended = false;
        result = step.call == StepCall::OnDevice ? RunOnDevice(step, cls, ppLogicalDevice)
                                                 : RunWithConfiguration(step, cls, ppLogicalDevice, ended);
        replacedSinceClassRead = *ppLogicalDevice != given;
        replaced = replaced || replacedSinceClassRead;
        if (ended)
            return result;
        version = step.target;
    }
    if (FAILED(result)) {
        RevertPending(*ppLogicalDevice);
    } else if (names && replaced) {
        if (!replacedSinceClassRead || SUCCEEDED(ReadClass(*ppLogicalDevice, cls)))
            names->Replaced(cls);
        else
            names->Forget();
    }
    return result;
}

} // namespace

std::span<const VersionStep> UpgradeVersionSteps() {
    return kVersionSteps;
}

const StepFunction* FindClassStep(const VersionStep& step, const GUID& cls) {
    for (const ClassStep& entry : step.classes)
        if (entry.cls == cls)
            return &entry.function;
    return nullptr;
}

HRESULT RunUpgrade(IobsObject** ppLogicalDevice, ULONG fromVersion, ULONG toVersion,
                   std::span<const VersionStep> steps) {
    return Run(ppLogicalDevice, fromVersion, toVersion, steps, nullptr);
}

HRESULT RunUpgrade(IobsObject** ppLogicalDevice, ULONG fromVersion, ULONG toVersion,
                   std::span<const VersionStep> steps, CUpgradeNames& names) {
    try {
        const HRESULT hr = Run(ppLogicalDevice, fromVersion, toVersion, steps, &names);
        if (FAILED(hr))
            names.Forget();
        return hr;
    } catch (...) {
        names.Forget();
        throw;
    }
}

HRESULT UpgradeLogicalDevice(IobsObject** ppLogicalDevice, ULONG fromVersion, ULONG toVersion) {
    return RunUpgrade(ppLogicalDevice, fromVersion, toVersion, kVersionSteps);
}

HRESULT UpgradeLogicalDevice(IobsObject** ppLogicalDevice, ULONG fromVersion, ULONG toVersion,
                             CUpgradeNames& names) {
    return RunUpgrade(ppLogicalDevice, fromVersion, toVersion, kVersionSteps, names);
}
