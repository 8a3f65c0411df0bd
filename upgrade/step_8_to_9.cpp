// The step to data version 9: every Q65x axis gets a control-loop container with two control loops.
#include "upgrade/logical_device_layouts.h"
#include "upgrade/step_tables.h"
#include "upgrade/store_reads.h"
#include "upgrade/upgrade_steps.h"

namespace {

// Bounds the axis reads of this step.
constexpr ULONG kMaxAxes = 8;
constexpr ULONG kControlLoopCategory = 11;
constexpr ULONG kLoopNumber = 0x58C0005E;
// Set to 1 on the added loop only; the loop an axis already had does not get them.
constexpr ULONG kSecondLoopFlags[] = {0x58C0007F, 0x58C00081};
constexpr ULONG kLoopNumbers[] = {1, 2};
constexpr wchar_t kContainerName[] = L"Control Loop Settings";
constexpr wchar_t kFirstLoopName[] = L"Control Loop 1";
constexpr wchar_t kSecondLoopName[] = L"Control Loop 2";

// Before the conversion this reference leads to the loop itself, afterwards to the container, so
// reading and replacing must use the same id. The optional is dereferenced unchecked: the axis
// layout has to know the ControlLoop role.
ULONG ControlLoopReference() {
    return *AxisSettingsReference(SettingsRole::ControlLoop);
}

// Whether axis 0 already holds its control loops in a container; the class id read raises.
bool AlreadyConverted(IobsObject* logicalDevice) {
    // Axis 0 answers for the whole device: once it is converted, no other axis is looked at.
    const std::vector<IobsObjectPtr> first = ReadReferences(logicalDevice, StoreAttribute::AxisObjects, 1);
    const IobsObjectPtr loop =
        first.empty() ? IobsObjectPtr() : ReadReference(first[0], ControlLoopReference());
    IobsClassPtr cls;
    // A missing axis, a missing reference or a failed class read counts as not converted;
    // ConvertAxis then decides for each axis.
    if (!loop || FAILED(loop->GetClass(&cls)) || !cls)
        return false;
    return cls.GetID() == StoreClass::SettingsContainer;
}

void ReplaceInSettingsList(IobsObject* axis, IobsObject* old, IobsObject* replacement) {
    std::vector<IobsObjectPtr> list = ReadAllReferences(axis, StoreAttribute::Contains);
    // Entries are matched by object id, not by pointer. The test of oldId below matters because
    // two empty optionals compare equal, so an unreadable id could otherwise match another
    // unreadable one.
    const std::optional<GUID> oldId = ReadObjectId(old);
    for (IobsObjectPtr& entry : list)
        if (oldId && ReadObjectId(entry) == oldId) {
            // The container takes over the position of the old entry; without a match the list is
            // not written at all.
            entry = replacement;
            WriteReferences(axis, StoreAttribute::Contains, list);
            return;
        }
}

void ConvertAxis(IobsObject* axis, IobsConfiguration* configuration) {
    const IobsObjectPtr old = ReadReference(axis, ControlLoopReference());
    if (!old)
        return; // an axis without control-loop settings has nothing to convert
    // Both new objects are created before the axis is touched, so a failed creation leaves it on
    // its old settings.
    const IobsObjectPtr container = CreateObject(configuration, StoreClass::SettingsContainer);
    if (!container)
        return;
    const IobsObjectPtr second = CreateObject(configuration, StoreClass::ControlLoopSettings);
    if (!second)
        return;
    axis->SetReference(ControlLoopReference(), container);
    container->SetU32(StoreAttribute::SettingsType, kControlLoopCategory);
    container->SetU32(LayoutAttribute::InstanceCount, 2);
    container->SetU32(LayoutAttribute::FurtherCount, 2);
    container->SetU32Array(LayoutAttribute::InstanceNumbers, 2, kLoopNumbers);
    container->SetString(StoreAttribute::Name, kContainerName);
    old->SetU32(kLoopNumber, 1);
    // Only a loop that carries the container's name is renamed; any other name is kept.
    if (ReadString(old, StoreAttribute::Name) == kContainerName)
        old->SetString(StoreAttribute::Name, kFirstLoopName);
    for (ULONG flag : kSecondLoopFlags)
        second->SetU32(flag, 1);
    second->SetU32(kLoopNumber, 2);
    second->SetString(StoreAttribute::Name, kSecondLoopName);
    const std::vector<IobsObjectPtr> loops = {old, second};
    // The order has to agree with kLoopNumbers: the old loop is number 1, the new one number 2.
    WriteReferences(container, LayoutAttribute::InstanceList, loops);
    WriteReferences(container, StoreAttribute::Contains, loops);
    // Must run before the loop below, which overwrites the old object's UsedBy with the container
    // alone.
    WriteReferences(container, StoreAttribute::UsedBy, ReadAllReferences(old, StoreAttribute::UsedBy));
    for (const IobsObjectPtr& loop : loops) {
        WriteReferences(loop, StoreAttribute::UsedBy, {container});
        loop->SetReferenceArray(StoreAttribute::Contains, 0, nullptr);
    }
    ReplaceInSettingsList(axis, old, container);
}

} // namespace

void UpgradeStep8To9_Q65x(IobsObject* logicalDevice, IobsConfiguration* configuration) {
    if (ReferenceCount(logicalDevice, StoreAttribute::AxisObjects) == 0)
        return;
    // Written before the conversion check, so a device that is already converted gets the table
    // values again.
    ApplyStepTable(logicalDevice, kStep8To9Table, StoreClass::Q65xLogicalDevice);
    if (AlreadyConverted(logicalDevice))
        return;
    for (const IobsObjectPtr& axis : ReadReferences(logicalDevice, StoreAttribute::AxisObjects, kMaxAxes))
        ConvertAxis(axis, configuration);
}
