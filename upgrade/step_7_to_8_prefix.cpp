/*
 * Stores fixed values in an old-layout logical device and its settings, which UpgradeStep7To8 asks
 * for before it creates the replacement object. The four public functions differ only in the class
 * id they hand to Prepare, which looks up the axis count and two step tables for it. The writes
 * run in a fixed order: device values, first table, Find Reference check, the Q61x extras, second
 * table.
 */
#include "upgrade/step_7_to_8_prefix.h"

#include "upgrade/logical_device_layouts.h"
#include "upgrade/step_tables.h"
#include "upgrade/store_reads.h"

#include <utility>

namespace {

// Written on the logical device itself; the axis count comes first.
constexpr std::pair<ULONG, ULONG> kDirectWrites[] = {
    {0x58C000A4, 1}, {0x58C000A5, 0}, {0x58C000A6, 1}, {0x58C000A7, 1}, {0x58C000A8, 1},
    {0x58C000A9, 0}, {0x58C000AA, 0}, {0x58C000AB, 1}, {0x58C000AC, 0}, {0x58C000AD, 0},
    {0x58C0008C, 1}, {0x58C0008D, 0}, {0x58C0008E, 1}, {0x58C0008F, 1}, {0x58C00090, 0},
};
// Q61x only, after the Find Reference check (0x58C00064 is not written).
constexpr ULONG kQ61xDirectWrites[] = {0x58C00063, 0x58C00065, 0x58C00066, 0x58C00067};

constexpr ULONG kFindReferenceLimit = 0x68C00080;
// Fetching more than the axis count lets the check notice a list that is too long: a two-axis
// device asks for 4, so three instances are seen as 3, not as 2.
constexpr ULONG kMostInstancesFetched = 4; // the Q65x class fetches 8

// Clears a positive limit on every Find Reference instance, but only when the container holds
// exactly one instance per axis.
void CheckFindReference(IobsObject* logicalDevice, const GUID& cls, ULONG axisCount) {
    // The looked-up reference is dereferenced untested, so cls must be a class whose old layout
    // has a Find Reference container.
    const IobsObjectPtr container =
        ReadReference(logicalDevice, *OldLayoutContainerReference(cls, SettingsRole::FindReference));
    const std::vector<IobsObjectPtr> instances =
        ReadReferences(container, LayoutAttribute::InstanceList, std::max(kMostInstancesFetched, axisCount));
    if (instances.size() != axisCount)
        return;
    // A limit that cannot be read counts as 0.0 and is not written; negative limits stay too. So
    // 3.5 becomes 0, while -2 remains -2.
    for (const IobsObjectPtr& instance : instances)
        if (instance && ReadF64(instance, kFindReferenceLimit).value_or(0.0) > 0.0)
            instance->SetF64(kFindReferenceLimit, 0.0);
}

void Prepare(IobsObject* logicalDevice, const GUID& cls) {
    // The lookup result is dereferenced untested: a class added here needs its tables first.
    const PrepareStep7To8Tables& tables = *FindPrepareStep7To8Tables(cls);
    logicalDevice->SetU32(StoreAttribute::AxisCount, tables.axisCount);
    for (auto [attribute, value] : kDirectWrites)
        logicalDevice->SetU32(attribute, value);
    ApplyStepTable(logicalDevice, tables.beforeCheck, cls);
    CheckFindReference(logicalDevice, cls, tables.axisCount);
    if (cls == StoreClass::Q61xLogicalDevice)
        for (ULONG attribute : kQ61xDirectWrites)
            logicalDevice->SetU32(attribute, 1);
    ApplyStepTable(logicalDevice, tables.afterCheck, cls);
}

} // namespace

void PrepareStep7To8_Q62x(IobsObject* logicalDevice) {
    Prepare(logicalDevice, StoreClass::Q62xLogicalDevice);
}

void PrepareStep7To8_TwoAxis(IobsObject* logicalDevice) {
    Prepare(logicalDevice, StoreClass::TwoAxisLogicalDevice);
}

void PrepareStep7To8_Q61x(IobsObject* logicalDevice) {
    Prepare(logicalDevice, StoreClass::Q61xLogicalDevice);
}

void PrepareStep7To8_Q65x(IobsObject* logicalDevice) {
    Prepare(logicalDevice, StoreClass::Q65xLogicalDevice);
}
