// The tables of fixed values that the version steps write, in their compact form (upgrade/step_table.h).
// Each is expanded for the class of the logical device it is written to.
#pragma once

#include "upgrade/attribute_path.h"
#include "upgrade/step_table.h"

// Step to 3, Q62x class: 77 Motion I/O values.
extern const StepTable kStep0To3Table;
// Step 3 to 4, Q62x class: 120 Motion I/O values.
extern const StepTable kStep3To4Table;

// Step 4 to 5: the rename of the Find Reference Settings container.
extern const StepTable kFindReferenceRenameTable;
// Step 4 to 5: the defaults of the Q62x class, 1,478 values. The two-axis class writes them for axes 0
// and 1 with its own cells (kStep4To5TwoAxisCells).
extern const StepTable kStep4To5Table;
// Step 4 to 5: the defaults of the Q61x class, the Q62x rows with 108 values of its own.
extern const StepTable kStep4To5Q61xTable;
extern const std::span<const StepTableCell> kStep4To5TwoAxisCells;
inline constexpr ULONG kTwoAxisAxes = 2;

// Step 6 to 7: the Axis Configuration value of the Q62x and two-axis classes (as many axes as the class
// has), and the 248 values of the Q65x class.
extern const StepTable kStep6To7Table;
extern const StepTable kStep6To7Q65xTable;

// Step 7 to 8: the values the pre-fix writes into the old logical device's settings, by class: the
// instance writes before the Find Reference check and the writes after it.
struct PrepareStep7To8Tables {
    ULONG axisCount; // written into the logical device's axis count
    StepTable beforeCheck;
    StepTable afterCheck;
};
// Null for a class without a pre-fix.
const PrepareStep7To8Tables* FindPrepareStep7To8Tables(const GUID& cls);

// Step 8 to 9, Q65x class: the Axis Configuration value of the 8 axes (new layout).
extern const StepTable kStep8To9Table;
