// Step tables: compact blocks expand into ordered rows resolved by class and layout, and the rows are
// written through attribute paths, each from the logical device.
#include "upgrade/step_table.h"

#include "upgrade/testing/upgrade_fixture.h"

using namespace upgrade_fixture;

namespace {

// Five attributes in three value groups, deliberately not in numeric order across the groups.
constexpr StepTableValues kMotionIoValues[] = {
    {"0", "0x68C00301, 0x58C00307-0x58C00308"},
    {"0.5", "0x68C00300"},
    {"4", "0x58C00605"},
};
constexpr StepTableValues kMarkValue[] = {{"1", "0x5AC00009"}};
constexpr StepTableValues kDeviceValues[] = {{"3", "0x58C000A3"}};
constexpr StepTableValues kGearingValues[] = {{"2", "0x58C00040"}};
constexpr StepTableValues kNameValue[] = {{"Find Reference Settings", "0xB8C0000B"}};

constexpr StepTableSegment kMark[] = {{RowPath::ContainerInstance, SettingsRole::MotionIo, kMarkValue}};
// Puts 0x605 in front, which ascending order would place last, so the test can tell a given order
// from the default one.
constexpr StepTableSegment kMotionIoInOrder[] = {
    {RowPath::ContainerInstance, SettingsRole::MotionIo, kMotionIoValues, "0x605, 0x300-0x301, 0x307-0x308"},
};
// Two segments in one block: both are written for axis 0 before axis 1 begins.
constexpr StepTableSegment kPerAxis[] = {
    {RowPath::ContainerInstance, SettingsRole::Gearing, kGearingValues},
    {RowPath::ContainerInstance, SettingsRole::MotionIo, kMarkValue},
};
constexpr StepTableSegment kDevice[] = {
    {RowPath::Device, SettingsRole::LogicalDevice, kDeviceValues},
    {RowPath::Referenced, SettingsRole::FindReference, kNameValue},
};

// For a class with all roles this makes 1 + 2 * 5 + 2 * 2 + 2 = 17 rows; the counts in the tests
// below derive from this sum.
constexpr StepTableBlock kBlocks[] = {
    {0, 1, kMark},
    {0, 2, kMotionIoInOrder},
    {0, 2, kPerAxis},
    {0, 1, kDevice},
};
// Changes 0x605 from "4" to "5" on axis 1 only.
constexpr StepTableCell kCells[] = {{SettingsRole::MotionIo, 1, 0x58C00605, "5"}};
constexpr StepTable kTable = {kBlocks, kCells};

// Holds the value as std::string so that rows compare by text and not by pointer. Path and leaf
// code are left out; leaf codes have their own test.
struct Row {
    ULONG reference;
    ULONG axis;
    ULONG attributeId;
    std::string value;
    bool operator==(const Row&) const = default;
};

std::vector<Row> Rows(const GUID& cls, std::span<const StepTableCell> overrides = {},
                      ULONG limit = 0xFFFFFFFF) {
    std::vector<Row> rows;
    for (const StepTableRow& row : ExpandStepTable(kTable, cls, overrides, limit))
        rows.push_back({row.reference, row.axis, row.attributeId, row.value});
    return rows;
}

TEST(StepTableExpansion, BlocksRunAxisByAxisInTheirRowOrder) {
    // The 0x5AC00009 row of axis 0 comes twice, from the first and the third block. Repeats are
    // refused only inside one segment, not across segments or blocks.
    const std::vector<Row> expected = {
        {0x20C00015, 0, 0x5AC00009, "1"},
        {0x20C00015, 0, 0x58C00605, "4"},
        {0x20C00015, 0, 0x68C00300, "0.5"},
        {0x20C00015, 0, 0x68C00301, "0"},
        {0x20C00015, 0, 0x58C00307, "0"},
        {0x20C00015, 0, 0x58C00308, "0"},
        {0x20C00015, 1, 0x58C00605, "5"}, // the cell of axis 1
        {0x20C00015, 1, 0x68C00300, "0.5"},
        {0x20C00015, 1, 0x68C00301, "0"},
        {0x20C00015, 1, 0x58C00307, "0"},
        {0x20C00015, 1, 0x58C00308, "0"},
        {0x20C00019, 0, 0x58C00040, "2"},
        {0x20C00015, 0, 0x5AC00009, "1"},
        {0x20C00019, 1, 0x58C00040, "2"},
        {0x20C00015, 1, 0x5AC00009, "1"},
        {0, 0, 0x58C000A3, "3"},
        {0x20C00017, 0, 0xB8C0000B, "Find Reference Settings"},
    };
    EXPECT_EQ(Rows(StoreClass::Q62xLogicalDevice), expected);
}

TEST(StepTableExpansion, RolesResolvePerClassAndMissingContainersDropTheirRows) {
    const std::vector<Row> rows = Rows(StoreClass::Q61xLogicalDevice);
    // 17 rows less the two Gearing rows, one for each axis of the third block.
    EXPECT_EQ(rows.size(), 15u) << "the Q61x class has no Gearing Settings";
    for (const Row& row : rows)
        EXPECT_NE(row.attributeId, 0x58C00040u);
    // The same Motion I/O and Find Reference roles resolve to 0x20C00015 and 0x20C00017 for the
    // Q62x class, so these two checks show that the class takes part.
    EXPECT_EQ(rows.front().reference, 0x20C00014u);
    EXPECT_EQ(rows.back().reference, 0x20C00016u);
}

TEST(StepTableExpansion, OverridesWinAndAnAxisLimitCutsThePerAxisBlocks) {
    const StepTableCell overrides[] = {{SettingsRole::MotionIo, 0, 0x68C00300, "7"},
                                       {SettingsRole::LogicalDevice, 0, 0x58C000A3, "2"}};
    // With the limit at 1 only axis 0 remains: 1 + 5 + 2 + 2 = 10 rows.
    const std::vector<Row> rows = Rows(StoreClass::TwoAxisLogicalDevice, overrides, 1);
    ASSERT_EQ(rows.size(), 10u);
    // Row 0 is the mark and row 1 is 0x605, which the given order puts first, so 0x300 is row 2.
    EXPECT_EQ(rows[2], (Row{0x20C00014, 0, 0x68C00300, "7"}));
    // Index 8 follows from 1 + 5 + 2 rows in the first three blocks.
    EXPECT_EQ(rows[8], (Row{0, 0, 0x58C000A3, "2"})) << "device rows take the cells of the logical device";
    for (const Row& row : rows)
        EXPECT_EQ(row.axis, 0u);
}

TEST(StepTableExpansion, LeafCodesFollowTheAttributeTypeUnlessTheSegmentGivesOne) {
    // One id for each type byte, numbered 1 to 5 so that the default order keeps them as listed.
    static constexpr StepTableValues values[] = {
        {"1", "0x58C00001, 0x5AC00002, 0x68C00003, 0xE2C00004, 0xB8C00005"}};
    // The role has no effect here, because a Device path resolves to reference 0 without asking
    // for it. The second segment repeats the values with an explicit leaf code of 3.
    static constexpr StepTableSegment segments[] = {
        {RowPath::Device, SettingsRole::MotionIo, values},
        {RowPath::Device, SettingsRole::MotionIo, values, nullptr, 3}};
    static constexpr StepTableBlock blocks[] = {{0, 1, segments}};
    std::vector<ULONG> codes;
    for (const StepTableRow& row : ExpandStepTable({blocks}, StoreClass::Q62xLogicalDevice))
        codes.push_back(row.leafCode);
    // The first five codes follow the types; the last five are all 3, even for the string and the
    // array.
    EXPECT_EQ(codes, (std::vector<ULONG>{2, 2, 3, 9, 4, 3, 3, 3, 3, 3}));
}

TEST(StepTableExpansion, MalformedTablesAreRefused) {
    // The second group hits number 2, which the range of the first group has already taken with
    // another type byte.
    static constexpr StepTableValues twice[] = {{"1", "0x58C00001-0x58C00003"}, {"2", "0x68C00002"}};
    static constexpr StepTableValues backwards[] = {{"1", "0x58C00003-0x58C00001"}};
    static constexpr StepTableValues acrossTypes[] = {{"1", "0x58C00001-0x68C00003"}};
    static constexpr StepTableValues noHex[] = {{"1", "58C00001"}};
    static constexpr StepTableValues good[] = {{"1", "0x58C00001, 0x58C00002"}};
    const StepTableSegment segments[] = {
        {RowPath::Device, SettingsRole::MotionIo, twice},
        {RowPath::Device, SettingsRole::MotionIo, backwards},
        {RowPath::Device, SettingsRole::MotionIo, acrossTypes},
        {RowPath::Device, SettingsRole::MotionIo, noHex},
        {RowPath::Device, SettingsRole::MotionIo, good, "0x001"},        // misses 0x002
        {RowPath::Device, SettingsRole::MotionIo, good, "0x001-0x003"},  // names 0x003
        {RowPath::Device, SettingsRole::MotionIo, good, "0x001, 0x001"}, // twice
        {RowPath::Device, SettingsRole::MotionIo, good, "0x001 0x002"},  // no comma
    };
    for (const StepTableSegment& segment : segments) {
        // Each segment gets a table of its own: in a common table the first one would throw and
        // hide whether the rest are refused.
        const StepTableBlock blocks[] = {{0, 1, {&segment, 1}}};
        EXPECT_THROW(ExpandStepTable({blocks}, StoreClass::Q62xLogicalDevice), std::invalid_argument)
            << segment.values[0].attributeIds << " / " << (segment.order ? segment.order : "");
    }
}

class StepTableWriteTest : public UpgradeFixture {};

TEST_F(StepTableWriteTest, RowsAreWrittenThroughTheirPathsAndMissingObjectsSkipTheirRows) {
    store::Builder builder;
    const GUID device = builder.Add(StoreClass::Q62xLogicalDevice, {}, false);
    const GUID motionIo = AddContainer(builder, 1); // axis 1 has no instance
    const GUID findReference = AddContainer(builder, 0);
    builder.Reference(device, 0x20C00015, motionIo).Reference(device, 0x20C00017, findReference);
    // no Gearing Settings container behind 0x20C00019
    ASSERT_EQ(builder.Commit(), S_OK);
    IobsObjectPtr root;
    // Attach takes over the reference without adding one, so root accounts for exactly one
    // reference in the count at the end.
    root.Attach(Take(device));

    // Started after the setup so that only calls made while applying the table are counted.
    store::StartCallLog();
    // Of the 17 rows, six for axis 1 and two for Gearing find no target. The other nine are seven
    // on the Motion I/O instance, one on the device and one on Find Reference.
    ApplyStepTable(root, kTable, StoreClass::Q62xLogicalDevice);

    const GUID instance = Instances(motionIo)[0];
    EXPECT_EQ(Value(instance, 0x5AC00009), "1");
    EXPECT_EQ(Value(instance, 0x58C00605), "4");
    EXPECT_EQ(Value(instance, 0x68C00300), "0.5");
    EXPECT_EQ(Value(instance, 0x58C00308), "0");
    EXPECT_EQ(Value(device, 0x58C000A3), "3");
    EXPECT_EQ(Value(findReference, 0xB8C0000B), "Find Reference Settings");
    // A path that stops halfway must not write its setting to the last object it reached.
    EXPECT_EQ(Value(motionIo, 0x58C00605), "(none)") << "nothing lands on the container of a short list";
    // Rows of axis 1 and of the missing Gearing container wrote nothing; every other row wrote once.
    EXPECT_EQ(Calls("IobsObject::SetU32") + Calls("IobsObject::SetI32") + Calls("IobsObject::SetF64") +
                  Calls("IobsObject::SetString"),
              9);
    // No path may keep a reference to an object it passed through; the device retains only the one
    // held by root.
    EXPECT_EQ(store::ObjectReferences(L"local", instance), 0);
    EXPECT_EQ(store::ObjectReferences(L"local", device), 1);
}

TEST_F(StepTableWriteTest, NewLayoutRowsGoThroughTheAxisListAndSkipMissingSettings) {
    store::Builder builder;
    const GUID device = builder.Add(StoreClass::Q65xLogicalDevice, {}, false);
    std::vector<GUID> axes, settings;
    // Three axes against a block of eight: two complete, one without its settings reference, and
    // five positions past the end of the list.
    for (int i = 0; i < 3; ++i) {
        axes.push_back(builder.Add(StoreClass::SettingsContainer, {}, false));
        settings.push_back(builder.Add(StoreClass::ControlLoopSettings, {}, false));
        if (i < 2) // axis 2 references no Axis Configuration
            builder.Reference(axes[i], 0x20C00013, settings[i]);
    }
    builder.References(device, StoreAttribute::AxisObjects, axes);
    ASSERT_EQ(builder.Commit(), S_OK);
    IobsObjectPtr root;
    root.Attach(Take(device));

    static constexpr StepTableValues values[] = {{"3", "0x58C00052"}};
    static constexpr StepTableSegment segments[] = {
        {RowPath::AxisSettings, SettingsRole::AxisConfiguration, values}};
    static constexpr StepTableBlock blocks[] = {{0, 8, segments}};
    store::StartCallLog();
    ApplyStepTable(root, {blocks}, StoreClass::Q65xLogicalDevice);

    EXPECT_EQ(Value(settings[0], 0x58C00052), "3");
    EXPECT_EQ(Value(settings[1], 0x58C00052), "3");
    // The object exists but no axis leads to it, so its value shows that it was not reached some
    // other way.
    EXPECT_EQ(Value(settings[2], 0x58C00052), "(none)");
    EXPECT_EQ(Value(axes[2], 0x58C00052), "(none)") << "an axis without the reference gets nothing";
    // Eight rows give eight reads of the axis list, including those for positions 3 to 7; only
    // axes 0 and 1 get as far as a write.
    EXPECT_EQ(Calls("IobsObject::GetReferenceArray"), 8) << "every row walks its path afresh";
    EXPECT_EQ(Calls("IobsObject::SetU32"), 2);
    for (const GUID& axis : axes)
        EXPECT_EQ(store::ObjectReferences(L"local", axis), 0);
}

} // namespace
