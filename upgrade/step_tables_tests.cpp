// The generated tables of the steps: each expanded table's row count, block order, order exceptions
// and a checksum of the whole expanded sequence, so that a slip in a table shows.
#include "upgrade/step_tables.h"

#include "upgrade/logical_device_layouts.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// FNV-1a over "path:reference:axis:attribute:leaf:value" lines, the form in which the tables were
// checked against the values they were typed from.
ULONG Checksum(const std::vector<StepTableRow>& rows) {
    // Start value and multiplier are those of 32-bit FNV-1a. The product has to wrap at 32 bits,
    // which the unsigned ULONG of Windows does.
    ULONG hash = 0x811C9DC5;
    for (const StepTableRow& row : rows) {
        // The fixed part needs at most 42 characters: one digit for the path, two ids of 8 hex
        // digits, two numbers of up to 10 digits and five colons. The value is kept out of the
        // buffer because its length has no bound here.
        char line[64];
        std::snprintf(line, sizeof line, "%d:%08lX:%lu:%08lX:%lu:", static_cast<int>(row.path), row.reference,
                      row.axis, row.attributeId, row.leafCode);
        // A device row for 0x58C000A3 with value "3" hashes as "0:00000000:0:58C000A3:2:3" and a
        // newline. The newline ends the value, so text cannot slide from one row into the next
        // unnoticed.
        for (const std::string& part : {std::string(line), std::string(row.value) + "\n"})
            for (unsigned char c : part)
                hash = (hash ^ c) * 0x01000193;
    }
    return hash;
}

// The expected count and checksum stand beside the actual rows, so a deliberate table change has
// to update both numbers here.
struct Expansion {
    const char* name;
    std::vector<StepTableRow> rows;
    size_t count;
    ULONG checksum;
};

std::vector<Expansion> Expansions() {
    // These four classes must have a pre-fix; the pointers are dereferenced before any expectation
    // could report a null.
    const PrepareStep7To8Tables& q62x = *FindPrepareStep7To8Tables(StoreClass::Q62xLogicalDevice);
    const PrepareStep7To8Tables& twoAxis = *FindPrepareStep7To8Tables(StoreClass::TwoAxisLogicalDevice);
    const PrepareStep7To8Tables& q61x = *FindPrepareStep7To8Tables(StoreClass::Q61xLogicalDevice);
    const PrepareStep7To8Tables& q65x = *FindPrepareStep7To8Tables(StoreClass::Q65xLogicalDevice);
    const GUID& Q62x = StoreClass::Q62xLogicalDevice;
    const GUID& TwoAxis = StoreClass::TwoAxisLogicalDevice;
    // The step 4 to 5 counts can be recomputed from the block sizes. Four axes give 69 + 4 * (31 +
    // 80 + 224 + 15) + 9 = 1478 rows, two axes give 69 + 2 * 350 + 9 = 778.
    return {
        {"to 3", ExpandStepTable(kStep0To3Table, Q62x), 77, 0xDFD39ABD},
        {"3 to 4", ExpandStepTable(kStep3To4Table, Q62x), 120, 0xF476E4CD},
        {"4 to 5 Q62x", ExpandStepTable(kStep4To5Table, Q62x), 1478, 0xEA0112C8},
        {"4 to 5 Q61x", ExpandStepTable(kStep4To5Q61xTable, StoreClass::Q61xLogicalDevice), 1478, 0xB63D9503},
        {"4 to 5 two-axis", ExpandStepTable(kStep4To5Table, TwoAxis, kStep4To5TwoAxisCells, kTwoAxisAxes),
         778, 0x0E39B57E},
        {"6 to 7 Q62x", ExpandStepTable(kStep6To7Table, Q62x), 4, 0xAB87B0A9},
        {"6 to 7 two-axis", ExpandStepTable(kStep6To7Table, TwoAxis, {}, kTwoAxisAxes), 2, 0x423A99D6},
        {"6 to 7 Q65x", ExpandStepTable(kStep6To7Q65xTable, StoreClass::Q65xLogicalDevice), 248, 0xE39A864D},
        {"pre-fix Q62x before", ExpandStepTable(q62x.beforeCheck, Q62x), 48, 0x9A66658D},
        {"pre-fix Q62x after", ExpandStepTable(q62x.afterCheck, Q62x), 28, 0xE6C9CBCF},
        {"pre-fix two-axis before", ExpandStepTable(twoAxis.beforeCheck, TwoAxis), 26, 0xB0FB91DA},
        {"pre-fix two-axis after", ExpandStepTable(twoAxis.afterCheck, TwoAxis), 16, 0x6B002ABA},
        {"pre-fix Q61x before", ExpandStepTable(q61x.beforeCheck, StoreClass::Q61xLogicalDevice), 52,
         0x4C501CB5},
        {"pre-fix Q61x after", ExpandStepTable(q61x.afterCheck, StoreClass::Q61xLogicalDevice), 29,
         0xF2CDB9EF},
        {"pre-fix Q65x before", ExpandStepTable(q65x.beforeCheck, StoreClass::Q65xLogicalDevice), 76,
         0xD2B2126D},
        {"pre-fix Q65x after", ExpandStepTable(q65x.afterCheck, StoreClass::Q65xLogicalDevice), 52,
         0xB03334FC},
        {"8 to 9", ExpandStepTable(kStep8To9Table, StoreClass::Q65xLogicalDevice), 8, 0xB5DE8485},
    };
}

