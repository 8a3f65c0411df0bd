// The axis resource map: rows by axes in use, kind and pairing flag, given or read from a simulated
// board through the initialization library, and the redistribution of a rebuilt two-axis settings
// set's instances by resource number.
#include "upgrade/axis_resource_map.h"

#include "upgrade/testing/upgrade_fixture.h"

#include <standin/axvinit.h>
#include <standin/driver.h>

using namespace upgrade_fixture;

namespace {

namespace driver = standin::driver;
namespace axvinit = standin::axvinit;

// Turns a null row into an empty list, so "no row" and "a row without resources" compare alike in
// the tests.
std::vector<ULONG> Row(const CAxisResourceMap& map, ULONG kind, ULONG axis) {
    const ULONG* row = nullptr;
    ULONG n = 0;
    EXPECT_EQ(map.GetResources(kind, axis, &row, &n), 0u);
    return row ? std::vector<ULONG>(row, row + n) : std::vector<ULONG>{};
}

TEST(AxisResourceMap, RowsFollowTheAxesInUseTheKindAndThePairingFlags) {
    // Two axes, an axis limit of 4 and controller type 2: axis 1 is at row (2 - 1) x 4 + 0 = 4 of
    // the four-axis table.
    const CAxisResourceMap two(2, 4, 2);
    EXPECT_EQ(Row(two, 0, 1), (std::vector<ULONG>{1, 3}));
    EXPECT_EQ(Row(two, 1, 2), (std::vector<ULONG>{2, 4}));
    EXPECT_EQ(Row(two, 0, 3), std::vector<ULONG>{}) << "an axis above the axis count";

    CAxisResourceMap five(5, 8, 8);
    five.Set(0, 1, 1); // axis 1's kind-1 flag, which axis 3 looks at
    // Axis 3 has no flag of its own in use; axis 1's flag moves it to the paired row, which is
    // empty because resource 3 went to axis 1.
    EXPECT_EQ(Row(five, 1, 3), std::vector<ULONG>{});
    EXPECT_EQ(Row(five, 0, 3), std::vector<ULONG>{3});
    // The plain row {1, 6} gains resource 3.
    EXPECT_EQ(Row(five, 1, 1), (std::vector<ULONG>{1, 3, 6}));
    EXPECT_EQ(Row(five, 2, 1), (std::vector<ULONG>{1, 6})) << "the kind-2 flag is clear";

    EXPECT_EQ(Row(CAxisResourceMap(1, 4, 6), 0, 1), (std::vector<ULONG>{1, 2, 3, 4}));
    // The table row has four entries and the limit cuts off the last.
    EXPECT_EQ(Row(CAxisResourceMap(1, 3, 10), 0, 1), (std::vector<ULONG>{1, 2, 3})) << "the axis limit";
    EXPECT_EQ(Row(CAxisResourceMap(1, 4, 0), 0, 1), std::vector<ULONG>{}) << "no table for the type";
    EXPECT_EQ(Row(CAxisResourceMap(9, 8, 8), 0, 1), std::vector<ULONG>{}) << "more axes than the table";
}

// A board of the simulated machine: its kind is the controller type the map reads; axis 1 pairs its
// encoders, axis 2 its resources.
class LibraryMapTest : public ::testing::Test {
protected:
    void SetUp() override {
        driver::Reset();
        axvinit::Reset();
    }
    void TearDown() override {
        // A fault that a test did not use up must not reach the next one.
        axvinit::ClearFaults();
        driver::Reset();
    }
    // The two axes are given different kinds of pairing, so a map that mixed up its flag lists
    // would give wrong rows. The resource pairing has to be exactly 2 to count, the encoder
    // pairing just non-zero.
    static void AddBoard(ULONG id, ULONG kind, int axes, ULONG axisLimit) {
        driver::Board board{.id = static_cast<int>(id), .type = 31, .kind = kind, .axisLimit = axisLimit};
        for (int number = 1; number <= axes; ++number)
            board.axes.push_back({.number = number});
        board.axes[0].attributes[AXVINIT_AXIS_ENCODER_PAIRING] = 1;
        if (axes > 1)
            board.axes[1].attributes[AXVINIT_AXIS_RESOURCE_PAIRING] = 2;
        ASSERT_TRUE(driver::AddBoard(board));
    }
};

TEST_F(LibraryMapTest, TheBoardGivesTheNumbersAndEachAxisItsPairingFlags) {
    AddBoard(3, 8, 5, 8);
    {
        // The inner scope ends the map's life, so that the service object's references can be
        // counted both during and after it.
        const CAxisResourceMap map(3, 0);
        EXPECT_EQ(Row(map, 1, 1), (std::vector<ULONG>{1, 3, 6})) << "axis 1 pairs its encoders";
        EXPECT_EQ(Row(map, 1, 3), std::vector<ULONG>{}) << "axis 3 takes axis 1's flag";
        EXPECT_EQ(Row(map, 0, 3), std::vector<ULONG>{3});
        EXPECT_EQ(Row(map, 2, 1), (std::vector<ULONG>{1, 6})) << "its resources are not paired";
        // Paired, axis 2 takes resource 4 from axis 4; the plain row, which kind 1 gives below, is
        // {2, 8}.
        EXPECT_EQ(Row(map, 2, 2), (std::vector<ULONG>{2, 4, 8})) << "axis 2 pairs its resources";
        EXPECT_EQ(Row(map, 1, 2), (std::vector<ULONG>{2, 8}));
        EXPECT_EQ(Row(map, 0, 6), std::vector<ULONG>{}) << "the board has five axes in use";
        EXPECT_GT(axvinit::ServiceReferences(), 0);
    }
    EXPECT_EQ(axvinit::ServiceReferences(), 0) << "the map releases the service object";

    // One axis owns the whole row {1, 2, 3, 4}, so the limit of 2 alone decides the length.
    AddBoard(4, 2, 1, 2);
    EXPECT_EQ(Row(CAxisResourceMap(4, 0), 0, 1), (std::vector<ULONG>{1, 2})) << "the board's axis limit";
    EXPECT_EQ(Row(CAxisResourceMap(4, 1), 1, 1), (std::vector<ULONG>{1, 2})) << "mode 1 reads no flags";
}

TEST_F(LibraryMapTest, AReadThatFailsEndsTheReadingWithWhatWasReadSoFar) {
    AddBoard(3, 8, 5, 8);
    // There is no board 9, so the constructor's first read fails and the count, limit and type
    // stay 0. The repeated ReadBoard makes the status visible.
    CAxisResourceMap unknown(9, 0);
    EXPECT_EQ(unknown.ReadBoard(0), axvinit::kUnknownBoard);
    EXPECT_EQ(Row(unknown, 0, 1), std::vector<ULONG>{}) << "no controller type, no table";

    axvinit::InjectFault({.function = "AXVInit_GetServices", .status = E_OUTOFMEMORY});
    // The constructor uses up the fault and is left without a service object, so the later
    // ReadBoard has to fetch one before it can read.
    CAxisResourceMap withoutServices(3, 0);
    EXPECT_EQ(Row(withoutServices, 0, 1), std::vector<ULONG>{});
    EXPECT_EQ(withoutServices.ReadBoard(0), 0) << "the object is fetched again";
    EXPECT_EQ(Row(withoutServices, 1, 1), (std::vector<ULONG>{1, 3, 6}));

    // The board's three numbers are the first three reads; the fourth is axis 1's first flag.
    axvinit::InjectFault({.function = "IAXVInitServices::GetAttribute", .call = 4, .status = -5});
    const CAxisResourceMap unflagged(3, 0);
    // The three numbers were read and the lists already cleared when the read failed, so a plain
    // row is found; with its flag, axis 1 would have {1, 3, 6}.
    EXPECT_EQ(Row(unflagged, 1, 1), (std::vector<ULONG>{1, 6})) << "the flags stay clear";
    CAxisResourceMap later(3, 0);
    // The calls are counted from here, after the constructor's own reads, so call 2 falls in the
    // rebuild that Set starts.
    axvinit::InjectFault({.function = "IAXVInitServices::GetAttribute", .call = 2, .status = -6});
    EXPECT_EQ(later.Set(2, 0, 4), static_cast<ULONG>(-6)) << "axis 1's second flag";
    // For four axes the plain row is {1, 5}; a flag left over from before the rebuild would give
    // {1, 3}.
    EXPECT_EQ(Row(later, 1, 1), (std::vector<ULONG>{1, 5})) << "the failing read sets no flag";
    // The board pairs axis 2's resources, and {2, 4} would show here had the loop gone on.
    EXPECT_EQ(Row(later, 2, 2), (std::vector<ULONG>{2, 6})) << "axis 2 was not reached";
}

class RedistributionTest : public UpgradeFixture {
protected:
    // A new Q62x device whose axis objects' containers hold instances with these resource numbers.
    void Build(const std::vector<std::vector<int>>& numbers) {
        store::Builder builder;
        device = builder.Add(StoreClass::Q62xLogicalDevice, {}, true);
        ASSERT_EQ(builder.Commit(), S_OK);
        // The axis objects are read from the store after the commit; the numbers passed in need
        // one list for each of them.
        axes = ListOf(device, StoreAttribute::AxisObjects);
        for (size_t j = 0; j < axes.size(); ++j)
            for (ULONG reference : {0x20C0001A, 0x20C0001B, 0x20C0001C}) {
                // The references lead to the Digital I/O, ADC and Encoder containers in that
                // order. Digital I/O instances keep their number in another attribute than the
                // other two kinds.
                const GUID container = ListOf(axes[j], reference)[0];
                std::vector<GUID> instances;
                for (int number : numbers[j])
                    instances.push_back(builder.Add(
                        StoreClass::SettingsContainer,
                        {{reference == 0x20C0001A ? 0x58C00020u : 0x58C0001Au, std::to_string(number)},
                         {0x58C00021, "3"}},
                        false));
                builder.References(container, LayoutAttribute::InstanceList, instances);
                // The count must agree with the list, or the redistribution stops with
                // kRedistributionShort.
                builder.Set(container, LayoutAttribute::InstanceCount, std::to_string(instances.size()));
            }
        ASSERT_EQ(builder.Commit(), S_OK);
    }
    std::vector<GUID> InstancesOf(size_t axis, ULONG reference) const {
        return Instances(ListOf(axes[axis], reference)[0]);
    }
    // Two axes in use among four axis objects, with the default rows; the board number 0 is then
    // not used.
    LONG Redistribute() { return RedistributeAxisResources(Object(device), 0, 2, 4, TRUE); }
    // Each axis object's counter of a kind is the number of instances its container holds, and its
    // Digital I/O total that number times the first Digital I/O instance's width (3 here).
    void ExpectCountersMatchTheContainers() const {
        for (size_t j = 0; j < axes.size(); ++j) {
            SCOPED_TRACE(testing::Message() << "axis object " << j);
            for (auto [reference, counter] :
                 {std::pair{0x20C0001Cu, 0x58C00021u}, std::pair{0x20C0001Bu, 0x58C00020u},
                  std::pair{0x20C0001Au, 0x58C00024u}}) {
                // The expected number is taken from the container itself, so the check holds for
                // whichever instances ended up there, kept ones included.
                const size_t held = InstancesOf(j, reference).size();
                EXPECT_EQ(Value(axes[j], counter), std::to_string(held)) << std::hex << counter;
                EXPECT_EQ(Value(ListOf(axes[j], reference)[0], LayoutAttribute::InstanceCount),
                          std::to_string(held));
            }
            EXPECT_EQ(Value(axes[j], 0x58C0001F), std::to_string(3 * InstancesOf(j, 0x20C0001A).size()));
        }
    }

