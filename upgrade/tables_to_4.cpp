// The Motion I/O values of the steps to data versions 3 and 4 (Q62x class, old layout).
#include "upgrade/step_tables.h"

namespace {

// Holds the Motion I/O defaults for the steps to data versions 3 and 4, one table for each step.
// The step to 3 sets a single number on axis 0, then three groups of values on axes 0 to 3, each
// group in a block of its own. The step from 3 to 4 needs one block, with an order string that
// starts at 0x123.
constexpr StepTableValues kMark[] = {{"1", "0x5AC00009"}};
constexpr StepTableValues kTo3MotionIo[] = {
    {"0", "0x68C00301, 0x58C00305, 0x58C00307-0x58C00308, 0x68C00601-0x68C00602, 0x68C00604"},
    {"0.5", "0x68C00300, 0x68C00303"},
    {"1", "0x68C00302, 0x58C00304, 0x58C00306, 0x58C00309, 0x58C00600"},
    {"4", "0x58C00605"},
    {"255", "0x68C00603"},
};
constexpr StepTableValues kTo3MotionIoFlags[] = {{"1", "0x58C0008A, 0x58C0008C"}};
constexpr StepTableValues kTo3MotionIoLimit[] = {{"2147483647", "0x68C00095"}};

constexpr StepTableSegment kTo3AxisZero[] = {{RowPath::ContainerInstance, SettingsRole::MotionIo, kMark}};
constexpr StepTableSegment kTo3Values[] = {
    {RowPath::ContainerInstance, SettingsRole::MotionIo, kTo3MotionIo}};
constexpr StepTableSegment kTo3Flags[] = {
    {RowPath::ContainerInstance, SettingsRole::MotionIo, kTo3MotionIoFlags}};
constexpr StepTableSegment kTo3Limit[] = {
    {RowPath::ContainerInstance, SettingsRole::MotionIo, kTo3MotionIoLimit}};

// Each block finishes its axes before the next begins. Merged into one block, the last three would
// run axis by axis and change the order of the writes.
constexpr StepTableBlock kTo3Blocks[] = {
    {0, 1, kTo3AxisZero},
    {0, 4, kTo3Values},
    {0, 4, kTo3Flags},
    {0, 4, kTo3Limit},
};

// Step 4 to 5 writes these numbers again with the same row values; only its cells differ, on axes
// 1 and 2.
constexpr StepTableValues k3To4MotionIo[] = {
    {"0", "0x58C00123-0x58C00124, 0x58C00126, 0x58C00128, 0x68C000C8, 0x68C00106, 0x68C0010B, "
          "0x68C0010D-0x68C0010E, 0x68C00111-0x68C00112, 0x68C00114"},
    {"1", "0x58C00104, 0x58C00109, 0x58C0010F, 0x58C00115, 0x58C00125, 0x58C00127"},
    {"2", "0x58C00103, 0x58C0010A"},
    {"5", "0x68C00105, 0x68C00108"},
    {"6", "0x58C00110, 0x58C00116"},
    {"10", "0x68C00069, 0x68C00102, 0x68C00113"},
    {"32767", "0x68C00101, 0x68C00107"},
    {"-10", "0x68C0010C"},
};
constexpr StepTableSegment k3To4Values[] = {{RowPath::ContainerInstance, SettingsRole::MotionIo,
                                             k3To4MotionIo, "0x123-0x128, 0x069, 0x0C8, 0x101-0x116"}};
constexpr StepTableBlock k3To4Blocks[] = {{0, 4, k3To4Values}};

} // namespace

const StepTable kStep0To3Table = {kTo3Blocks};
const StepTable kStep3To4Table = {k3To4Blocks};