TEST(StepTables, EachExpandsToItsCountAndChecksum) {
    for (const Expansion& table : Expansions()) {
        // The count is checked beside the checksum because it tells a missing or extra row from a
        // changed one; the name says which table failed.
        EXPECT_EQ(table.rows.size(), table.count) << table.name;
        EXPECT_EQ(Checksum(table.rows), table.checksum) << table.name;
    }
}

// The (reference, axis) of each run of rows, in order: the block order of a table.
std::vector<std::pair<ULONG, ULONG>> Runs(const std::vector<StepTableRow>& rows) {
    std::vector<std::pair<ULONG, ULONG>> runs;
    // Only neighbouring rows are merged. A pair that returns later opens a new run, so blocks that
    // interleave or come in another order change the result.
    for (const StepTableRow& row : rows)
        if (runs.empty() || runs.back() != std::pair{row.reference, row.axis})
            runs.emplace_back(row.reference, row.axis);
    return runs;
}

TEST(StepTables, TheDefaultsOfStep4To5RunBlockByBlockAndAxisByAxis) {
    const std::vector<StepTableRow> rows = ExpandStepTable(kStep4To5Table, StoreClass::Q62xLogicalDevice);
    // The device rows form the first run, with reference 0 and axis 0.
    std::vector<std::pair<ULONG, ULONG>> expected = {{0, 0}};
    // The axis loop is the inner one: a container is finished for all four axes before the next
    // container starts.
    for (ULONG reference : {0x20C00014, 0x20C00015, 0x20C00017, 0x20C0001B})
        for (ULONG axis = 0; axis < 4; ++axis)
            expected.emplace_back(reference, axis);
    expected.emplace_back(0x20C00013, 0);
    EXPECT_EQ(Runs(rows), expected);
    // Per instance: 69 on the device, then 31, 80, 224 and 15, then 9 synchronization values.
    EXPECT_EQ(rows[68].path, RowPath::Device);
    // The device rows take indexes 0 to 68, so 69 is the first row of the first container.
    EXPECT_EQ(rows[69].attributeId, 0x58C00050u);
    // 69 + 4 * 31 = 193 skips the first container on all four axes.
    EXPECT_EQ(rows[69 + 4 * 31].attributeId, 0x68C00300u) << "Motion I/O starts with its 0x300 group";
    // Counted from the end, since the synchronization block comes last; its array row is the
    // seventh of nine.
    const StepTableRow& array = rows[rows.size() - 3];
    EXPECT_EQ(array.attributeId, 0xE2C00016u);
    EXPECT_EQ(array.leafCode, kSetU32ArrayText);
    EXPECT_STREQ(array.value, "{}");
    EXPECT_EQ(rows.back().attributeId, 0x58C00018u);

    const std::vector<StepTableRow> twoAxis = ExpandStepTable(
        kStep4To5Table, StoreClass::TwoAxisLogicalDevice, kStep4To5TwoAxisCells, kTwoAxisAxes);
    // One device run, four containers on two axes each and one synchronization run make 10.
    EXPECT_EQ(Runs(twoAxis).size(), 1u + 4 * 2 + 1);
    // The synchronization role resolves to another reference here than the 0x20C00013 of the Q62x
    // class.
    EXPECT_EQ(Runs(twoAxis).back(), (std::pair<ULONG, ULONG>{0x20C0001C, 0}));
}

std::vector<ULONG> Numbers(const std::vector<StepTableRow>& rows, ULONG reference, ULONG axis) {
    std::vector<ULONG> numbers;
    // The path test keeps out rows written to the container itself, which can share the reference
    // and, for axis 0, the axis number with instance rows.
    for (const StepTableRow& row : rows)
        if (row.reference == reference && row.axis == axis && row.path == RowPath::ContainerInstance)
            numbers.push_back(row.attributeId & 0xFFFF);
    return numbers;
}

