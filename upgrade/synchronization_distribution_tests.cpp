// The per-axis synchronization settings: the pair list applied by its code table, the flags by class,
// and the container taken apart once.
#include "upgrade/synchronization_distribution.h"

#include "upgrade/testing/upgrade_fixture.h"

using namespace upgrade_fixture;

namespace {

// Each test builds a device with one pair list, runs the distribution and reads the results back
// by axis index.
class DistributionTest : public UpgradeFixture {
protected:
    // A new-layout device of the class with its Synchronization Settings container holding the pairs.
    void Build(const GUID& cls, const std::string& pairs) {
        store::Builder builder;
        device = builder.Add(cls, {}, true);
        container = AddContainer(builder, 1, {{0xE2C04016, pairs}});
        instance = Instances(container)[0];
        builder.Reference(device, kReference, container);
        ASSERT_EQ(builder.Commit(), S_OK);
        axes = ListOf(device, StoreAttribute::AxisObjects);
    }
    void Distribute(ULONG axisCount = 4) {
        // The device is both the source of the container and the target of the flags. With the
        // default of 4, later axes get no synchronization object.
        IobsObjectPtr held = Object(device);
        DistributeSynchronizationSettings(held, held, configuration, axisCount, kReference);
    }
    std::string OfAxis(ULONG axis, ULONG attribute) const {
        // Uses at() so that an axis without a synchronization object throws instead of reading
        // past the end.
        return Value(ListOf(axes[axis], 0x20C00034).at(0), attribute);
    }

    static constexpr ULONG kReference = 0x20C0001C;
    GUID device, container, instance;
    std::vector<GUID> axes;
};

TEST_F(DistributionTest, EachPairGoesWhereItsCodeSends) {
    struct Case {
        const char* pairs;
        ULONG axis;
        ULONG attribute;
        const char* value;
    };
    // For codes below 8 the value picks the axis: 9 gives 9 - 8 = 1, while 20 lies outside 8 to 15
    // and falls back to axis 0. For the others the code's place in its row picks it: 49 is at
    // index 6, so axis 6 gets 7. Code 12 comes twice, and the later value 4 wins.
    const Case cases[] = {
        {"{3,9}", 1, 0x5AC00010, "3"},  {"{3,20}", 0, 0x5AC00010, "3"},      {"{49,7}", 6, 0x5AC0001F, "7"},
        {"{22,2}", 5, 0x5AC00029, "2"}, {"{12,1,12,4}", 3, 0x5AC0001F, "4"}, {"{26,5}", 3, 0x5AC0002E, "5"},
        {"{56,9}", 7, 0x5AC00024, "9"},
    };
    for (const Case& c : cases) {
        Build(StoreClass::Q65xLogicalDevice, c.pairs);
        // All eight axes are needed, as the cases reach up to axis 7.
        Distribute(8);
        EXPECT_EQ(OfAxis(c.axis, c.attribute), c.value) << c.pairs;
        EXPECT_FALSE(store::Exists(L"local", container));
        EXPECT_FALSE(store::Exists(L"local", instance));
        EXPECT_EQ(ListOf(device, kReference), std::vector<GUID>{GUID_NULL}) << "the reference is cleared";
    }
}

TEST_F(DistributionTest, FlagsGoToTheAttributeOfTheClassAndSkippedCodesWriteNothing) {
    // Only the pair 13,5 has an effect: it sets flag 5. The pair 13,8 is out of range for eight
    // flags, and codes 8, 14, 40 and 57 are in no table row.
    Build(StoreClass::Q62xLogicalDevice, "{13,5,13,8,8,1,14,1,40,1,57,1}");
    Distribute();
    EXPECT_EQ(Value(device, 0xE2C0406A), "{0,0,0,0,0,1,0,0}");
    EXPECT_EQ(Value(device, 0xE2C04068), "(none)");
    for (ULONG axis = 0; axis < 4; ++axis)
        for (ULONG attribute : {0x5AC00010, 0x5AC0001F, 0x5AC00029, 0x5AC0002E, 0x5AC00024})
            EXPECT_EQ(OfAxis(axis, attribute), "(none)");

    // The other class gets its flags under the other attribute, and 13,0 covers the lowest flag.
    Build(StoreClass::Q61xLogicalDevice, "{13,0}");
    Distribute();
    EXPECT_EQ(Value(device, 0xE2C04068), "{1,0,0,0,0,0,0,0}");
}

TEST_F(DistributionTest, AnOddListAndPairsForMissingAxesArePassedOver) {
    // Axis 6 does not exist on a four-axis device; the last code has no value.
    Build(StoreClass::Q62xLogicalDevice, "{49,7,10,2,9}");
    Distribute();
    // Code 10 is at index 1 of its row, so its pair still reaches axis 1 after the one for axis 6
    // was passed over.
    EXPECT_EQ(OfAxis(1, 0x5AC0001F), "2");
    EXPECT_EQ(OfAxis(0, 0x5AC0001F), "(none)") << "a code without its value is not applied";
}

TEST_F(DistributionTest, AnEmptyListStillGivesEveryAxisItsObjectAndASecondRunChangesNothing) {
    Build(StoreClass::Q62xLogicalDevice, "{}");
    Distribute();
    for (const GUID& axis : axes)
        EXPECT_EQ(ListOf(axis, 0x20C00034).size(), 1u);
    // An empty list skips the writing of the flags altogether, so the attribute stays unset and
    // does not become eight zeros.
    EXPECT_EQ(Value(device, 0xE2C0406A), "(none)");
    const size_t objects = store::ObjectCount(L"local");
    // The first run cleared the reference, so this one returns before it creates anything.
    Distribute();
    EXPECT_EQ(store::ObjectCount(L"local"), objects);
}

// The container leaves the source only once its contents have been handed over.
TEST_F(DistributionTest, AFailedClassReadRaisesAndTheSourceKeepsItsContainer) {
    // The list must hold a pair, because the class is read only when there are flags to write.
    Build(StoreClass::Q62xLogicalDevice, "{3,9}");
    store::InjectFault({.method = "IobsClass::GetID"});
    // The exception leaves before the source's reference is cleared and before anything is
    // removed, which is why the container and its instance are still linked below.
    EXPECT_THROW(Distribute(), CobsException);
    EXPECT_EQ(ListOf(device, kReference), std::vector<GUID>{container});
    EXPECT_EQ(Instances(container), std::vector<GUID>{instance});
}

} // namespace
