// The values of step 6 to 7 (old layout).
#include "upgrade/step_tables.h"

namespace {

constexpr StepTableValues kAxisConfiguration[] = {{"16", "0x68C00012"}};
constexpr StepTableSegment kAxisConfigurationSegment[] = {
    {RowPath::ContainerInstance, SettingsRole::AxisConfiguration, kAxisConfiguration, nullptr, kSetF64Text}};
// As many axes as the class has: 4 for the Q62x class, 2 for the two-axis class.
constexpr StepTableBlock kBlocks[] = {{0, 4, kAxisConfigurationSegment}};

// Q65x, first block: axis by axis, the Axis Configuration value and 12 Motion I/O values.
constexpr StepTableValues kQ65xLoopMotionIo[] = {
    {"200", "0x68C00038, 0x68C0003B, 0x68C0003D, 0x68C00040"},
    {"1", "0x68C00039, 0x58C0003C, 0x68C0003E, 0x58C00041"},
    {"8000", "0x68C0003A, 0x68C0003F"},
    {"6", "0x58C000EA, 0x58C000FE"},
};
constexpr StepTableSegment kQ65xLoop[] = {
    {RowPath::ContainerInstance, SettingsRole::AxisConfiguration, kAxisConfiguration, nullptr, kSetF64Text},
    {RowPath::ContainerInstance, SettingsRole::MotionIo, kQ65xLoopMotionIo,
     "0x38-0x3C, 0xEA, 0x3D-0x41, 0xFE", kSetF64Text},
};
// Q65x, second block: 18 Motion I/O values per axis.
constexpr StepTableValues kQ65xMotionIo[] = {
    {"0", "0x58C00122, 0x58C00141, 0x58C00143, 0x58C0014C-0x58C0014D, 0x58C0014F"},
    {"1", "0x58C00142, 0x58C00144, 0x68C00147, 0x58C0014A, 0x58C0014E, 0x58C00150"},
    {"2", "0x58C00145, 0x58C00151"},
    {"200", "0x68C00146, 0x68C00149"},
    {"8000", "0x68C00148"},
    {"6", "0x58C0014B"},
};
constexpr StepTableSegment kQ65xFixed[] = {
    {RowPath::ContainerInstance, SettingsRole::MotionIo, kQ65xMotionIo}};
constexpr StepTableBlock kQ65xBlocks[] = {{0, 8, kQ65xLoop}, {0, 8, kQ65xFixed}};

} // namespace

const StepTable kStep6To7Table = {kBlocks};
const StepTable kStep6To7Q65xTable = {kQ65xBlocks};