TEST(StepTables, MotionIoAndFindReferenceKeepTheirOrderExceptions) {
    const std::vector<StepTableRow> rows = ExpandStepTable(kStep4To5Table, StoreClass::Q62xLogicalDevice);
    const std::vector<ULONG> motionIo = Numbers(rows, 0x20C00015, 3);
    ASSERT_EQ(motionIo.size(), 80u);
    // The order given by the table shows at once: after the 0x300 and 0x600 groups, which skip
    // 0x601, the numbers fall back to 0x123.
    EXPECT_EQ(std::vector<ULONG>(motionIo.begin(), motionIo.begin() + 16),
              (std::vector<ULONG>{0x300, 0x301, 0x302, 0x303, 0x304, 0x305, 0x306, 0x307, 0x308, 0x309, 0x600,
                                  0x602, 0x603, 0x604, 0x605, 0x123}));
    // Another break in the sequence: 0x140 is followed by the lower numbers 0x069 and 0x0C8.
    EXPECT_EQ(motionIo[44], 0x140u);
    EXPECT_EQ(motionIo[45], 0x069u);
    EXPECT_EQ(motionIo[46], 0x0C8u);
    EXPECT_EQ(motionIo.back(), 0x121u);

    const std::vector<ULONG> findReference = Numbers(rows, 0x20C00017, 2);
    ASSERT_EQ(findReference.size(), 224u);
    // Answers the position of a number; one that is absent yields the size of the list, 224.
    auto at = [&](ULONG number) {
        return std::find(findReference.begin(), findReference.end(), number) - findReference.begin();
    };
    // Each of these three checks pins one number directly behind another where ascending order
    // would not put it; from 0x90 on the rest is ascending.
    EXPECT_EQ(at(0x8F) + 1, at(0x86));
    EXPECT_EQ(at(0x85) + 1, at(0x8B));
    EXPECT_EQ(at(0x8A) + 1, at(0x90));
    EXPECT_TRUE(std::is_sorted(findReference.begin() + at(0x90), findReference.end()));
}

// Answers the first match, or null if there is none. EXPECT_STREQ accepts null and fails against a
// text, so a missing row shows as a failed check and not as a crash.
const char* CellOf(const std::vector<StepTableRow>& rows, ULONG reference, ULONG axis, ULONG attributeId) {
    for (const StepTableRow& row : rows)
        if (row.reference == reference && row.axis == axis && row.attributeId == attributeId)
            return row.value;
    return nullptr;
}

TEST(StepTables, TheQ61xDefaultsDifferIn108CellsAllZero) {
    const std::vector<StepTableRow> q62x = ExpandStepTable(kStep4To5Table, StoreClass::Q62xLogicalDevice);
    const std::vector<StepTableRow> q61x = ExpandStepTable(kStep4To5Q61xTable, StoreClass::Q61xLogicalDevice);
    // Has to be an ASSERT: the loop below indexes both lists with the same counter.
    ASSERT_EQ(q61x.size(), q62x.size());
    int differing = 0;
    for (size_t i = 0; i < q61x.size(); ++i) {
        EXPECT_EQ(q61x[i].attributeId, q62x[i].attributeId) << i;
        EXPECT_EQ(q61x[i].axis, q62x[i].axis) << i;
        // One side is made a std::string so that the texts are compared; two char pointers would
        // compare addresses.
        if (std::string(q61x[i].value) != q62x[i].value) {
            ++differing;
            EXPECT_STREQ(q61x[i].value, "0") << std::hex << q61x[i].attributeId;
        }
    }
    EXPECT_EQ(differing, 108);
    // References differ between the classes by design and are not compared row by row; only the
    // reference that must not occur is checked.
    for (const StepTableRow& row : q61x)
        EXPECT_NE(row.reference, 0x20C00018u) << "the Q61x class has no Gearing Settings";
    EXPECT_STREQ(CellOf(q61x, 0, 0, 0x58C00037), "0");
    // The id 0x58C00051 occurs both on the device and in Find Reference. The cell names the Find
    // Reference role and axis 0, so the device keeps "5" and axis 1 keeps "1".
    EXPECT_STREQ(CellOf(q61x, 0, 0, 0x58C00051), "5") << "the Find Reference cell stays off the device";
    EXPECT_STREQ(CellOf(q61x, 0x20C00016, 0, 0x58C00051), "0");
    EXPECT_STREQ(CellOf(q61x, 0x20C00016, 1, 0x58C00051), "1");
    // 0x20C00014 is the Motion I/O container of this class. On axis 1, for example, 0x58C00104 is
    // "2" in the Q62x rows and "0" here.
    for (ULONG axis = 0; axis < 4; ++axis)
        for (ULONG id : {0x58C00103, 0x58C00104, 0x58C00128, 0x68C00300})
            EXPECT_STREQ(CellOf(q61x, 0x20C00014, axis, id), "0") << axis << " " << std::hex << id;
}

