// The default assignment of a board's numbered resources (Encoder, ADC, Digital I/O) to the axes in
// use, and the redistribution of a rebuilt two-axis settings set's instances by that assignment.
#pragma once

#include "store/obs_pointers.h"

#include <atlbase.h>
#include <AXVInit.h>

#include <vector>

class CAxisResourceMap {
public:
    // Library mode: the numbers and the pairing flags are read from the board through the
    // initialization library's service object (ReadBoard with the mode); a map whose reads failed keeps
    // what it read before (0 for the rest, so no table while the controller type is unread).
    CAxisResourceMap(ULONG board, ULONG mode);
    // From given numbers: every pairing flag clear.
    CAxisResourceMap(ULONG axisCount, ULONG axisLimit, ULONG controllerType);

    // Reads the board's axis count, axis limit and controller type, then its pairing flags (BuildFlags
    // with the mode, whose result is dropped). 0, or the failure of the service object's fetch or of
    // the first read that fails.
    LONG ReadBoard(ULONG mode);
    // The axis's row of resource numbers (kind 0 the plain rows; kinds 1 and 2 the paired rows
    // when the axis's pairing flag of that kind is set) and the number of its resources: none for an
    // axis above the axis count, at most the axis limit. Answers 0.
    ULONG GetResources(ULONG kind, ULONG axis, const ULONG** row, ULONG* n) const;
    const ULONG* SelectRow(ULONG kind, ULONG axis) const;
    // Selector 0: the axis's kind-1 flag := value; 1: its kind-2 flag; 2: the axis count := value, and
    // the flags are built anew (read from the board when the map has the library, else clear), giving
    // that result; any other: nothing.
    ULONG Set(ULONG selector, ULONG axis, ULONG value);
    void FreeFlags();
    // Mode 1 clears every flag; any other mode reads each axis's flags from the board and stops at the
    // first read that fails, giving its status.
    ULONG BuildFlags(ULONG mode);

private:
    ULONG m_board = 0;
    CComPtr<IAXVInitServices> m_services; // empty without the library
    ULONG m_axisCount = 0;
    ULONG m_axisLimit = 0;
    ULONG m_controllerType = 0;
    std::vector<ULONG> m_kind2Flags; // entries 1 to the axis count
    std::vector<ULONG> m_kind1Flags;
};

inline constexpr LONG kRedistributionShort = -78001;

// Sets the axis count, collects the Encoder, ADC and Digital I/O instances of the first axis objects
// by resource number and gives each axis's containers exactly the instances of its row. An instance
// whose number lies outside 1 to the class's resource count, or repeats another's, stays where it was;
// a number no instance has is passed over. Each axis object's counter of a kind is the number of
// instances its container then holds. With `useDefaults` the rows are those of the class's controller
// type; without, those the board reports through the initialization library. 0, or
// kRedistributionShort when the axis list or an instance list does not yield its count.
LONG RedistributeAxisResources(IobsObjectPtr logicalDevice, ULONG board, ULONG axisCount, ULONG axisObjects,
                               BOOL useDefaults);