    GUID device;
    std::vector<GUID> axes;
};

TEST_F(RedistributionTest, TwoAxesInUseShareTheFourResources) {
    Build({{1}, {2}, {3}, {4}});
    // Both instances are noted before the call, since afterwards they are found under the same
    // axis.
    const GUID three = InstancesOf(2, 0x20C0001C)[0];
    const GUID one = InstancesOf(0, 0x20C0001C)[0];
    EXPECT_EQ(Redistribute(), 0);
    EXPECT_EQ(Value(device, StoreAttribute::AxisCount), "2");
    // The order is that of the row {1, 3}, not that of the axes the instances came from.
    EXPECT_EQ(InstancesOf(0, 0x20C0001C), (std::vector<GUID>{one, three}));
    for (ULONG reference : {0x20C0001A, 0x20C0001B, 0x20C0001C}) {
        const GUID container = ListOf(axes[0], reference)[0];
        EXPECT_EQ(Value(container, LayoutAttribute::InstanceNumbers), "{1,3}");
        EXPECT_EQ(Value(container, LayoutAttribute::InstanceCount), "2");
        EXPECT_EQ(ListOf(container, StoreAttribute::Contains), Instances(container));
        EXPECT_EQ(Value(ListOf(axes[1], reference)[0], LayoutAttribute::InstanceNumbers), "{2,4}");
        // The fourth axis is above the axis count, so its row is empty and its instance 4 has gone
        // to axis 2.
        EXPECT_EQ(InstancesOf(3, reference), std::vector<GUID>{});
    }
    // The moved instance must name its new container as its user, no longer the one of the third
    // axis.
    EXPECT_EQ(ListOf(three, StoreAttribute::UsedBy), ListOf(axes[0], 0x20C0001C));
    for (ULONG counter : {0x58C00021, 0x58C00020, 0x58C00024})
        EXPECT_EQ(Value(axes[0], counter), "2");
    // Two Digital I/O instances of width 3 give 6; an emptied container gives 0.
    EXPECT_EQ(Value(axes[0], 0x58C0001F), "6");
    EXPECT_EQ(Value(axes[2], 0x58C0001F), "0");
}

TEST_F(RedistributionTest, NumbersOutOfRangeOrTakenTwiceStayWhereTheyWere) {
    // The class has four resources, so 9 is out of range, and 3 is claimed by two instances and
    // belongs to neither.
    Build({{1}, {9}, {3}, {3}});
    const GUID outOfRange = InstancesOf(1, 0x20C0001C)[0];
    const GUID twiceA = InstancesOf(2, 0x20C0001C)[0];
    const GUID twiceB = InstancesOf(3, 0x20C0001C)[0];
    EXPECT_EQ(Redistribute(), 0);
    // Axis 2's row {2, 4} finds no instance, so the one numbered 9 is all its container holds.
    EXPECT_EQ(InstancesOf(1, 0x20C0001C), std::vector<GUID>{outOfRange});
    EXPECT_EQ(InstancesOf(2, 0x20C0001C), std::vector<GUID>{twiceA});
    EXPECT_EQ(InstancesOf(3, 0x20C0001C), std::vector<GUID>{twiceB});
    // Axis 1's row is {1, 3}, but 3 was taken out of the lookup when its second claimant appeared.
    EXPECT_EQ(InstancesOf(0, 0x20C0001C).size(), 1u) << "resource 3 is passed over";
    ExpectCountersMatchTheContainers();
}

// Board 2 of the simulated machine: the four-resource tables (kind 2), four axes, axis 1 pairing its
// encoders. With three axes in use, its encoder rows are the alternative ones.
TEST_F(RedistributionTest, WithoutTheDefaultsTheBoardsOwnMapAssignsTheResources) {
    standin::driver::Reset();
    standin::driver::Board board{.id = 2, .type = 31, .kind = 2};
    for (int number = 1; number <= 4; ++number)
        board.axes.push_back({.number = number});
    board.axes[0].attributes[AXVINIT_AXIS_ENCODER_PAIRING] = 1;
    ASSERT_TRUE(standin::driver::AddBoard(board));
    Build({{1}, {2}, {3}, {4}});
    // Reads the stored number list as text, which shows the order as well as the members.
    auto numbers = [&](size_t axis, ULONG reference) {
        return Value(ListOf(axes[axis], reference)[0], LayoutAttribute::InstanceNumbers);
    };
    // The board has four axes and the call asks for three, so the map must use the three-axis rows
    // while still reading the pairing flags from the board.
    EXPECT_EQ(RedistributeAxisResources(Object(device), 2, 3, 4, FALSE), 0);
    EXPECT_EQ(Value(device, StoreAttribute::AxisCount), "3");
    EXPECT_EQ(numbers(0, 0x20C0001C), "{1,3}") << "axis 1's encoders paired";
    EXPECT_EQ(numbers(1, 0x20C0001C), "{2,4}");
    EXPECT_EQ(numbers(2, 0x20C0001C), "{}") << "axis 3 follows axis 1's pairing";
    // Kind 0 ignores the flags, so axis 1 keeps {1} and axis 3 keeps {3} for the ADCs although
    // their encoders are paired.
    EXPECT_EQ(numbers(0, 0x20C0001B), "{1}") << "the ADC rows are the main ones";
    EXPECT_EQ(numbers(2, 0x20C0001B), "{3}");
    EXPECT_EQ(numbers(1, 0x20C0001A), "{2,4}");
    ExpectCountersMatchTheContainers();
    standin::driver::Reset();
}

TEST_F(RedistributionTest, AListShorterThanItsCountEndsItBeforeAnyMove) {
    Build({{1}, {2}, {3}, {4}});
    store::Builder builder;
    // Only the second axis object's ADC container is given a wrong count. By then the first axis
    // object and the second one's encoders have been collected, which fills the lookups but writes
    // no container.
    builder.Set(ListOf(axes[1], 0x20C0001B)[0], LayoutAttribute::InstanceCount, "4000000000");
    ASSERT_EQ(builder.Commit(), S_OK);
    const std::vector<GUID> before = InstancesOf(0, 0x20C0001C);
    EXPECT_EQ(Redistribute(), kRedistributionShort);
    // The first axis would have received instance 3 as well, had the assignment begun.
    EXPECT_EQ(InstancesOf(0, 0x20C0001C), before);
}

} // namespace
