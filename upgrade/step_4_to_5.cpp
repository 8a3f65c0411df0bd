// The step to data version 5.
#include "upgrade/step_4_to_5.h"

#include "delay_load/obsutils.h"
#include "upgrade/link_settings.h"
#include "upgrade/logical_device_layouts.h"
#include "upgrade/step_tables.h"
#include "upgrade/store_reads.h"
#include "upgrade/upgrade_steps.h"

#include <cmath>
#include <memory>
#include <string>

namespace {

// Written to the new container and also compared on a rerun to recognise it, so changing the text
// would make containers of earlier runs go unnoticed.
constexpr wchar_t kSynchronizationSettingsName[] = L"Synchronization Settings";
constexpr ULONG kSynchronizationCategory = 10;

// Motion I/O Settings: the rescaled setting, its range and its default.
constexpr ULONG kRescaled = 0x68C000D4;
constexpr ULONG kRangeLow = 0x68C000D5;
constexpr ULONG kRangeHigh = 0x68C000D6;
constexpr ULONG kDefault = 0x68C000D7;
// Axis Configuration: the source of the scale factor.
constexpr ULONG kScaleSource = 0x68C00010;
// This and kLargest must agree with the texts "10" and "2500" in WriteRangeAndDefault, or a
// rescaled value could differ from the stored default or leave the stored range.
constexpr double kNewDefault = 10.0;
constexpr double kLargest = 2500.0;

// Deleter for strings that GetString hands over; they go back through obsFree, not through delete.
struct StoreFree {
    void operator()(wchar_t* text) const { obsFree(text); }
};

// Drops entry N from the settings list and removes its object when an earlier run made it; every
// other entry keeps its place.
void DropEarlierSynchronization(const IobsObjectPtr& logicalDevice, IobsConfiguration* configuration,
                                ULONG n) {
    ULONG length = 0;
    logicalDevice.GetReferenceArray(StoreAttribute::Contains, 0, nullptr, &length);
    // A shorter list has no entry N; the size is checked again after the fetch, which may return
    // fewer entries than announced.
    if (length < n)
        return;
    std::vector<IobsObject*> raw(length, nullptr);
    ULONG fetched = 0;
    logicalDevice.GetReferenceArray(StoreAttribute::Contains, length, raw.data(), &fetched);
    std::vector<IobsObjectPtr> entries;
    for (ULONG i = 0; i < std::min(fetched, length); ++i)
        entries.emplace_back().Attach(raw[i]);
    if (entries.size() < n)
        return;
    // N counts from 1, so N = 10 is index 9; N must never be 0.
    const IobsObjectPtr& candidate = entries[n - 1];
    const std::unique_ptr<wchar_t, StoreFree> name(candidate.GetString(StoreAttribute::Name));
    if (!name || std::wcscmp(name.get(), kSynchronizationSettingsName) != 0)
        return;
    // These are borrowed pointers: `entries` holds the references and must outlive the
    // SetReferenceArray call.
    std::vector<IobsObject*> kept;
    for (size_t i = 0; i < entries.size(); ++i)
        if (i != n - 1)
            kept.push_back(entries[i]);
    // The list is rewritten without the entry before the object is removed, so it doesn't name a
    // removed object.
    logicalDevice.SetReferenceArray(StoreAttribute::Contains, static_cast<ULONG>(kept.size()),
                                    kept.empty() ? nullptr : kept.data());
    CobsUnknownPtr removed;
    configuration->RemoveObject(candidate.GetID(), &removed);
}

// The scale factor: axis 0's Axis Configuration value plus 1 (an unreadable value counts as 0).
double ScaleFactor(IobsObject* logicalDevice, ULONG axisConfigRef) {
    const IobsObjectPtr container = ReadReference(logicalDevice, axisConfigRef);
    const std::vector<IobsObjectPtr> first = ReadReferences(container, LayoutAttribute::InstanceList, 1);
    return (first.empty() ? 0.0 : ReadF64(first[0], kScaleSource).value_or(0.0)) + 1.0;
}

// Goes through the step table's row writer, which finds the instance by container reference and
// axis index and takes the values as text.
void WriteRangeAndDefault(IobsObject* logicalDevice, ULONG motionIoRef, ULONG axis) {
    for (auto [attribute, value] : {std::pair{kRangeLow, "0"}, {kRangeHigh, "2500"}, {kDefault, "10"}})
        ApplyStepTableRow(logicalDevice,
                          {RowPath::ContainerInstance, motionIoRef, axis, attribute, kSetF64Text, value});
}

// The table is held by reference and the cells as a span, so both must outlive the step.
struct StepParameters {
    GUID cls;
    ULONG deviceKind;
    ULONG axisCount;
    const StepTable& defaults;
    std::span<const StepTableCell> cells;
};

void RunStep4To5(IobsObject* logicalDevice, const StepParameters& step) {
    // An exception here ends the step before the rename, the rescale and the defaults, whereas a
    // quiet return lets them run. The dereferenced lookups need a class that has all three
    // containers in the old layout.
    CreateSynchronizationSettings(logicalDevice,
                                  *OldLayoutContainerReference(step.cls, SettingsRole::Synchronization),
                                  step.deviceKind);
    ApplyStepTable(logicalDevice, kFindReferenceRenameTable, step.cls);
    RescaleMotionIoSetting(logicalDevice, step.axisCount,
                           *OldLayoutContainerReference(step.cls, SettingsRole::MotionIo),
                           *OldLayoutContainerReference(step.cls, SettingsRole::AxisConfiguration));
    ApplyStepTable(logicalDevice, step.defaults, step.cls, step.cells, step.axisCount);
}

} // namespace

