// The default assignment of a board's numbered resources (Encoder, ADC, Digital I/O) to the axes in
// use, and the redistribution of a rebuilt two-axis settings set's instances by that assignment.
#pragma once

#include "store/obs_pointers.h"

#include <vector>

class CAxisResourceMap {
public:
    // From given numbers: every pairing flag clear.
    CAxisResourceMap(ULONG axisCount, ULONG axisLimit, ULONG controllerType);

    // The axis's row of resource numbers (kind 0 the plain rows; kinds 1 and 2 the paired rows
    // when the axis's pairing flag of that kind is set) and the number of its resources: none for an
    // axis above the axis count, at most the axis limit. Answers 0.
    ULONG GetResources(ULONG kind, ULONG axis, const ULONG** row, ULONG* n) const;
    const ULONG* SelectRow(ULONG kind, ULONG axis) const;
    // Selector 0: the axis's kind-1 flag := value; 1: its kind-2 flag; 2: the axis count := value (the
    // flags are built anew, clear); any other: nothing.
    ULONG Set(ULONG selector, ULONG axis, ULONG value);
    void FreeFlags();
    ULONG BuildFlags(ULONG mode);

private:
    ULONG m_axisCount;
    ULONG m_axisLimit;
    ULONG m_controllerType;
    std::vector<ULONG> m_kind2Flags; // entries 1 to the axis count
    std::vector<ULONG> m_kind1Flags;
};

inline constexpr LONG kRedistributionShort = -78001;

// Sets the axis count, collects the Encoder, ADC and Digital I/O instances of the first axis objects
// by resource number and gives each axis's containers exactly the instances of its row. An instance
// whose number lies outside 1 to the class's resource count, or repeats another's, stays where it was;
// a number no instance has is passed over. 0, or kRedistributionShort when the axis list or an
// instance list does not yield its count. Without `useDefaults` the board would be read from the
// initialization library, which the upgrade never does: every axis then gets no resources.
LONG RedistributeAxisResources(IobsObjectPtr logicalDevice, ULONG board, ULONG axisCount, ULONG axisObjects,
                               BOOL useDefaults);
