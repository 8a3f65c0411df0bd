/*
 * Exercises the category node, the secondary items that show it, a device's store observer and the
 * overview page against a simulated store, host and driver library. Most tests fill the store,
 * make an item from a node record, call it as the host would and compare the records it hands out.
 * Failures come from injected faults or from clearing the site's local configuration. The results
 * are told apart with care, because S_FALSE, E_FAIL and S_OK with a null enumerator mean different
 * things to the caller.
 */
#include "tree/device_category.h"

#include "core/item_types.h"
#include "tree/motion_device.h"
#include "tree/remote_observer.h"
#include "tree/secondary_items.h"
#include "tree/testing/recording_pages.h"
#include "tree/testing/tree_fixture.h"

#include <obview.h>

namespace {

using namespace tree_fixture;

class DeviceCategoryTest : public TreeFixture {
protected:
    // The record an item is made from. Without a machine name bstrMachine stays unset, which
    // stands for the local system.
    static CBVIM NodeRecord(const GUID& owner, const wchar_t* machine = nullptr) {
        CBVIM record;
        record.guidObject = owner;
        record.guidType = ItemType::DeviceCategory;
        if (machine)
            record.bstrMachine = SysAllocString(machine);
        return record;
    }
    static GUID AddDevice(const std::wstring& system = L"local") {
        return AddController({{StoreAttribute::Name, "Board"}}, kQ62xController, system);
    }
    // Differs from AddDevice in its store class, which is what puts it among the mapped devices.
    static GUID AddMappedDevice() {
        return AddController({{StoreAttribute::Name, "Mapped"}}, StoreClass::BindableController);
    }
    // The records an enumerator hands out, until its end.
    static std::vector<CBVIM> Records(IEnumBVIM* children) {
        std::vector<CBVIM> records;
        for (;;) {
            // A new record for each round, so Next does not write over strings that an earlier
            // round received.
            CBVIM record;
            ULONG fetched = 0;
            if (!children || children->Next(1, &record, &fetched) != S_OK || fetched != 1)
                break;
            records.push_back(record);
        }
        // Takes over the caller's reference, so the enumerator must not be used after this call. A
        // null enumerator gives an empty list.
        if (children)
            children->Release();
        return records;
    }
    static std::vector<GUID> Objects(const std::vector<CBVIM>& records) {
        std::vector<GUID> objects;
        for (const CBVIM& record : records)
            objects.push_back(record.guidObject);
        return objects;
    }
};

TEST_F(DeviceCategoryTest, TheSecondaryItemShowsTheCategoryWhileTheSystemHasADevice) {
    auto* secondary = NewItem<CMotionDevAndInterSecondaryItem>(NodeRecord(ItemType::LocalDevicesOwner));
    IEnumBVIM* children = nullptr;
    EXPECT_EQ(secondary->EnumChildren(&children), S_OK);
    EXPECT_EQ(children, nullptr) << "no device, no category";

    for (bool mappedOnly : {true, false}) {
        // The first pass has a mapped device alone. The second adds a controller to it, so the
        // system then has both kinds and must still show one category.
        mappedOnly ? AddMappedDevice() : AddDevice();
        ASSERT_EQ(secondary->EnumChildren(&children), S_OK);
        std::vector<CBVIM> records = Records(children);
        ASSERT_EQ(records.size(), 1u) << mappedOnly;
        EXPECT_EQ(records[0].guidObject, ItemType::DeviceCategoryOwner);
        EXPECT_EQ(records[0].guidType, ItemType::DeviceCategory);
        EXPECT_EQ(records[0].bstrMachine, nullptr);
    }
    EXPECT_GE(site.completions, 2) << "the host completes the category's record";
}

TEST_F(DeviceCategoryTest, TheSecondaryItemsAnswerAFailureWithoutConfigurationOrStore) {
    // With a device present, the S_FALSE below can come from the store fault alone and not from an
    // empty system.
    AddDevice();
    auto* secondary = NewItem<CMotionDevAndInterSecondaryItem>(NodeRecord(ItemType::LocalDevicesOwner));
    IEnumBVIM* children = nullptr;
    store::InjectFault({.method = "IobsConfiguration::EnumObjects"});
    EXPECT_EQ(secondary->EnumChildren(&children), S_FALSE);
    EXPECT_EQ(children, nullptr);
    // A missing configuration is a failure, E_FAIL, while a store that cannot be enumerated counts
    // as nothing to show, S_FALSE.
    site.localConfiguration = nullptr;
    EXPECT_EQ(secondary->EnumChildren(&children), E_FAIL);

    auto* remote =
        NewItem<CMotionRemoteDevAndInterSecondaryItem>(NodeRecord(ItemType::RemoteDevicesOwner, L"NOWHERE"));
    EXPECT_EQ(remote->EnumChildren(&children), E_FAIL) << "no such system";
}

TEST_F(DeviceCategoryTest, TheRemoteSecondaryItemShowsTheCategoryOfItsSystem) {
    // The device exists in the remote store alone, so a listing that asked the local one would
    // find no category.
    AddDevice(kRemoteSystem);
    auto* remote = NewItem<CMotionRemoteDevAndInterSecondaryItem>(
        NodeRecord(ItemType::RemoteDevicesOwner, kRemoteSystem));
    IEnumBVIM* children = nullptr;
    ASSERT_EQ(remote->EnumChildren(&children), S_OK);
    std::vector<CBVIM> records = Records(children);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_STREQ(records[0].bstrMachine, kRemoteSystem);
    IobRmBindable* bindable = nullptr;
    EXPECT_EQ(static_cast<IobItemUI3*>(remote)->QueryInterface(__uuidof(IobRmBindable),
                                                               reinterpret_cast<void**>(&bindable)),
              S_OK);
    // QueryInterface added a reference, which the test gives back.
    bindable->Release();
}

TEST_F(DeviceCategoryTest, TheCategoryListsTheControllersThenTheMappedDevicesInStoreOrder) {
    const GUID first = AddDevice();
    // Added between the two controllers, so the expected order, first, second, mapped, shows
    // grouping by kind and not by time of creation. The device of the remote system must not turn
    // up in the local listing.
    const GUID mapped = AddMappedDevice();
    const GUID second = AddController({{StoreAttribute::Name, "Lumora"}}, kLumoraController);
    AddDevice(kRemoteSystem);
    auto* category = NewItem<CMotionDeviceCategory>(NodeRecord(ItemType::DeviceCategoryOwner));
    ASSERT_NE(category, nullptr);
    IEnumBVIM* children = nullptr;
    ASSERT_EQ(category->EnumChildren(&children), S_OK);
    EXPECT_EQ(Objects(Records(children)), (std::vector<GUID>{first, second, mapped}));

    BSTR name = nullptr;
    EXPECT_EQ(category->GetName(&name), S_OK);
    EXPECT_STREQ(name, L"Axivane Devices");
    SysFreeString(name);
    DWORD state = 0;
    EXPECT_EQ(category->CobItemUI::GetState(&state), S_OK);
    // The state that Initialize stores after the base class has run.
    EXPECT_EQ(state, 17u);
}

TEST_F(DeviceCategoryTest, TheCategoryOfARemoteSystemListsThatSystemsDevicesWithItsName) {
    AddDevice();
    const GUID remoteDevice = AddDevice(kRemoteSystem);
    // Puts a type into the record that the category itself does not set, so finding it in the
    // result proves that the record went through the host.
    site.completeRecord = [](BVIM& record) {
        record.guidType = kStoredObjectRecordType;
        return S_OK;
    };
    auto* category = NewItem<CMotionDeviceCategory>(NodeRecord(ItemType::DeviceCategoryOwner, kRemoteSystem));
    IEnumBVIM* children = nullptr;
    ASSERT_EQ(category->EnumChildren(&children), S_OK);
    std::vector<CBVIM> records = Records(children);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].guidObject, remoteDevice);
    EXPECT_STREQ(records[0].bstrMachine, kRemoteSystem);
    EXPECT_EQ(records[0].guidType, kStoredObjectRecordType) << "made by the host";
}

