#include "upgrade/synchronization_distribution.h"

#include "upgrade/logical_device_layouts.h"
#include "upgrade/store_reads.h"

#include <array>

namespace {

constexpr ULONG kPairList = 0xE2C04016;
constexpr ULONG kAxisSynchronization = 0x20C00034;
constexpr ULONG kFlagsOfQ62x = 0xE2C0406A;
constexpr ULONG kFlagsOfOthers = 0xE2C04068;
constexpr ULONG kFlags = 8;

// Codes 0 to 7: the code itself goes to this attribute of the axis the value names.
constexpr ULONG kCodeAttribute = 0x5AC00010;
// Code 13: the flag the value numbers.
constexpr ULONG kFlagCode = 13;

// The other codes that carry a value: one attribute each, code k of the list for axis k.
struct PairTarget {
    ULONG attribute;
    ULONG codes[8];
};
constexpr PairTarget kPairTargets[] = {
    {0x5AC0001F, {9, 10, 11, 12, 15, 16, 49, 50}},
    {0x5AC00029, {17, 18, 19, 20, 21, 22, 51, 52}},
    {0x5AC0002E, {23, 24, 25, 26, 27, 28, 53, 54}},
    {0x5AC00024, {29, 30, 31, 32, 33, 34, 55, 56}},
};

struct Distribution {
    std::vector<IobsObjectPtr> perAxis; // empty where no object could be made
    std::array<ULONG, kFlags> flags{};
};

IobsObject* AxisObject(const Distribution& d, ULONG axis) {
    return axis < d.perAxis.size() ? d.perAxis[axis].GetInterfacePtr() : nullptr;
}

// Applies one pair; a pair whose axis has no per-axis object is passed over.
void ApplyPair(Distribution& d, ULONG code, ULONG value) {
    if (code < 8) {
        if (IobsObject* object = AxisObject(d, value >= 8 && value <= 15 ? value - 8 : 0))
            object->SetU32(kCodeAttribute, code);
        return;
    }
    if (code == kFlagCode) {
        if (value < kFlags)
            d.flags[value] = 1;
        return;
    }
    for (const PairTarget& target : kPairTargets)
        for (ULONG axis = 0; axis < 8; ++axis)
            if (target.codes[axis] == code) {
                if (IobsObject* object = AxisObject(d, axis))
                    object->SetI32(target.attribute, static_cast<LONG>(value));
                return;
            }
}

void WriteFlags(IobsObject* logicalDevice, const Distribution& d) {
    IobsClassPtr cls;
    if (FAILED(logicalDevice->GetClass(&cls)) || !cls)
        return;
    const GUID id = cls.GetID();
    if (id == StoreClass::Q62xLogicalDevice)
        logicalDevice->SetU32Array(kFlagsOfQ62x, kFlags, d.flags.data());
    else if (id == StoreClass::Q61xLogicalDevice || id == StoreClass::Q65xLogicalDevice)
        logicalDevice->SetU32Array(kFlagsOfOthers, kFlags, d.flags.data());
}

} // namespace

void DistributeSynchronizationSettings(IobsObject* source, IobsObject* logicalDevice,
                                       IobsConfiguration* configuration, ULONG axisCount, ULONG syncRef) {
    const IobsObjectPtr container = ReadReference(source, syncRef);
    if (!container)
        return;
    ULONG fetched = 0;
    IobsObjectPtr instance;
    if (FAILED(container->GetReferenceArray(LayoutAttribute::InstanceList, 1, &instance, &fetched)))
        return;

    Distribution d;
    for (const IobsObjectPtr& axis : ReadReferences(logicalDevice, StoreAttribute::AxisObjects, axisCount)) {
        IobsObjectPtr perAxis = CreateObject(configuration, StoreClass::AxisSynchronizationSettings);
        if (perAxis)
            axis->SetReference(kAxisSynchronization, perAxis);
        d.perAxis.push_back(std::move(perAxis));
    }
    const std::vector<ULONG> pairs = ReadU32Array(instance, kPairList).value_or(std::vector<ULONG>{});
    if (!pairs.empty()) {
        for (size_t at = 0; at + 1 < pairs.size(); at += 2) // a last code without its value is passed over
            ApplyPair(d, pairs[at], pairs[at + 1]);
        WriteFlags(logicalDevice, d);
    }

    // Only now does the source let the container go.
    if (FAILED(source->SetReference(syncRef, nullptr)))
        return;
    container->SetReferenceArray(LayoutAttribute::InstanceList, 0, nullptr);
    RemoveObject(configuration, container);
    if (instance)
        RemoveObject(configuration, instance);
}
