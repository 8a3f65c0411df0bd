// The generated tables of fixed values that the upgrade steps write, in their compact form, and their
// expansion into rows: one attribute path write from the logical device per row, in table order.
//
// A table is a sequence of blocks. A block runs over a range of axes; for each axis in turn it writes
// its segments in order. A segment names where its values go (a path form and a settings role, which
// is resolved by the class and layout of the logical device) and which values it writes: groups of
// attribute ids that take one value text, written as the tables list them, and the order of the rows
// as attribute numbers (the low 16 bits of the ids). Cells give the values that differ for one axis.
//
//   constexpr StepTableValues kMotionIoValues[] = {
//       {"0", "0x68C00301, 0x58C00307-0x58C00308"},
//       {"0.5", "0x68C00300"},
//   };
//   constexpr StepTableSegment kMotionIo[] = {
//       {RowPath::ContainerInstance, SettingsRole::MotionIo, kMotionIoValues, "0x300-0x301, 0x307-0x308"},
//   };
//   constexpr StepTableBlock kBlocks[] = {{0, 4, kMotionIo}};
//   constexpr StepTable kTable = {kBlocks};
//   ApplyStepTable(logicalDevice, kTable, StoreClass::Q62xLogicalDevice);
#pragma once

#include "upgrade/logical_device_layouts.h"

#include <obs.h>

#include <span>
#include <vector>

// The row forms: where a row's attribute lies, seen from the logical device.
enum class RowPath {
    Device,            // the logical device itself
    Referenced,        // the object of the logical device's container reference for the role (old layout)
    ContainerInstance, // element `axis` of that container's instance list (old layout)
    AxisSettings,      // the settings of the role that axis object `axis` references (new layout)
};

struct StepTableValues {
    const char* value;
    const char* attributeIds; // "0x68C00301, 0x58C00307-0x58C00308": ids and inclusive ranges
};

struct StepTableSegment {
    RowPath path;
    SettingsRole role; // SettingsRole::LogicalDevice for RowPath::Device
    std::span<const StepTableValues> values;
    // Attribute numbers (or whole ids, of which the low 16 bits count) in row order, with ranges:
    // "0x300-0x309, 0x600-0x605". Null: every id of `values` in ascending order of its number.
    const char* order = nullptr;
    ULONG leafCode = 0; // the code recorded on the setting step; 0: the code of the attribute's type
};

struct StepTableBlock {
    ULONG firstAxis;
    ULONG axisCount; // 1 for a block of device-wide segments
    std::span<const StepTableSegment> segments;
};

// A value that differs for one axis (of the role, on the logical device for its own rows): the row
// keeps its place and takes this value text.
struct StepTableCell {
    SettingsRole role;
    ULONG axis;
    ULONG attributeId;
    const char* value;
};

struct StepTable {
    std::span<const StepTableBlock> blocks;
    std::span<const StepTableCell> cells = {};
};

// One expanded row.
struct StepTableRow {
    RowPath path;
    ULONG reference; // the container or settings reference; 0 for RowPath::Device
    ULONG axis;
    ULONG attributeId;
    ULONG leafCode;
    const char* value;
};

// The rows of the table for a logical device of the class, in order. `overrides` are cells of a
// derived table that win over the table's own; blocks stop at `axisLimit` axes. Rows of a role that
// the class does not have are left out. A malformed table throws std::invalid_argument.
std::vector<StepTableRow> ExpandStepTable(const StepTable& table, const GUID& cls,
                                          std::span<const StepTableCell> overrides = {},
                                          ULONG axisLimit = 0xFFFFFFFF);

// Writes one row through its attribute path and answers the path writer's result.
HRESULT ApplyStepTableRow(IobsObject* logicalDevice, const StepTableRow& row);

// Writes every row in order; no row's result is looked at, so a failing row never stops the others.
void ApplyStepTable(IobsObject* logicalDevice, const StepTable& table, const GUID& cls,
                    std::span<const StepTableCell> overrides = {}, ULONG axisLimit = 0xFFFFFFFF);
