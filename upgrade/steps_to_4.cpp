// The steps to data versions 3 and 4.
#include "store/obs_pointers.h"
#include "upgrade/logical_device_layouts.h"
#include "upgrade/step_tables.h"
#include "upgrade/upgrade_steps.h"

namespace {

// Marks and commits every container the enumerator names; true when one was marked.
bool MarkEnumerated(IobsConfiguration* configuration, IobsEnumID* ids) {
    // Tells that a container was opened, not that its write succeeded: the results of SetI32 and
    // Commit are not looked at.
    bool marked = false;
    GUID id;
    ULONG fetched = 0;
    // Compared with S_OK because S_FALSE, the usual end of a COM enumeration, also counts as
    // success and would keep a SUCCEEDED loop running.
    while (ids->Next(1, &id, &fetched) == S_OK) {
        IobsObjectPtr container;
        if (FAILED(configuration->GetObject(id, &container)) || !container)
            continue;
        container->SetI32(LayoutAttribute::ContainerMark, 1);
        container->Commit(nullptr);
        marked = true;
    }
    return marked;
}

} // namespace

// The device serves only to reach its configuration; containers of other devices in it are marked
// too.
void MarkAllSettingsContainers(IobsObject* logicalDevice) {
    IobsConfigurationPtr configuration;
    if (FAILED(logicalDevice->GetConfiguration(&configuration)) || !configuration)
        return;
    IobsQueryPtr query;
    IobsEnumIDPtr ids;
    // The marking stands last in the chain, so the configuration is committed only after at least
    // one container was marked.
    if (SUCCEEDED(configuration->CreateObjectQuery(StoreClass::SettingsContainer, 1, 0, &query)) && query &&
        SUCCEEDED(configuration->EnumObjects(query, &ids)) && ids && MarkEnumerated(configuration, ids))
        configuration->Commit(0, nullptr);
}

void UpgradeStep0To3_Q62x(IobsObject* logicalDevice) {
    ApplyStepTable(logicalDevice, kStep0To3Table, StoreClass::Q62xLogicalDevice);
}

void UpgradeStep3To4_Q62x(IobsObject* logicalDevice) {
    ApplyStepTable(logicalDevice, kStep3To4Table, StoreClass::Q62xLogicalDevice);
}
