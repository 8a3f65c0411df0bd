// The axis resource map: rows by axes in use, kind and pairing flag, and the redistribution of a
// rebuilt two-axis settings set's instances by resource number.
#include "upgrade/axis_resource_map.h"

#include "upgrade/testing/upgrade_fixture.h"

using namespace upgrade_fixture;

namespace {

std::vector<ULONG> Row(const CAxisResourceMap& map, ULONG kind, ULONG axis) {
    const ULONG* row = nullptr;
    ULONG n = 0;
    EXPECT_EQ(map.GetResources(kind, axis, &row, &n), 0u);
    return row ? std::vector<ULONG>(row, row + n) : std::vector<ULONG>{};
}

TEST(AxisResourceMap, RowsFollowTheAxesInUseTheKindAndThePairingFlags) {
    const CAxisResourceMap two(2, 4, 2);
    EXPECT_EQ(Row(two, 0, 1), (std::vector<ULONG>{1, 3}));
    EXPECT_EQ(Row(two, 1, 2), (std::vector<ULONG>{2, 4}));
    EXPECT_EQ(Row(two, 0, 3), std::vector<ULONG>{}) << "an axis above the axis count";

    CAxisResourceMap five(5, 8, 8);
    five.Set(0, 1, 1); // axis 1's kind-1 flag, which axis 3 looks at
    EXPECT_EQ(Row(five, 1, 3), std::vector<ULONG>{});
    EXPECT_EQ(Row(five, 0, 3), std::vector<ULONG>{3});
    EXPECT_EQ(Row(five, 1, 1), (std::vector<ULONG>{1, 3, 6}));
    EXPECT_EQ(Row(five, 2, 1), (std::vector<ULONG>{1, 6})) << "the kind-2 flag is clear";

    EXPECT_EQ(Row(CAxisResourceMap(1, 4, 6), 0, 1), (std::vector<ULONG>{1, 2, 3, 4}));
    EXPECT_EQ(Row(CAxisResourceMap(1, 3, 10), 0, 1), (std::vector<ULONG>{1, 2, 3})) << "the axis limit";
    EXPECT_EQ(Row(CAxisResourceMap(1, 4, 0), 0, 1), std::vector<ULONG>{}) << "no table for the type";
    EXPECT_EQ(Row(CAxisResourceMap(9, 8, 8), 0, 1), std::vector<ULONG>{}) << "more axes than the table";
}

class RedistributionTest : public UpgradeFixture {
protected:
    // A new Q62x device whose axis objects' containers hold instances with these resource numbers.
    void Build(const std::vector<std::vector<int>>& numbers) {
        store::Builder builder;
        device = builder.Add(StoreClass::Q62xLogicalDevice, {}, true);
        ASSERT_EQ(builder.Commit(), S_OK);
        axes = ListOf(device, StoreAttribute::AxisObjects);
        for (size_t j = 0; j < axes.size(); ++j)
            for (ULONG reference : {0x20C0001A, 0x20C0001B, 0x20C0001C}) {
                const GUID container = ListOf(axes[j], reference)[0];
                std::vector<GUID> instances;
                for (int number : numbers[j])
                    instances.push_back(builder.Add(
                        StoreClass::SettingsContainer,
                        {{reference == 0x20C0001A ? 0x58C00020u : 0x58C0001Au, std::to_string(number)},
                         {0x58C00021, "3"}},
                        false));
                builder.References(container, LayoutAttribute::InstanceList, instances);
                builder.Set(container, LayoutAttribute::InstanceCount, std::to_string(instances.size()));
            }
        ASSERT_EQ(builder.Commit(), S_OK);
    }
    std::vector<GUID> InstancesOf(size_t axis, ULONG reference) const {
        return Instances(ListOf(axes[axis], reference)[0]);
    }
    LONG Redistribute() { return RedistributeAxisResources(Object(device), 0, 2, 4, TRUE); }

    GUID device;
    std::vector<GUID> axes;
};

TEST_F(RedistributionTest, TwoAxesInUseShareTheFourResources) {
    Build({{1}, {2}, {3}, {4}});
    const GUID three = InstancesOf(2, 0x20C0001C)[0];
    const GUID one = InstancesOf(0, 0x20C0001C)[0];
    EXPECT_EQ(Redistribute(), 0);
    EXPECT_EQ(Value(device, StoreAttribute::AxisCount), "2");
    EXPECT_EQ(InstancesOf(0, 0x20C0001C), (std::vector<GUID>{one, three}));
    for (ULONG reference : {0x20C0001A, 0x20C0001B, 0x20C0001C}) {
        const GUID container = ListOf(axes[0], reference)[0];
        EXPECT_EQ(Value(container, LayoutAttribute::InstanceNumbers), "{1,3}");
        EXPECT_EQ(Value(container, LayoutAttribute::InstanceCount), "2");
        EXPECT_EQ(ListOf(container, StoreAttribute::Contains), Instances(container));
        EXPECT_EQ(Value(ListOf(axes[1], reference)[0], LayoutAttribute::InstanceNumbers), "{2,4}");
        EXPECT_EQ(InstancesOf(3, reference), std::vector<GUID>{});
    }
    EXPECT_EQ(ListOf(three, StoreAttribute::UsedBy), ListOf(axes[0], 0x20C0001C));
    for (ULONG counter : {0x58C00021, 0x58C00020, 0x58C00024})
        EXPECT_EQ(Value(axes[0], counter), "2");
    EXPECT_EQ(Value(axes[0], 0x58C0001F), "6");
    EXPECT_EQ(Value(axes[2], 0x58C0001F), "0");
}

TEST_F(RedistributionTest, NumbersOutOfRangeOrTakenTwiceStayWhereTheyWere) {
    Build({{1}, {9}, {3}, {3}});
    const GUID outOfRange = InstancesOf(1, 0x20C0001C)[0];
    const GUID twiceA = InstancesOf(2, 0x20C0001C)[0];
    const GUID twiceB = InstancesOf(3, 0x20C0001C)[0];
    EXPECT_EQ(Redistribute(), 0);
    EXPECT_EQ(InstancesOf(1, 0x20C0001C), std::vector<GUID>{outOfRange});
    EXPECT_EQ(InstancesOf(2, 0x20C0001C), std::vector<GUID>{twiceA});
    EXPECT_EQ(InstancesOf(3, 0x20C0001C), std::vector<GUID>{twiceB});
    EXPECT_EQ(InstancesOf(0, 0x20C0001C).size(), 1u) << "resource 3 is passed over";
}

TEST_F(RedistributionTest, AListShorterThanItsCountEndsItBeforeAnyMove) {
    Build({{1}, {2}, {3}, {4}});
    store::Builder builder;
    builder.Set(ListOf(axes[1], 0x20C0001B)[0], LayoutAttribute::InstanceCount, "4000000000");
    ASSERT_EQ(builder.Commit(), S_OK);
    const std::vector<GUID> before = InstancesOf(0, 0x20C0001C);
    EXPECT_EQ(Redistribute(), kRedistributionShort);
    EXPECT_EQ(InstancesOf(0, 0x20C0001C), before);
}

} // namespace