TEST_F(DeviceCategoryTest, TheCategoryAnswersAFailureWithoutDevicesConfigurationOrStore) {
    auto* category = NewItem<CMotionDeviceCategory>(NodeRecord(ItemType::DeviceCategoryOwner));
    IEnumBVIM* children = nullptr;
    EXPECT_EQ(category->EnumChildren(&children), S_FALSE) << "no device";
    AddDevice();
    // The second Next fails, when a record may already have been collected. The null enumerator
    // below shows that a partial list is not handed out.
    store::InjectFault({.method = "IobsEnumID::Next", .nth = 2});
    EXPECT_EQ(category->EnumChildren(&children), S_FALSE);
    EXPECT_EQ(children, nullptr);
    site.localConfiguration = nullptr;
    EXPECT_EQ(category->EnumChildren(&children), E_FAIL);
}

// A device and its store observer: a change of a device's current settings set or of a settings
// set's axes tells the host and applies the configuration between the library's open and close.
TEST_F(DeviceCategoryTest, TheDevicesObserverReactsToTheTwoAttributesOfAnyObject) {
    driver::AddBoard({.id = 2});
    const GUID id = AddController(
        {{StoreAttribute::BoardId, "2"}, {StoreAttribute::BoardType, "31"}, {StoreAttribute::Name, "B"}});
    CMotionDevice* device = NewItem<CMotionDevice>(RecordOf(id));
    ASSERT_EQ(site.observers.size(), 1u);
    // One registration with a null object id covers changes of any object, which is why the
    // notifications below may name an object unknown to the device.
    EXPECT_EQ(site.observers[0].object, GUID_NULL);
    EXPECT_EQ(site.observers[0].mask, 7u);
    const GUID anyObject = GuidFromText("{6D1A0F55-0000-4000-8000-0000000000D1}");

    // Neither attribute is one the observer reacts to, so neither the host nor the driver library
    // is called.
    site.NotifyChange(anyObject, OBCHANGE_MODIFIED, {StoreAttribute::Name, StoreAttribute::BoardId});
    EXPECT_TRUE(host.CallsAt(33).empty());
    EXPECT_TRUE(axvinit::AppliedBoards().empty());

    // Each of these two notifications carries one watched attribute, the first among others and
    // for a foreign object. Together they give two host calls and two applies.
    site.NotifyChange(anyObject, OBCHANGE_MODIFIED, {StoreAttribute::Name, StoreAttribute::AxisObjects});
    site.NotifyChange(id, OBCHANGE_MODIFIED, {StoreAttribute::CurrentSettings});
    const std::vector<testing_support::HostCall> notified = host.CallsAt(33);
    ASSERT_EQ(notified.size(), 2u);
    // This call stems from the foreign object's change, yet it names the device and not the
    // changed object.
    EXPECT_EQ(notified[0].objectId, id) << "the device's record";
    EXPECT_EQ(notified[0].code, 64u);
    // Both applies pass 0, not the device's own board id 2.
    EXPECT_EQ(axvinit::AppliedBoards(), (std::vector<ULONG>{0, 0}));
    EXPECT_TRUE(axvinit::UnbracketedCalls().empty());
    EXPECT_EQ(axvinit::OpenCount(), axvinit::CloseCount());

    // The observer is called directly here, since its return value is what counts: a refused apply
    // must still answer S_OK and close the library.
    axvinit::InjectFault({.function = "AXVInit_ApplyBoardConfiguration", .status = axvinit::kUnknownBoard});
    EXPECT_EQ(
        static_cast<IobChangeNotify*>(site.observers[0].observer)
            ->OnChange(id, OBCHANGE_MODIFIED, 1, std::vector<ULONG>{StoreAttribute::CurrentSettings}.data()),
        S_OK)
        << "a refused apply changes nothing";
    EXPECT_EQ(axvinit::CloseCount(), axvinit::OpenCount());

    static_cast<IobItemUI3*>(device)->Unregister();
    // The fixture lets go of its items before the test's own release, and the observer must be
    // gone once both are done.
    items.clear();
    static_cast<IobItemUI3*>(device)->Release();
    EXPECT_TRUE(site.observers.empty()) << "the device unregisters its observer";
}

