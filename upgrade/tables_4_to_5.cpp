// The defaults that step 4 to 5 writes (old layout): the Q62x table, and the Q61x and two-axis tables
// as its rows with values of their own.
#include "upgrade/step_tables.h"

namespace {

// Holds, as constant data, the default values that the upgrade from version 4 to 5 writes. A
// segment joins a settings role and a path with rows, each a value text and the attribute numbers
// that get it; a block says which axes its segments cover. Cells then give one number on one axis
// a value other than its row's. A number counts only together with its role: 0x58C00052 gets 3 on
// the logical device, 2 in Axis Configuration and 1 in Find Reference. The rename is a table of
// its own, outside the blocks of kStep4To5Table.
constexpr StepTableValues kFindReferenceName[] = {{"Find Reference Settings", "0xB8C0000B"}};
constexpr StepTableSegment kRename[] = {
    {RowPath::Referenced, SettingsRole::FindReference, kFindReferenceName}};
constexpr StepTableBlock kRenameBlocks[] = {{0, 1, kRename}};

// Rows group numbers by value, so neighbours often sit in different rows: 0x1E gets 1, 0x1F gets
// 0, 0x20 to 0x23 get 1. To change the value of one number, cut it out of its range, splitting the
// range in two if need be, and list it under the new value, so that it stands in one row only.
// From 0x1E to 0x67 the rows leave out just 0x54 to 0x58.
constexpr StepTableValues kDevice[] = {
    {"0", "0x58C0001F, 0x58C00024, 0x58C00029, 0x58C0002E, 0x58C00033, 0x58C00038, 0x58C0003D, "
          "0x58C00041-0x58C00042, 0x58C00044, 0x58C00046-0x58C00047, 0x58C00049, 0x58C0004B-0x58C0004C, "
          "0x58C0004E, 0x58C0005A, 0x58C0005E-0x58C0005F, 0x58C00061, 0x58C00064"},
    {"1", "0x58C0001E, 0x58C00020-0x58C00023, 0x58C00025-0x58C00028, 0x58C0002A-0x58C0002D, "
          "0x58C0002F-0x58C00032, 0x58C00034-0x58C00037, 0x58C00039-0x58C0003C, 0x58C0003E-0x58C00040, "
          "0x58C00043, 0x58C00045, 0x58C00048, 0x58C0004A, 0x58C0004D, 0x58C0004F-0x58C00050, 0x58C00053, "
          "0x58C00059, 0x58C0005B-0x58C0005D, 0x58C00060, 0x58C00062-0x58C00063, 0x58C00065-0x58C00067"},
    {"3", "0x58C00052"},
    {"5", "0x58C00051"},
};

// Numbers with the high halves 0x58C0 and 0x68C0 share one sequence of low halves, and no low half
// comes twice: 0x58C00054 is followed by 0x68C00055. Ranges therefore break wherever the high half
// changes, even when the value stays the same, as at 0x58C0005D between 0x68C0005C and 0x68C0005E.
constexpr StepTableValues kAxisConfiguration[] = {
    {"0", "0x58C00050-0x58C00051, 0x58C00053-0x58C00054, 0x58C00058, 0x58C0005D, 0x58C00062, 0x58C00067, "
          "0x58C00089, 0x58C0008D-0x58C00091, 0x68C00056, 0x68C0005A-0x68C0005C, 0x68C0005E-0x68C00061, "
          "0x68C00063-0x68C00066, 0x68C00068"},
    {"1", "0x68C00055, 0x68C00059"},
    {"2", "0x58C00052"},
    {"10", "0x68C00057"},
};

// Repeats the values that the steps to 3 and 4 write for the same numbers, such as 0.5 for
// 0x68C00300 and -10 for 0x68C0010C, and adds further numbers. A default changed here alone would
// differ from the one in those tables.
constexpr StepTableValues kMotionIo[] = {
    {"-10", "0x68C0010C"},
    {"0", "0x58C00118, 0x58C00123-0x58C00124, 0x58C00126, 0x58C00128-0x58C00134, 0x58C00139-0x58C0013C, "
          "0x58C0013E, 0x58C00305, 0x58C00307-0x58C00308, 0x68C000C8, 0x68C00106, 0x68C0010B, "
          "0x68C0010D-0x68C0010E, 0x68C00111-0x68C00112, 0x68C00114, 0x68C0011D, 0x68C00135-0x68C00138, "
          "0x68C00301, 0x68C00602, 0x68C00604"},
    {"0.5", "0x68C00300, 0x68C00303"},
    {"1", "0x58C00104, 0x58C00109, 0x58C0010F, 0x58C00115, 0x58C00117, 0x58C00119-0x58C0011B, 0x58C00120, "
          "0x58C00125, 0x58C00127, 0x58C0013D, 0x58C0013F, 0x58C00304, 0x58C00306, 0x58C00309, 0x58C00600, "
          "0x68C00302"},
    {"2", "0x58C00103, 0x58C0010A, 0x58C00121, 0x58C00140"},
    {"4", "0x58C00605"},
    {"5", "0x68C00105, 0x68C00108"},
    {"6", "0x58C00110, 0x58C00116"},
    {"10", "0x68C00069, 0x68C00102, 0x68C00113"},
    {"100", "0x68C0011C, 0x68C0011F"},
    {"255", "0x68C00603"},
    {"1000", "0x68C0011E"},
    {"32767", "0x68C00101, 0x68C00107"},
};

// The rows hide a pattern that shows when the numbers are read in sequence. Twelve groups of six
// get 0, -2147483648, 2147483647, 0, 1, 5, for example 0x48 to 0x4D and 0x63 to 0x68. From 0x13D
// on, groups of six follow each other directly: 0x161 to 0x166 get 20, 0, 150, 20, 1, 7, and so do
// the four groups after it, up to 0x17E. Check an edit against the whole group, since its six
// numbers lie in several rows.
constexpr StepTableValues kFindReference[] = {
    {"-2147483648", "0x68C00049, 0x68C00064, 0x68C0006A, 0x68C00081, 0x68C00091, 0x68C00097, 0x68C000AE, "
                    "0x68C000C0, 0x68C000C6, 0x68C000E2, 0x68C000F2, 0x68C000F8, 0x68C00185"},
    {"0", "0x58C0004F, 0x58C0005A, 0x58C0005E-0x58C0005F, 0x58C00061, 0x58C0006F-0x58C00070, 0x58C00072, "
          "0x58C00087, 0x58C0008B-0x58C0008C, 0x58C0008E, 0x58C0009C-0x58C0009D, 0x58C0009F, 0x58C000B4, "
          "0x58C000B9-0x58C000BA, 0x58C000BC, 0x58C000CB-0x58C000CC, 0x58C000CE, 0x58C000D0-0x58C000D1, "
          "0x58C000D3, 0x58C000E8, 0x58C000EC-0x58C000ED, 0x58C000EF, 0x58C0017F-0x58C00180, 0x58C00182, "
          "0x58C0018A-0x58C0018B, 0x58C0018D, 0x58C0018F-0x58C00190, 0x58C00192, 0x68C00048, 0x68C0004B, "
          "0x68C00063, 0x68C00066, 0x68C00069, 0x68C0006C, 0x68C00080, 0x68C00083, 0x68C00090, 0x68C00093, "
          "0x68C00096, 0x68C00099, 0x68C000AD, 0x68C000B0, 0x68C000BF, 0x68C000C2, 0x68C000C5, 0x68C000C8, "
          "0x68C000E1, 0x68C000E4, 0x68C000F1, 0x68C000F4, 0x68C000F7, 0x68C000FA, 0x68C0013E, "
          "0x68C00143-0x68C00144, 0x68C00146, 0x68C00149-0x68C0014A, 0x68C0014C, 0x68C0014F-0x68C00150, "
          "0x68C00152, 0x68C00155-0x68C00156, 0x68C00158, 0x68C0015B-0x68C0015C, 0x68C0015E, 0x68C00162, "
          "0x68C00168, 0x68C0016E, 0x68C00174, 0x68C0017A"},
    {"1", "0x58C0004C, 0x58C0004E, 0x58C00050-0x58C00052, 0x58C00059, 0x58C0005B-0x58C0005D, 0x58C00060, "
          "0x58C00062, 0x58C00067, 0x58C0006D, 0x58C00071, 0x58C00073, 0x58C00084, 0x58C00086, "
          "0x58C00088-0x58C0008A, 0x58C0008D, 0x58C0008F, 0x58C00094, 0x58C0009A, 0x58C0009E, 0x58C000A0, "
          "0x58C000B1, 0x58C000B3, 0x58C000B5-0x58C000B7, 0x58C000BB, 0x58C000BD, 0x58C000C3, 0x58C000C9, "
          "0x58C000CD, 0x58C000CF, 0x58C000D2, 0x58C000D4, 0x58C000E5, 0x58C000E7, 0x58C000E9-0x58C000EB, "
          "0x58C000EE, 0x58C000F0, 0x58C000F5, 0x58C000FB, 0x58C00141, 0x58C00147, 0x58C0014D, 0x58C00153, "
          "0x58C00159, 0x58C0015F, 0x58C00165, 0x58C0016B, 0x58C00171, 0x58C00177, 0x58C0017D, 0x58C00181, "
          "0x58C00183, 0x58C00188, 0x58C0018C, 0x58C0018E, 0x58C00191, 0x58C00193"},
    {"4", "0x58C00142, 0x58C00148, 0x58C0014E, 0x58C00154, 0x58C0015A, 0x58C00160"},
    {"5", "0x58C0004D, 0x58C00068, 0x58C0006E, 0x58C00085, 0x58C00095, 0x58C0009B, 0x58C000B2, 0x58C000C4, "
          "0x58C000CA, 0x58C000E6, 0x58C000F6, 0x58C000FC, 0x58C00189"},
    {"7", "0x58C00166, 0x58C0016C, 0x58C00172, 0x58C00178, 0x58C0017E"},
    {"20", "0x68C00161, 0x68C00164, 0x68C00167, 0x68C0016A, 0x68C0016D, 0x68C00170, 0x68C00173, 0x68C00176, "
           "0x68C00179, 0x68C0017C"},
    {"50", "0x68C0013D, 0x68C00140"},
    {"150", "0x68C00163, 0x68C00169, 0x68C0016F, 0x68C00175, 0x68C0017B"},
    {"2125", "0x68C00184, 0x68C00187"},
    {"2147483647", "0x68C0004A, 0x68C00065, 0x68C0006B, 0x68C00082, 0x68C00092, 0x68C00098, 0x68C000AF, "
                   "0x68C000C1, 0x68C000C7, 0x68C000E3, 0x68C000F3, 0x68C000F9, 0x68C0013F, 0x68C00145, "
                   "0x68C0014B, 0x68C00151, 0x68C00157, 0x68C0015D, 0x68C00186"},
};

// Covers 0x1C to 0x2B without 0x23. An Encoder number with that low half, 0x68C00023, gets its
// value in the pre-fix of step 7 to 8.
constexpr StepTableValues kEncoder[] = {
    {"0", "0x58C0001C-0x58C0001D, 0x58C0001F, 0x58C00021-0x58C00022, 0x58C00025, 0x58C00027-0x58C00028, "
          "0x58C0002A"},
    {"1", "0x58C0001E, 0x58C00020, 0x58C00024, 0x58C00026, 0x58C00029, 0x58C0002B"},
};

// The last row has the text {} in place of a number, and its two attributes have a high half of
// their own, 0xE2C0.
constexpr StepTableValues kSynchronization[] = {
    {"0", "0x58C00010-0x58C00012, 0x58C00015"},
    {"1", "0x58C00014, 0x58C00018"},
    {"10", "0x58C00013"},
    {"{}", "0xE2C00016-0xE2C00017"},
};

// Lists the same numbers as kMotionIo, so both can use one order string. Many values become 0
// here: 0x68C00101 gets 0 instead of 32767 and 0x68C00300 gets 0 instead of 0.5. Others agree,
// such as 4 for 0x58C00605 and 255 for 0x68C00603. A number added to one table belongs in the
// other and in kMotionIoOrder too.
constexpr StepTableValues kQ61xMotionIo[] = {
    {"0", "0x58C00103-0x58C00104, 0x58C00109-0x58C0010A, 0x58C0010F-0x58C00110, 0x58C00115-0x58C00116, "
          "0x58C00118, 0x58C00123-0x58C00134, 0x58C00139-0x58C0013C, 0x58C0013E, 0x58C00304-0x58C00309, "
          "0x68C00069, 0x68C000C8, 0x68C00101-0x68C00102, 0x68C00105-0x68C00108, 0x68C0010B-0x68C0010E, "
          "0x68C00111-0x68C00114, 0x68C0011D, 0x68C00135-0x68C00138, 0x68C00300-0x68C00303, 0x68C00602, "
          "0x68C00604"},
    {"1", "0x58C00117, 0x58C00119-0x58C0011B, 0x58C00120, 0x58C0013D, 0x58C0013F, 0x58C00600"},
    {"2", "0x58C00121, 0x58C00140"},
    {"4", "0x58C00605"},
    {"100", "0x68C0011C, 0x68C0011F"},
    {"255", "0x68C00603"},
    {"1000", "0x68C0011E"},
};

constexpr StepTableSegment kDeviceSegment[] = {{RowPath::Device, SettingsRole::LogicalDevice, kDevice}};
constexpr StepTableSegment kAxisConfigurationSegment[] = {
    {RowPath::ContainerInstance, SettingsRole::AxisConfiguration, kAxisConfiguration}};
// Motion I/O: the numbers 0x300 to 0x605 first, then 0x123 to 0x140, then the rest.
constexpr char kMotionIoOrder[] = "0x300-0x309, 0x600, 0x602-0x605, 0x123-0x140, 0x069, 0x0C8, 0x101-0x121";
// The order string names low halves only, which is enough because none occurs under both high
// halves in these rows. It passes over 0x601, which has a value in the step to 3 but no row here.
constexpr StepTableSegment kMotionIoSegment[] = {
    {RowPath::ContainerInstance, SettingsRole::MotionIo, kMotionIo, kMotionIoOrder}};
constexpr StepTableSegment kQ61xMotionIoSegment[] = {
    {RowPath::ContainerInstance, SettingsRole::MotionIo, kQ61xMotionIo, kMotionIoOrder}};
// Find Reference: ascending, but 0x8B to 0x8F before 0x86 to 0x8A.
constexpr StepTableSegment kFindReferenceSegment[] = {
    {RowPath::ContainerInstance, SettingsRole::FindReference, kFindReference,
     "0x48-0x52, 0x59-0x73, 0x80-0x85, 0x8B-0x8F, 0x86-0x8A, 0x90-0xA0, 0xAD-0xB7, 0xB9-0xBD, 0xBF-0xD4, "
     "0xE1-0xFC, 0x13D-0x193"}};
constexpr StepTableSegment kEncoderSegment[] = {
    {RowPath::ContainerInstance, SettingsRole::Encoder, kEncoder}};
constexpr StepTableSegment kSynchronizationSegment[] = {
    {RowPath::ContainerInstance, SettingsRole::Synchronization, kSynchronization}};

// The logical device and the synchronization settings are written once, the other four roles on
// axes 0 to 3.
constexpr StepTableBlock kBlocks[] = {
    {0, 1, kDeviceSegment},        {0, 4, kAxisConfigurationSegment}, {0, 4, kMotionIoSegment},
    {0, 4, kFindReferenceSegment}, {0, 4, kEncoderSegment},           {0, 1, kSynchronizationSegment},
};
// Exceptions to kMotionIo. On axis 1 the row values of 0x58C00103 and 0x58C00104, 2 and 1, change
// places; on axis 2, 0x58C00128 gets 2 instead of 0. The other axes keep the row values.
constexpr StepTableCell kCells[] = {
    {SettingsRole::MotionIo, 1, 0x58C00103, "1"},
    {SettingsRole::MotionIo, 1, 0x58C00104, "2"},
    {SettingsRole::MotionIo, 2, 0x58C00128, "2"},
};

// The Q61x class writes its own Motion I/O block, the same on every axis.
constexpr StepTableBlock kQ61xBlocks[] = {
    {0, 1, kDeviceSegment},        {0, 4, kAxisConfigurationSegment}, {0, 4, kQ61xMotionIoSegment},
    {0, 4, kFindReferenceSegment}, {0, 4, kEncoderSegment},           {0, 1, kSynchronizationSegment},
};
// The ten device numbers stand in the row for 1 of kDevice, which both classes share, and get 0
// for this class alone. The Find Reference cell concerns axis 0 only: axes 1 to 3 keep the 1 of
// the row, and the pre-fix of step 7 to 8 writes 1 on axis 0 as well.
constexpr StepTableCell kQ61xCells[] = {
    {SettingsRole::LogicalDevice, 0, 0x58C00037, "0"}, {SettingsRole::LogicalDevice, 0, 0x58C0003A, "0"},
    {SettingsRole::LogicalDevice, 0, 0x58C0003B, "0"}, {SettingsRole::LogicalDevice, 0, 0x58C0004A, "0"},
    {SettingsRole::LogicalDevice, 0, 0x58C00060, "0"}, {SettingsRole::LogicalDevice, 0, 0x58C00062, "0"},
    {SettingsRole::LogicalDevice, 0, 0x58C00063, "0"}, {SettingsRole::LogicalDevice, 0, 0x58C00065, "0"},
    {SettingsRole::LogicalDevice, 0, 0x58C00066, "0"}, {SettingsRole::LogicalDevice, 0, 0x58C00067, "0"},
    {SettingsRole::FindReference, 0, 0x58C00051, "0"},
};

// The two cells for axis 1 repeat the values of the kMotionIo rows, 2 and 1. They are needed
// wherever kCells would apply, because that list gives the same two numbers 1 and 2. Only the 20
// on axis 0 is a value found in neither.
constexpr StepTableCell kTwoAxisCells[] = {
    {SettingsRole::MotionIo, 0, 0x58C00103, "20"},
    {SettingsRole::MotionIo, 1, 0x58C00103, "2"},
    {SettingsRole::MotionIo, 1, 0x58C00104, "1"},
};

} // namespace

const StepTable kFindReferenceRenameTable = {kRenameBlocks};
const StepTable kStep4To5Table = {kBlocks, kCells};
const StepTable kStep4To5Q61xTable = {kQ61xBlocks, kQ61xCells};
// A span refers to its array and copies nothing; kTwoAxisCells has static storage, so the view
// stays valid for the whole run. It carries cells without blocks, so the rows have to come from
// another table.
const std::span<const StepTableCell> kStep4To5TwoAxisCells = kTwoAxisCells;