void CreateSynchronizationSettings(IobsObject* logicalDevice, ULONG syncRef, ULONG deviceKind) {
    IobsConfigurationPtr configuration;
    if (FAILED(logicalDevice->GetConfiguration(&configuration)) || !configuration)
        return;
    const IobsObjectPtr device(logicalDevice);
    // Entry 9 for kind 6 fits the Q61x class, which has no Gearing container and so one entry
    // less. The drop comes before the creation, so the new container is appended to a list already
    // rid of the old one.
    DropEarlierSynchronization(device, configuration, deviceKind == 6 ? 9 : 10);
    const IobsObjectPtr container = CreateObject(configuration, StoreClass::SettingsContainer);
    if (!container)
        return;
    // Both objects exist before anything is linked, so when this creation fails the device's
    // reference and list are not given a new entry.
    const IobsObjectPtr instance = CreateObject(configuration, StoreClass::SynchronizationSettings);
    if (!instance)
        return;
    device.SetReference(syncRef, container);
    IobsObject* instances[] = {instance};
    container.SetReferenceArray(LayoutAttribute::InstanceList, 1, instances);
    container.SetU32(StoreAttribute::SettingsType, kSynchronizationCategory);
    // Must match the length of InstanceList set above, because readers such as
    // RelinkContainerInstances refuse a count larger than the list.
    container.SetU32(LayoutAttribute::InstanceCount, 1);
    container.SetString(StoreAttribute::Name, kSynchronizationSettingsName);
    container.SetI32(LayoutAttribute::ContainerMark, 1);
    LinkSettings(device, container, FALSE, TRUE);
    container.Commit();
    instance.Commit();
    device.Commit();
}

double RescaledValue(double value, double factor) {
    // Adding 0.5 and truncating rounds halves up: 40 with factor 1 gives 2.5 + 0.5 = 3, while 7
    // gives 0.4375 + 0.5, which truncates to 0 and is then raised to 1.
    const double rounded = std::trunc(factor * 0.0625 * value + 0.5);
    // The negated form matters: comparisons with NaN are false, so testing `rounded < 1.0` instead
    // would let NaN through.
    if (!(rounded >= 1.0)) // 0, negative or not a number
        return 1.0;
    return std::min(rounded, kLargest);
}

void RescaleMotionIoSetting(IobsObject* logicalDevice, ULONG axisCount, ULONG motionIoRef,
                            ULONG axisConfigRef) {
    const IobsObjectPtr container = ReadReference(logicalDevice, motionIoRef);
    const std::vector<IobsObjectPtr> instances =
        ReadReferences(container, LayoutAttribute::InstanceList, axisCount);
    // Zero means not read yet; the factor is looked up at the first axis that needs scaling and
    // then reused for the rest.
    double factor = 0.0;
    for (ULONG axis = 0; axis < instances.size(); ++axis) {
        const std::optional<double> value = ReadF64(instances[axis], kRescaled);
        if (value) {
            // Must be read before WriteRangeAndDefault replaces it, or the comparison would be
            // against the new default.
            const std::optional<double> oldDefault = ReadF64(instances[axis], kDefault);
            double rescaled = kNewDefault;
            // An unreadable old default counts as a changed setting, so the value is scaled
            // instead of being reset to 10.
            if (!oldDefault || *value != *oldDefault) {
                if (factor == 0.0)
                    factor = ScaleFactor(logicalDevice, axisConfigRef);
                rescaled = RescaledValue(*value, factor);
            }
            instances[axis]->SetF64(kRescaled, rescaled);
        }
        // Outside the check on the value, so an instance whose setting can't be read still gets
        // its range and default.
        WriteRangeAndDefault(logicalDevice, motionIoRef, axis);
    }
}

void UpgradeStep4To5_Q62x(IobsObject* logicalDevice) {
    RunStep4To5(logicalDevice, {StoreClass::Q62xLogicalDevice, 2, 4, kStep4To5Table, {}});
}

// Kind 6 moves the rerun check to entry 9, and this class has a defaults table of its own.
void UpgradeStep4To5_Q61x(IobsObject* logicalDevice) {
    RunStep4To5(logicalDevice, {StoreClass::Q61xLogicalDevice, 6, 4, kStep4To5Q61xTable, {}});
}

// Shares the Q62x defaults table but passes class cells along with it, so its results can differ:
// the tests expect 0x58C00103 to be 2 on axis 1 here and 1 for Q62x.
void UpgradeStep4To5_TwoAxis(IobsObject* logicalDevice) {
    RunStep4To5(logicalDevice,
                {StoreClass::TwoAxisLogicalDevice, 7, kTwoAxisAxes, kStep4To5Table, kStep4To5TwoAxisCells});
}