TEST_F(DeviceCategoryTest, AnObserverThatCannotBeRegisteredTellsNobody) {
    CComObject<CRemoteMotionObserver>* observer = nullptr;
    ASSERT_EQ(CComObject<CRemoteMotionObserver>::CreateInstance(&observer), S_OK);
    // CreateInstance hands out an object with a reference count of zero, so the test takes the
    // first reference; the Release at the end destroys the object.
    observer->AddRef();
    EXPECT_EQ(observer->Advise(nullptr), E_POINTER);
    EXPECT_EQ(observer->Unadvise(), S_FALSE);
    // A watched attribute, so the missing target is the only reason that nothing is applied.
    ULONG attribute = StoreAttribute::CurrentSettings;
    EXPECT_EQ(observer->OnChange(GUID_NULL, OBCHANGE_MODIFIED, 1, &attribute), S_OK) << "no target";
    EXPECT_TRUE(axvinit::AppliedBoards().empty());
    observer->Release();
}

// The category shows its one page, the overview of the controller families, among the property views.
TEST_F(DeviceCategoryTest, TheCategoryOffersItsOverviewPage) {
    auto* category = NewItem<CMotionDeviceCategory>(NodeRecord(ItemType::DeviceCategoryOwner));
    ASSERT_NE(category, nullptr);
    // The page is offered for the property page kind and for 0, but not once a further bit is set:
    // the expected counts are 1, 1 and 0.
    for (ULONG kind : {ULONG{OBVIEW_PROPERTYPAGE}, ULONG{0}, ULONG{OBVIEW_PROPERTYPAGE | 1}}) {
        // The list of requested pages grows over calls, so it is emptied to compare this pass
        // alone.
        RequestedPages().clear();
        IUnknown** views = nullptr;
        ULONG count = 0;
        ASSERT_EQ(category->GetViews(kind, &views, &count), S_OK);
        const ULONG expected = kind == (OBVIEW_PROPERTYPAGE | 1) ? 0 : 1;
        ASSERT_EQ(count, expected) << kind;
        if (count == 0)
            continue;
        EXPECT_EQ(RequestedPages(), std::vector<PageClass>{PageClass::CMotionDeviceCategoryDisplay});
        CComQIPtr<IobItemView2> view(views[0]);
        OBVIEWID id{};
        BSTR title = nullptr;
        view->GetViewID(&id);
        view->GetName(&title);
        EXPECT_EQ(id.guidView, GuidFromText("{F9223DC8-188D-43C5-BED1-B292C11B4B9F}"));
        // A null title becomes an empty string, because a wstring must not be built from a null
        // pointer.
        EXPECT_EQ(std::wstring(title ? title : L""), L"Axivane Devices");
        SysFreeString(title);
        // The caller owns both the reference to the view and the array that holds it.
        views[0]->Release();
        CoTaskMemFree(views);
    }
}

} // namespace
