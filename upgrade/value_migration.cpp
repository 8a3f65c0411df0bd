/*
 * Moves settings between objects, attribute by attribute, using tables of source and target ids.
 * The table-driven operations go through CopyValues, which leaves a target attribute untouched
 * when its source cannot be read. Synchronization values go into the first instance of the new
 * object's container or, without a container, to DistributeSynchronizationSettings. Trajectory
 * values are changed in place on a single object. Nothing is returned, so a caller cannot tell a
 * skipped value from a copied one.
 */
#include "upgrade/value_migration.h"

#include "upgrade/logical_device_layouts.h"
#include "upgrade/store_reads.h"
#include "upgrade/synchronization_distribution.h"

#include <span>

namespace {

// One value copied unconverted; the type is the id's.
struct Copy {
    ULONG from;
    ULONG to;
};

void CopyValues(IobsObject* source, IobsObject* target, std::span<const Copy> copies) {
    if (!source || !target)
        return;
    for (const Copy& copy : copies) {
        // The top byte of the source id picks the type: 0x68C00010 >> 24 is 0x68, so that value is
        // moved as a double, and any other id as a ULONG. Both ids of a pair must therefore have
        // the same type.
        if (copy.from >> 24 == 0x68) {
            if (const std::optional<double> value = ReadF64(source, copy.from))
                target->SetF64(copy.to, *value);
        } else if (const std::optional<ULONG> value = ReadU32(source, copy.from)) {
            target->SetU32(copy.to, *value);
        }
    }
}

constexpr Copy kLogicalDeviceFlags[] = {
    {0x58C0001E, 0x58C0001E}, {0x58C00023, 0x58C00023}, {0x58C00028, 0x58C00028}, {0x58C0002D, 0x58C0002D},
    {0x58C00032, 0x58C00032}, {0x58C00037, 0x58C00037}, {0x58C0003C, 0x58C0003C}, {0x58C00041, 0x58C00041},
    {0x58C00046, 0x58C00046}, {0x58C0004B, 0x58C0004B}, {0x58C0001D, 0x58C0001D}, {0x58C00059, 0x58C00059},
    {0x58C0005E, 0x58C0005E}, {0x58C00063, 0x58C00063},
};

// Source and target must be different objects: one pair writes 0x68C0002E and the next reads it,
// so on a single object the next would pick up the value just written.
constexpr Copy kControlLoopValues[] = {
    {0x68C00010, 0x68C00010}, {0x68C00015, 0x68C00016}, {0x68C0001A, 0x68C0001C}, {0x68C0001F, 0x68C00022},
    {0x68C00024, 0x68C00028}, {0x68C00029, 0x68C0002E}, {0x68C0002E, 0x68C00034}, {0x68C00033, 0x68C0003A},
    {0x58C00123, 0x58C00040}, {0x68C00069, 0x68C00046}, {0x68C00105, 0x68C0004C}, {0x68C0010B, 0x68C00052},
    {0x68C00111, 0x68C00058}, {0x68C00038, 0x68C0005F}, {0x68C0003D, 0x68C00065}, {0x58C00122, 0x58C0006B},
    {0x68C00146, 0x68C00071}, {0x58C0014C, 0x58C00077},
};

constexpr Copy kMotionIoValues[] = {
    {0x58C00084, 0x58C00011}, {0x58C00089, 0x58C00016}, {0x58C0008E, 0x58C0001B}, {0x68C00093, 0x68C00020},
    {0x68C00601, 0x68C00026}, {0x58C00129, 0x58C0002C}, {0x58C0013B, 0x58C00038},
};

constexpr Copy kFindReferenceValues[] = {{0x58C0018A, 0x58C00031}, {0x58C0018F, 0x58C00036}};
constexpr Copy kAxisConfigurationValue[] = {{0x68C0002E, 0x68C00023}};

constexpr ULONG kSynchronizationValues[] = {0x58C00010, 0x58C00011};
constexpr ULONG kPairList = 0xE2C04016;

// The synchronization reference of a class in the old layout (the two-axis class too) and the new.
ULONG SynchronizationReference(const GUID& cls) {
    return cls == StoreClass::Q62xLogicalDevice ? 0x20C00013 : 0x20C0001C;
}

IobsObjectPtr FirstInstance(IobsObject* container) {
    std::vector<IobsObjectPtr> first = ReadReferences(container, LayoutAttribute::InstanceList, 1);
    // An empty pointer stands for a container without instances.
    return first.empty() ? IobsObjectPtr() : first[0];
}

} // namespace

void MigrateLogicalDeviceFlags(IobsObject* from, IobsObject* to) {
    CopyValues(from, to, kLogicalDeviceFlags);
}

void MigrateSynchronizationSettings(GUID fromClass, GUID toClass, IobsObject* from, IobsObject* to) {
    const ULONG sourceReference = SynchronizationReference(fromClass);
    const IobsObjectPtr target = ReadReference(to, SynchronizationReference(toClass));
    if (!target) {
        // The source must not be null here, and if its configuration cannot be had the migration
        // ends silently.
        IobsConfigurationPtr configuration;
        if (FAILED(from->GetConfiguration(&configuration)) || !configuration)
            return;
        DistributeSynchronizationSettings(from, to, configuration, NewLayoutAxisObjects(toClass),
                                          sourceReference);
        return;
    }
    // Both instances are needed; without either nothing is copied.
    const IobsObjectPtr oldInstance = FirstInstance(ReadReference(from, sourceReference));
    const IobsObjectPtr newInstance = FirstInstance(target);
    if (!oldInstance || !newInstance)
        return;
    for (ULONG attribute : kSynchronizationValues)
        if (const std::optional<ULONG> value = ReadU32(oldInstance, attribute))
            newInstance->SetU32(attribute, *value);
    // A list that was read but is empty is still written, with size 0 and a null pointer; an
    // unreadable list leaves the target's alone.
    if (const std::optional<std::vector<ULONG>> pairs = ReadU32Array(oldInstance, kPairList))
        newInstance->SetU32Array(kPairList, static_cast<ULONG>(pairs->size()),
                                 pairs->empty() ? nullptr : pairs->data());
}

void MigrateControlLoopValues(IobsObject* motionIo, IobsObject* controlLoop) {
    CopyValues(motionIo, controlLoop, kControlLoopValues);
}

void MigrateMotionIoValues(IobsObject* motionIo, IobsObject* target) {
    CopyValues(motionIo, target, kMotionIoValues);
}

void MigrateTrajectoryValues(IobsObject* trajectory) {
    if (!trajectory)
        return;
    // Inverts the value: 1 becomes 0, and anything else becomes 1, including an unreadable value,
    // since an empty optional is unequal to 1. A second call would turn the 0 back into 1, so this
    // must run once per trajectory.
    trajectory->SetU32(0x58C00070, ReadU32(trajectory, 0x58C00070) == 1u ? 0 : 1);
    trajectory->SetU32(0x58C00073, 1);
    trajectory->SetF64(0x68C00041, 1000.0);
}

void MigrateFindReferenceValues(IobsObject* findReference, IobsObject* encoder) {
    CopyValues(findReference, encoder, kFindReferenceValues);
}

void MigrateAxisConfigurationValue(IobsObject* axisConfiguration, IobsObject* encoder) {
    CopyValues(axisConfiguration, encoder, kAxisConfigurationValue);
}
