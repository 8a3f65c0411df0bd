// The values the pre-fix of step 7 to 8 writes into the settings of an old-layout logical device.
#include "upgrade/step_tables.h"

#include "upgrade/logical_device_layouts.h"

namespace {

using enum RowPath;
using enum SettingsRole;

// Leaf code 2 for every attribute but the four Encoder values of type double.
constexpr ULONG kU32 = kSetU32Text;

constexpr StepTableValues kAxisConfigurationZero[] = {{"0", "0x58C0004C"}};
constexpr StepTableValues kMotionIoZero[] = {{"0", "0x58C000FF"}};
constexpr StepTableValues kTrajectoryZero[] = {{"0", "0x58C000AA"}};
constexpr StepTableValues kFindReferenceZero[] = {{"0", "0x58C0003B"}};
constexpr StepTableValues kGearingZero[] = {{"0", "0x58C0002B"}};
// One block with several segments goes axis by axis: all the roles of axis 0, then those of axis
// 1. The Q61x class uses this list unchanged, so whatever applies it has to pass over the Gearing
// segment there.
constexpr StepTableSegment kPerContainer[] = {
    {ContainerInstance, AxisConfiguration, kAxisConfigurationZero},
    {ContainerInstance, MotionIo, kMotionIoZero},
    {ContainerInstance, Trajectory, kTrajectoryZero},
    {ContainerInstance, FindReference, kFindReferenceZero},
    {ContainerInstance, Gearing, kGearingZero}, // none in the Q61x class
};

constexpr StepTableValues kDigitalIoValues[] = {{"8", "0x58C00021"}};
constexpr StepTableSegment kDigitalIo[] = {{ContainerInstance, DigitalIo, kDigitalIoValues}};

// The order string puts 0x90 before 0x89, the reverse of the row. Both numbers already get 0 in
// step 4 to 5.
constexpr StepTableValues kAxisConfigurationPairValues[] = {{"0", "0x58C00089, 0x58C00090"}};
constexpr StepTableSegment kAxisConfigurationPair[] = {
    {ContainerInstance, AxisConfiguration, kAxisConfigurationPairValues, "0x90, 0x89"}};

constexpr StepTableValues kQ61xAxisConfigurationValues[] = {{"0", "0x58C0001F, 0x58C00023"}};
constexpr StepTableSegment kQ61xAxisConfiguration[] = {
    {ContainerInstance, AxisConfiguration, kQ61xAxisConfigurationValues, "0x23, 0x1F"}};

// Step 4 to 5 gives 0x68C00082 the value 2147483647 and 0x68C000AE the value -2147483648; both
// become 0 here. The segment names kU32 because these numbers share the high half 0x68C0 with the
// Encoder values of type double, which are written without it.
constexpr StepTableValues kFindReferenceLimitValues[] = {{"0", "0x68C00082, 0x68C000AE"}};
constexpr StepTableSegment kFindReferenceLimits[] = {
    {ContainerInstance, FindReference, kFindReferenceLimitValues, nullptr, kU32}};
// Kept apart from the two limits so that a class can write it on fewer axes, as the Q65x class
// does. Step 4 to 5 gives this number -2147483648.
constexpr StepTableValues kFindReferenceOffsetValues[] = {{"0", "0x68C00185"}};
constexpr StepTableSegment kFindReferenceOffset[] = {
    {ContainerInstance, FindReference, kFindReferenceOffsetValues, nullptr, kU32}};

constexpr StepTableValues kAxisConfigurationModeValues[] = {{"2", "0x58C0003A"}};
constexpr StepTableSegment kAxisConfigurationMode[] = {
    {ContainerInstance, AxisConfiguration, kAxisConfigurationModeValues}};

// Puts 0x58C00051 to 1 on axis 0, where the Q61x cells of step 4 to 5 leave 0.
constexpr StepTableValues kQ61xFindReferenceValues[] = {{"1", "0x58C00051"}};
constexpr StepTableSegment kQ61xFindReference[] = {
    {ContainerInstance, FindReference, kQ61xFindReferenceValues}};

// The count is 4 for every class, whether it has 2, 4 or 8 axes, and is written once per role, not
// per axis.
constexpr StepTableValues kContainerCountValues[] = {{"4", "0x58C00013"}};
constexpr StepTableSegment kContainerCounts[] = {
    {Referenced, DigitalIo, kContainerCountValues},
    {Referenced, Adc, kContainerCountValues},
    {Referenced, Encoder, kContainerCountValues},
};

// The four 0x68C0 numbers are the values of type double; the two 0x58C0 numbers are not.
constexpr StepTableValues kEncoderValues[] = {
    {"2000", "0x68C00023, 0x68C0002E"},
    {"2", "0x68C0002C"},
    {"268435000", "0x68C0002D"},
    {"1", "0x58C0002F"},
    {"4", "0x58C00030"},
};
constexpr StepTableSegment kEncoder[] = {{ContainerInstance, Encoder, kEncoderValues}};

// Separate from kContainerCounts because its value is 2 and because it is written last, after the
// Encoder values of all axes.
constexpr StepTableValues kPwmCountValues[] = {{"2", "0x58C00013"}};
constexpr StepTableSegment kPwmCount[] = {{Referenced, Pwm, kPwmCountValues}};

// The blocks of each class, with its axis count n; the Digital I/O Settings container holds 4
// instances also in the two-axis class.
constexpr StepTableBlock kQ62xBefore[] = {
    {0, 4, kPerContainer},        {0, 4, kDigitalIo},           {0, 4, kAxisConfigurationPair},
    {0, 4, kFindReferenceLimits}, {0, 4, kFindReferenceOffset}, {0, 4, kAxisConfigurationMode},
};
constexpr StepTableBlock kQ62xAfter[] = {{0, 1, kContainerCounts}, {0, 4, kEncoder}, {0, 1, kPwmCount}};

constexpr StepTableBlock kTwoAxisBefore[] = {
    {0, 2, kPerContainer},        {0, 4, kDigitalIo},           {0, 2, kAxisConfigurationPair},
    {0, 2, kFindReferenceLimits}, {0, 2, kFindReferenceOffset}, {0, 2, kAxisConfigurationMode},
};
constexpr StepTableBlock kTwoAxisAfter[] = {{0, 1, kContainerCounts}, {0, 2, kEncoder}, {0, 1, kPwmCount}};

// Differs from the Q62x list by one more Axis Configuration block, placed straight after the pair.
constexpr StepTableBlock kQ61xBefore[] = {
    {0, 4, kPerContainer},          {0, 4, kDigitalIo},           {0, 4, kAxisConfigurationPair},
    {0, 4, kQ61xAxisConfiguration}, {0, 4, kFindReferenceLimits}, {0, 4, kFindReferenceOffset},
    {0, 4, kAxisConfigurationMode},
};
constexpr StepTableBlock kQ61xAfter[] = {
    {0, 1, kQ61xFindReference}, {0, 1, kContainerCounts}, {0, 4, kEncoder}, {0, 1, kPwmCount}};

// The Q65x class writes no Axis Configuration pair and the offset on axes 0 to 3 only.
constexpr StepTableBlock kQ65xBefore[] = {
    {0, 8, kPerContainer},          {0, 8, kDigitalIo},
    {0, 8, kFindReferenceLimits},   {0, 4, kFindReferenceOffset},
    {0, 8, kAxisConfigurationMode},
};
constexpr StepTableBlock kQ65xAfter[] = {{0, 1, kContainerCounts}, {0, 8, kEncoder}, {0, 1, kPwmCount}};

// Ties a class to its axis count and to the blocks written before and after, so that one lookup
// yields all three.
struct ClassTables {
    GUID cls;
    PrepareStep7To8Tables tables;
};

constexpr ClassTables kClasses[] = {
    {StoreClass::Q62xLogicalDevice, {4, {kQ62xBefore}, {kQ62xAfter}}},
    {StoreClass::TwoAxisLogicalDevice, {2, {kTwoAxisBefore}, {kTwoAxisAfter}}},
    {StoreClass::Q61xLogicalDevice, {4, {kQ61xBefore}, {kQ61xAfter}}},
    {StoreClass::Q65xLogicalDevice, {8, {kQ65xBefore}, {kQ65xAfter}}},
};

} // namespace

// Compares the GUID with each entry in turn. The result points into kClasses, which lives as long
// as the program, so the caller must not free it and may keep it.
const PrepareStep7To8Tables* FindPrepareStep7To8Tables(const GUID& cls) {
    for (const ClassTables& entry : kClasses)
        if (entry.cls == cls)
            return &entry.tables;
    // A class without an entry has no tables; callers must test for null before they use the
    // result.
    return nullptr;
}
