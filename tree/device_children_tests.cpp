/*
 * Checks which children a device lists, in what order, and how it answers when there are none. The
 * fixture builds a device with its board and store object, further children are attached as
 * references in the store, and Children collects what EnumChildren hands out. Its optional result
 * keeps a null enumerator apart from an empty one, a difference several tests depend on.
 */
#include "core/item_types.h"
#include "tree/testing/device_fixture.h"

#include <optional>

namespace {

using namespace tree_fixture;

// These two repeat the attributes that EnumChildren reads and have to change together with them.
constexpr ULONG kSecondChild = 0x20C00017;
constexpr ULONG kThirdChild = 0x20C00400;
// The code that the host receives when a listing refreshes the device's status.
constexpr ULONG kDeviceStatusChanged = 0x804;

// The settings set's item: it keeps what the device hands it.
class CTestSettingsSet : public CMotionItemUI {};

class DeviceChildrenTest : public DeviceFixture {
protected:
    // The records the device lists, or none when it hands out no enumerator.
    std::optional<std::vector<CBVIM>> Children(CMotionDevice* device, HRESULT expected = S_OK) {
        // Starts as a non-null dummy, so a null afterwards proves that EnumChildren cleared the
        // pointer itself, on failure too.
        IEnumBVIM* children = reinterpret_cast<IEnumBVIM*>(1);
        EXPECT_EQ(device->EnumChildren(&children), expected);
        if (!children)
            return std::nullopt;
        std::vector<CBVIM> records;
        CBVIM record;
        ULONG fetched = 0;
        while (children->Next(1, &record, &fetched) == S_OK && fetched == 1) {
            records.push_back(record);
            // Emptied after the copy was stored, so the next call fills a clean record.
            record.Clear();
        }
        children->Release();
        return records;
    }
    // The device's current settings set and, for each attribute, a further child object.
    GUID SettingsSet() { return store::Builder().Add(kQ62xSettings); }
    GUID CurrentSettingsSet() {
        IobsObjectPtr object = local.GetObject(deviceId);
        return object.GetReference(StoreAttribute::CurrentSettings).GetID();
    }
    // Returns the ids in the order of the given attributes, whatever order the device lists them
    // in.
    std::vector<GUID> AddFurtherChildren(const std::vector<ULONG>& attributes) {
        store::Builder builder;
        std::vector<GUID> children;
        for (ULONG attribute : attributes) {
            children.push_back(builder.Add(StoreClass::SettingsContainer, {{StoreAttribute::Name, "Child"}}));
            builder.Reference(deviceId, attribute, children.back());
        }
        EXPECT_EQ(builder.Commit(), S_OK);
        return children;
    }
    static std::vector<GUID> Objects(const std::vector<CBVIM>& records) {
        std::vector<GUID> objects;
        for (const CBVIM& record : records)
            objects.push_back(record.guidObject);
        return objects;
    }
};

TEST_F(DeviceChildrenTest, AControllerListsItsSettingsSetThenItsFurtherObjects) {
    CMotionDevice* device = Controller({.id = 2, .type = 31, .axes = {{.number = 1}, {.number = 2}}});
    ASSERT_NE(device, nullptr);
    // Attached in reverse, so further[0] is the third child and further[1] the second. The
    // expected list shows that the order follows the attributes and not the creation.
    const std::vector<GUID> further = AddFurtherChildren({kThirdChild, kSecondChild});
    // Drops the calls made during setup, so the single status call counted below belongs to the
    // listing.
    host.calls.clear();
    const auto children = Children(device);
    ASSERT_TRUE(children);
    ASSERT_EQ(children->size(), 3u);
    EXPECT_EQ(Objects(*children), (std::vector<GUID>{CurrentSettingsSet(), further[1], further[0]}));
    EXPECT_EQ((*children)[0].lKind, 1);
    EXPECT_EQ((*children)[0].guidType, ItemType::SettingsSet) << "no live item completed it";
    EXPECT_EQ(device->SettingsSetRecord().guidObject, CurrentSettingsSet());
    EXPECT_EQ(site.offered, std::vector<GUID>{deviceId});
    ASSERT_EQ(host.CallsAt(33).size(), 1u) << "the listing refreshes the status";
    EXPECT_EQ(host.CallsAt(33)[0].code, kDeviceStatusChanged);
}

TEST_F(DeviceChildrenTest, ASoftwareControllerOfTheCANopenFamilyLeavesOutItsThirdObject) {
    for (ULONG family : {3000u, 1000u}) {
        SCOPED_TRACE(family);
        // Both passes use board id 3, so the first pass's board has to go before the second adds
        // its own.
        driver::Reset();
        CMotionDevice* device = Controller(
            {.id = 3, .type = 99, .family = family, .drives = {{.type = 2001, .id = 7, .axis = 1}}});
        ASSERT_NE(device, nullptr);
        const std::vector<GUID> further = AddFurtherChildren({kSecondChild, kThirdChild});
        const auto children = Children(device);
        ASSERT_TRUE(children);
        // Family 3000 gives the settings set and the second child, 2 records; family 1000 adds the
        // third child for 3.
        EXPECT_EQ(children->size(), family == 3000 ? 2u : 3u);
        EXPECT_EQ((*children)[1].guidObject, further[0]);
    }
}

TEST_F(DeviceChildrenTest, TheSettingsSetsItemGetsTheDevicesRecordAndBoard) {
    CMotionDevice* device = Controller({.id = 5, .type = 31, .axes = {{.number = 1}}});
    ASSERT_NE(device, nullptr);
    // Made before the listing, because the device passes its record and board only to an item that
    // already exists.
    CTestSettingsSet* settingsSet = NewItem<CTestSettingsSet>(RecordOf(CurrentSettingsSet()));
    ASSERT_NE(settingsSet, nullptr);
    ASSERT_TRUE(Children(device));
    EXPECT_EQ(settingsSet->BoardId(), 5u);
    EXPECT_EQ(settingsSet->BoardType(), 31u);
    EXPECT_EQ(settingsSet->ParentRecord().guidObject, deviceId);
    EXPECT_EQ(MotionItemOf(device->SettingsSetItem()), settingsSet);
}

TEST_F(DeviceChildrenTest, WithoutAxesOrForARemoteSystemTheListIsEmpty) {
    // A local board without axes; the remote device further down gets the same empty list for a
    // different reason.
    CMotionDevice* local = Controller({.id = 2, .type = 31});
    ASSERT_NE(local, nullptr);
    const auto none = Children(local);
    ASSERT_TRUE(none) << "an empty enumerator";
    EXPECT_TRUE(none->empty());
    CMotionDevice* remote = Remote(0);
    ASSERT_NE(remote, nullptr);
    const auto remoteChildren = Children(remote);
    ASSERT_TRUE(remoteChildren);
    EXPECT_TRUE(remoteChildren->empty());
}

TEST_F(DeviceChildrenTest, WithoutASettingsSetThereIsNoEnumerator) {
    // The axis gets the listing past the axis check, so the missing settings set is what ends it.
    CMotionDevice* device = Controller({.id = 2, .type = 31, .axes = {{.number = 1}}}, {});
    ASSERT_NE(device, nullptr);
    EXPECT_FALSE(Children(device));
}

TEST_F(DeviceChildrenTest, AMappedDeviceAppliesItsBoardsConfigurationOnceWhenItsAxesCannotBeRead) {
    CMotionDevice* device = Mapped({.id = 4, .type = 31, .axes = {{.number = 1}}});
    ASSERT_NE(device, nullptr);
    // Forgets the calls made while the device was created, so the applied boards below come from
    // the listing alone.
    axvinit::Reset();
    // Makes the first axis count read fail. The read after the apply succeeds, as the one listed
    // child shows.
    axvinit::InjectFault({.function = "IAXVInitServices::GetAttribute", .board = 4, .status = -30002});
    const auto children = Children(device);
    EXPECT_EQ(axvinit::AppliedBoards(), std::vector<ULONG>{4});
    EXPECT_TRUE(axvinit::UnbracketedCalls().empty());
    ASSERT_TRUE(children);
    EXPECT_EQ(children->size(), 1u) << "the remote controller's settings set";
}

TEST_F(DeviceChildrenTest, AStoreFailureAnswersItsResultWithoutAnEnumerator) {
    CMotionDevice* device = Controller({.id = 2, .type = 31, .axes = {{.number = 1}}});
    ASSERT_NE(device, nullptr);
    // The store's error reaches the caller unchanged here, whereas the category node turns store
    // errors into S_FALSE.
    store::InjectFault({.method = "IobsObject::GetReference", .object = deviceId, .result = E_ACCESSDENIED});
    EXPECT_FALSE(Children(device, E_ACCESSDENIED));
}

} // namespace