TEST(StepTables, TheDefaultsKeepTheirPerAxisCells) {
    const std::vector<StepTableRow> q62x = ExpandStepTable(kStep4To5Table, StoreClass::Q62xLogicalDevice);
    // One line for each axis, with the values of 0x58C00103, 0x58C00104 and 0x58C00128 in that
    // order.
    const char* expected[4][3] = {{"2", "1", "0"}, {"1", "2", "0"}, {"2", "1", "2"}, {"2", "1", "0"}};
    for (ULONG axis = 0; axis < 4; ++axis) {
        EXPECT_STREQ(CellOf(q62x, 0x20C00015, axis, 0x58C00103), expected[axis][0]);
        EXPECT_STREQ(CellOf(q62x, 0x20C00015, axis, 0x58C00104), expected[axis][1]);
        EXPECT_STREQ(CellOf(q62x, 0x20C00015, axis, 0x58C00128), expected[axis][2]);
    }
    const std::vector<StepTableRow> twoAxis = ExpandStepTable(
        kStep4To5Table, StoreClass::TwoAxisLogicalDevice, kStep4To5TwoAxisCells, kTwoAxisAxes);
    // Same table as above, so the differences come from the override cells: 0x58C00103 goes from
    // "2" to "20" on axis 0 and from "1" to "2" on axis 1.
    EXPECT_STREQ(CellOf(twoAxis, 0x20C00014, 0, 0x58C00103), "20");
    EXPECT_STREQ(CellOf(twoAxis, 0x20C00014, 0, 0x58C00104), "1");
    EXPECT_STREQ(CellOf(twoAxis, 0x20C00014, 1, 0x58C00103), "2");
    EXPECT_STREQ(CellOf(twoAxis, 0x20C00014, 1, 0x58C00104), "1");
}

TEST(StepTables, ThePreFixWritesItsQuirksPerClass) {
    const PrepareStep7To8Tables& q65x = *FindPrepareStep7To8Tables(StoreClass::Q65xLogicalDevice);
    const std::vector<StepTableRow> rows = ExpandStepTable(q65x.beforeCheck, StoreClass::Q65xLogicalDevice);
    int offsets = 0;
    for (const StepTableRow& row : rows) {
        offsets += row.attributeId == 0x68C00185;
        // Reads as an implication: if the row is 0x68C00185, its axis is below 4. With the count
        // of 4 after the loop, both the number and the reach of these rows are fixed.
        EXPECT_TRUE(row.attributeId != 0x68C00185 || row.axis < 4);
        EXPECT_NE(row.attributeId, 0x58C00090u);
        EXPECT_NE(row.attributeId, 0x58C00089u);
        // The type byte 0x68 alone would give the F64 code, so the segments of these two ids have
        // to name the U32 code themselves.
        if (row.attributeId == 0x68C00185 || row.attributeId == 0x68C00082) {
            EXPECT_EQ(row.leafCode, kSetU32Text);
        }
    }
    EXPECT_EQ(offsets, 4);
    for (const GUID& cls : {StoreClass::Q62xLogicalDevice, StoreClass::TwoAxisLogicalDevice,
                            StoreClass::Q61xLogicalDevice, StoreClass::Q65xLogicalDevice}) {
        const std::vector<StepTableRow> after =
            ExpandStepTable(FindPrepareStep7To8Tables(cls)->afterCheck, cls);
        int counts = 0;
        for (const StepTableRow& row : after)
            if (row.path == RowPath::Referenced && row.attributeId == 0x58C00013) {
                // The counter rises before the comparison, so the first three matching rows must
                // hold "4" and the fourth "2"; the order of the rows matters.
                EXPECT_STREQ(row.value, ++counts <= 3 ? "4" : "2");
            }
        // Without this the loop would also pass for a table that has no such row.
        EXPECT_EQ(counts, 4);
    }
    // A class without a pre-fix answers null, so callers have to test the pointer before using the
    // tables.
    EXPECT_EQ(FindPrepareStep7To8Tables(StoreClass::LumoraLogicalDevice), nullptr);
}

} // namespace
