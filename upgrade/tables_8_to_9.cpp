// The values of step 8 to 9 (new layout).
#include "upgrade/step_tables.h"

namespace {

constexpr StepTableValues kAxisConfiguration[] = {{"3", "0x58C00052"}};
constexpr StepTableSegment kAxisConfigurationSegment[] = {
    {RowPath::AxisSettings, SettingsRole::AxisConfiguration, kAxisConfiguration}};
constexpr StepTableBlock kBlocks[] = {{0, 8, kAxisConfigurationSegment}};

} // namespace

const StepTable kStep8To9Table = {kBlocks};
