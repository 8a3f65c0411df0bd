#include "tree/motion_device.h"

#include "tree/testing/tree_fixture.h"

#include <Quellant32.h>
#include <standin/resources.h>

namespace {

using namespace tree_fixture;

constexpr UINT kRefreshPages = WM_USER + 2;
constexpr ULONG kDeviceStatusChanged = 0x804;

// Helpers that create the three kinds of device and read back what the tree would show of them.
// The items are made through the base fixture's NewItem, so the tests see the whole of Initialize,
// not single reads.
class MotionDeviceTest : public TreeFixture {
protected:
    // A machine name in the record is what makes the device remote; with the default null it is
    // local or mapped, by its stored class.
    CMotionDevice* Device(const GUID& id, const wchar_t* machine = nullptr) {
        return NewItem<CMotionDevice>(RecordOf(id, machine));
    }
    // A plug-in controller of the local system, known to the driver and in the store.
    CMotionDevice* Controller(driver::Board board, std::vector<std::pair<ULONG, std::string>> values = {}) {
        // The board goes to the driver before the item is created, because Initialize already asks
        // for its level, family and status.
        EXPECT_TRUE(driver::AddBoard(board));
        // The identity is derived from the board, so store and driver agree: board 3 is stored
        // with ID 3 and the name "Board 3". Further attributes, such as the virtual-board flag,
        // come in through `values`.
        values.push_back({StoreAttribute::BoardId, std::to_string(board.id)});
        values.push_back({StoreAttribute::BoardType, std::to_string(board.type)});
        values.push_back({StoreAttribute::Name, "Board " + std::to_string(board.id)});
        return Device(AddController(values));
    }
    // A mapped device of the local system for board `remoteId` of the remote system, at a local board.
    GUID AddMapped(int localId, ULONG type, int remoteId) {
        // Only the store is filled here. The caller adds the local board to the driver itself,
        // with the same ID as `localId`. There is no plain BoardId attribute, so a read that
        // ignores the device's class finds nothing.
        return AddController({{StoreAttribute::BindableBoardId, std::to_string(localId)},
                              {StoreAttribute::BindableBoardType, std::to_string(type)},
                              {StoreAttribute::RemoteBoardId, std::to_string(remoteId)},
                              {StoreAttribute::RemoteMachine, "LAB-PC"},
                              {StoreAttribute::RemoteMachineName, "LAB-PC"},
                              {StoreAttribute::RemoteState, "1"},
                              {StoreAttribute::Name, "Mapped"}},
                             StoreClass::BindableController);
    }
    static std::pair<UINT, UINT> Icons(CMotionDevice* device) {
        // An icon that cannot be fetched or described leaves 0 in its place, which matches none of
        // the expected pairs.
        UINT ids[2] = {};
        for (ULONG kind = 0; kind < 2; ++kind) {
            HICON icon = nullptr;
            standin::IconDescription description;
            if (device->GetImage(kind, &icon) == S_OK && standin::DescribeIcon(icon, description))
                ids[kind] = description.id;
        }
        return {ids[0], ids[1]};
    }
    static std::string Help(CMotionDevice* device) {
        BSTR text = nullptr;
        DWORD context = 0;
        device->GetHelpInfo(0, &text, &context);
        std::string help;
        // The cast narrows each character, which is enough for the plain ASCII topics compared
        // here. A null text ends the loop at once and gives an empty string, and SysFreeString
        // accepts null as well.
        for (const wchar_t* c = text; c && *c; ++c)
            help += static_cast<char>(*c);
        SysFreeString(text);
        return help;
    }
};

TEST_F(MotionDeviceTest, AControllerReadsItsIdentityFromItsObjectAndItsOwnBoard) {
    // Board 1 is a decoy: a level of 2 instead of 6 would mean that the driver was asked about the
    // wrong board.
    driver::AddBoard({.id = 1, .type = 31, .level = 2});
    CMotionDevice* device =
        Controller({.id = 3, .type = 35, .family = 3000, .level = 6, .axes = {{.number = 1}, {.number = 2}}});
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->BoardId(), 3u);
    EXPECT_EQ(device->BoardType(), 35u);
    EXPECT_EQ(device->BoardInformationLevel(), 6u) << "the device's own board, not board 0 or 1";
    EXPECT_EQ(device->DriverFamily(), 3000u);
    EXPECT_EQ(device->DeviceKind(), 5u);
    EXPECT_EQ(device->AxisCount(), 2u);
    EXPECT_EQ(device->AxisLimit(), 2u);
    EXPECT_TRUE(device->IsControllerEnabled());
    EXPECT_FALSE(device->IsVirtualBoard());
    EXPECT_EQ(device->DeviceName(), L"Board 3");
    EXPECT_NE(Help(device).find("Help\\axivane.chm::/eMLgeneralTab.html"), std::string::npos) << Help(device);
    EXPECT_EQ(Icons(device), std::make_pair(103u, 102u));
    // Initialize calls UpdateStatus with false, so neither pages nor host hear of an item that is
    // still being built.
    EXPECT_TRUE(host.calls.empty()) << "the first status update tells nobody";
    EXPECT_EQ(site.observers.size(), 1u) << "the device observes the store";
    EXPECT_TRUE(axvinit::UnbracketedCalls().empty());
}

TEST_F(MotionDeviceTest, ASoftwareControllersHelpIsTheLumoraPage) {
    // Board type 99 makes the library report kind 9, and SetHelpTopic picks the other topic for
    // it. This works only because the kind is read before the help topic is set.
    CMotionDevice* device = Controller({.id = 2, .type = 99});
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->DeviceKind(), 9u);
    EXPECT_NE(Help(device).find("::/eMLgeneralTabLU.html"), std::string::npos) << Help(device);
    EXPECT_TRUE(device->IsFirmwareCurrent());
}

TEST_F(MotionDeviceTest, AMappedDeviceKeepsItsLocalBoardInItsOwnAttributesAndIsReadOnly) {
    // The local system has a board 9 too, the same ID as the remote one. Level 7 therefore proves
    // that the driver was asked for local board 4, since board 9 would give 1.
    driver::AddBoard({.id = 9, .type = 31, .level = 1});
    driver::AddBoard({.id = 4, .type = 31, .level = 7, .mapped = true});
    CMotionDevice* device = Device(AddMapped(4, 31, 9));
    ASSERT_NE(device, nullptr);
    EXPECT_TRUE(device->IsMappedDevice());
    EXPECT_EQ(device->BoardId(), 4u) << "0x58C00017, not the remote board ID of 0x58C00013";
    EXPECT_EQ(device->BoardType(), 31u);
    EXPECT_EQ(device->BoardInformationLevel(), 7u);
    DWORD state = 0;
    EXPECT_EQ(device->GetState(&state), S_OK);
    EXPECT_TRUE(state & 1);
    EXPECT_EQ(device->GetState(nullptr), E_POINTER);
    // Both start at 1, so the sum of 0 shows that each output was cleared.
    DWORD a = 1, b = 1;
    EXPECT_EQ(device->GetDriverIdentity(&a, &b), S_OK);
    EXPECT_EQ(a + b, 0u);
}

TEST_F(MotionDeviceTest, ADeviceOfARemoteSystemReadsNothingOfThisSystemsBoards) {
    const GUID id = AddController(
        {{StoreAttribute::BoardId, "1"}, {StoreAttribute::RemoteState, "0"}, {StoreAttribute::Name, "R"}},
        kQ62xController, kRemoteSystem);
    // This board shares the ID of the remote controller. If Initialize took the local path, its
    // values would appear in the fields below, and the count of driver information calls would not
    // be 0.
    driver::AddBoard({.id = 1, .type = 31});
    HRESULT initialized = S_OK;
    // The machine name carries a suffix, ":7", which must make the device remote and yet be
    // missing from RemoteSystemName.
    CMotionDevice* device = NewItem<CMotionDevice>(RecordOf(id, L"LAB-PC:7"), &initialized);
    ASSERT_NE(device, nullptr) << std::hex << initialized;
    EXPECT_TRUE(device->IsRemoteDevice());
    EXPECT_EQ(device->RemoteSystemName(), L"LAB-PC");
    EXPECT_EQ(device->BoardId(), 0u) << "read only when asked for";
    EXPECT_EQ(device->BoardInformationLevel(), 0u);
    EXPECT_EQ(device->DriverFamily(), 0u);
    EXPECT_EQ(driver::CallCount("quel_get_motion_board_info"), 0u);
    // The help topic is set for local and mapped devices only, so the text is still empty.
    EXPECT_EQ(Help(device), "");
    EXPECT_EQ(Icons(device), std::make_pair(107u, 108u));
    DWORD a = 0, b = 0;
    EXPECT_EQ(device->GetDriverIdentity(&a, &b), S_OK);
}

TEST_F(MotionDeviceTest, ADeviceWhoseNameCannotBeReadIsNotCreatedAndLeavesNoObserver) {
    driver::AddBoard({.id = 1});
    const GUID id = AddController({{StoreAttribute::BoardId, "1"}, {StoreAttribute::BoardType, "31"}});
    // The name is read after the observer was advised. Failing at this point shows that the
    // observer is taken away again with the discarded item, and that the store's own result
    // reaches the caller.
    store::InjectFault(
        {.method = "IobsObject::GetString", .attribute = StoreAttribute::Name, .result = E_ACCESSDENIED});
    HRESULT initialized = S_OK;
    EXPECT_EQ(NewItem<CMotionDevice>(RecordOf(id), &initialized), nullptr);
    EXPECT_EQ(initialized, E_ACCESSDENIED);
    EXPECT_TRUE(site.observers.empty());
}

TEST_F(MotionDeviceTest, TheBoardIdOfAnUnreadableIdentityIsZeroWithAnUnreadType) {
    driver::AddBoard({.id = 4, .type = 31, .mapped = true});
    const GUID id = AddMapped(4, 31, 9);
    CMotionDevice* device = Device(id);
    ASSERT_NE(device, nullptr);
    // Only the type fails; the ID could still be read. GetBoardID takes both or neither, so it
    // answers 0 although 4 is stored.
    store::InjectFault(
        {.method = "IobsObject::GetU32", .attribute = StoreAttribute::BindableBoardType, .count = 0});
    EXPECT_EQ(device->GetBoardID(), 0u);
    EXPECT_EQ(device->BoardType(), kUnreadBoardType);
    // The icons are taken after the failed read, so the comparison covers just the status update
    // that meets the unread type.
    const std::pair<UINT, UINT> before = Icons(device);
    device->UpdateStatus(false);
    EXPECT_EQ(Icons(device), before) << "an unread board type leaves the icons";
}

// The icons and the firmware-current flag from the driver's and the firmware library's answers.
TEST_F(MotionDeviceTest, TheStatusIconsFollowTheDriversAnswers) {
    struct Case {
        const char* name;
        driver::Board board;
        std::pair<UINT, UINT> icons;
        bool firmwareCurrent;
    };
    // Type 31 varies the firmware, type 99 the status read. Status -70192 is a warning (105, 104)
    // in family 1000 but an error (107, 108) in family 3000. The firmware flag is false in the
    // three rows with other than current firmware, and the type 99 rows keep it true even when the
    // status read fails.
    const Case cases[] = {
        {"current firmware", {.id = 1, .type = 31}, {103, 102}, true},
        {"update advised",
         {.id = 1, .type = 31, .firmware = driver::Firmware::UpdateAdvised},
         {105, 104},
         false},
        {"update required",
         {.id = 1, .type = 31, .firmware = driver::Firmware::UpdateRequired},
         {105, 104},
         false},
        {"wrong firmware", {.id = 1, .type = 31, .firmware = driver::Firmware::Wrong}, {107, 108}, false},
        {"software controller", {.id = 1, .type = 99}, {103, 102}, true},
        {"drive network down, family 1000", {.id = 1, .type = 99, .statusRead = -70192}, {105, 104}, true},
        {"drive network down, family 3000",
         {.id = 1, .type = 99, .family = 3000, .statusRead = -70192},
         {107, 108},
         true},
        {"software controller failing", {.id = 1, .type = 99, .statusRead = -70205}, {107, 108}, true},
    };
    for (const Case& c : cases) {
        // Each row uses board ID 1, so the board of the row before has to go first.
        driver::Reset();
        CMotionDevice* device = Controller(c.board);
        ASSERT_NE(device, nullptr) << c.name;
        EXPECT_EQ(Icons(device), c.icons) << c.name;
        EXPECT_EQ(device->IsFirmwareCurrent(), c.firmwareCurrent) << c.name;
    }
}

TEST_F(MotionDeviceTest, ABoardThatStopsAnsweringShowsTheErrorIconsAndKeepsItsFirmwareFlag) {
    CMotionDevice* device = Controller({.id = 2, .type = 31});
    // The flag must be true beforehand, or its being kept could not be told from its never having
    // been set.
    ASSERT_TRUE(device->IsFirmwareCurrent());
    for (LONG status : {-70205, -70012}) {
        // Both statuses must lead to the error icons. As the board cannot be asked about its
        // firmware then, the flag from creation has to survive.
        driver::InjectFault({.function = "quel_read_csr_rtn", .board = 2, .status = status});
        device->UpdateStatus(false);
        EXPECT_EQ(Icons(device), std::make_pair(107u, 108u)) << status;
        EXPECT_TRUE(device->IsFirmwareCurrent()) << status;
    }
}

TEST_F(MotionDeviceTest, WaitingReturnDataIsFlushedOnceBeforeTheFirmwareCheck) {
    CMotionDevice* device = Controller({.id = 2, .type = 31});
    // The bit is set after creation, because the status update inside Initialize would already
    // have emptied the buffer. The calls are cleared next, so that the count covers one update
    // alone.
    driver::ChangeBoard(2, [](driver::Board& board) { board.statusRegister |= QUEL_CSR_RETURN_DATA; });
    driver::ClearCalls();
    device->UpdateStatus(false);
    EXPECT_EQ(driver::CallCount("quel_flush_rdb", 2), 1u);
    driver::ClearCalls();
    device->UpdateStatus(false);
    EXPECT_EQ(driver::CallCount("quel_flush_rdb"), 0u) << "the flush emptied the buffer";
}

TEST_F(MotionDeviceTest, AVirtualBoardShowsItsIconsWithoutAskingTheDriver) {
    CMotionDevice* device =
        Controller({.id = 5, .type = 28, .isVirtual = true}, {{StoreAttribute::VirtualBoard, "1"}});
    ASSERT_NE(device, nullptr);
    EXPECT_TRUE(device->IsVirtualBoard());
    EXPECT_EQ(Icons(device), std::make_pair(795u, 796u));
    // The calls are not cleared before, so this covers the status update during creation as well.
    EXPECT_EQ(driver::CallCount("quel_read_csr_rtn"), 0u);
}

TEST_F(MotionDeviceTest, ARemoteDevicesIconsFollowItsStoredRemoteState) {
    for (const char* state : {"1", "0"}) {
        const GUID id = AddController({{StoreAttribute::BoardId, "1"},
                                       {StoreAttribute::RemoteState, state},
                                       {StoreAttribute::Name, "R"}},
                                      kQ62xController, kRemoteSystem);
        CMotionDevice* device = Device(id, kRemoteSystem);
        ASSERT_NE(device, nullptr);
        EXPECT_EQ(Icons(device),
                  std::string(state) == "1" ? std::make_pair(770u, 772u) : std::make_pair(107u, 108u));
    }
    // The name is readable and only the remote state is absent, so the failure stems from the
    // status update, which Initialize runs before it reads the name.
    const GUID unreadable = AddController({{StoreAttribute::BoardId, "1"}, {StoreAttribute::Name, "R"}},
                                          kQ62xController, kRemoteSystem);
    HRESULT initialized = S_OK;
    EXPECT_EQ(NewItem<CMotionDevice>(RecordOf(unreadable, kRemoteSystem), &initialized), nullptr)
        << "its status cannot be told";
    EXPECT_TRUE(FAILED(initialized));
}

TEST_F(MotionDeviceTest, AMappedDeviceShowsTheMappedIconsOfEachHealth) {
    struct Case {
        driver::Board board;
        std::pair<UINT, UINT> icons;
    };
    // One row each for normal, warning and error. Mapped devices have icon pairs of their own: the
    // error pair is 777 and 776 here, where a local controller shows 107 and 108.
    const Case cases[] = {
        {{.id = 4, .type = 99, .mapped = true}, {774, 775}},
        {{.id = 4, .type = 31, .firmware = driver::Firmware::UpdateAdvised, .mapped = true}, {778, 779}},
        {{.id = 4, .type = 31, .statusRead = -70205, .mapped = true}, {777, 776}},
    };
    for (const Case& c : cases) {
        driver::Reset();
        // The local board must exist in the driver with the mapping's type before the item is
        // created, as its health is read from that board and not from remote board 9.
        driver::AddBoard(c.board);
        CMotionDevice* device = Device(AddMapped(4, c.board.type, 9));
        ASSERT_NE(device, nullptr);
        EXPECT_EQ(Icons(device), c.icons) << c.board.type;
    }
}

// The host that the pages are reached through: while the device refreshes, a page asks it to refresh
// again.
class ReenteringHost : public testing_support::RecordingHost {
public:
    STDMETHODIMP SendViewMessageById(GUID id, UINT message, WPARAM wParam, LPARAM lParam) override {
        // Recording comes before the nested refresh, so a second page message would be counted
        // too.
        RecordingHost::SendViewMessageById(id, message, wParam, lParam);
        // Without a device the host only records. The test sets the pointer after creation and
        // clears it again once the refresh is over.
        if (device) {
            refreshingWhenAsked = device->IsRefreshing();
            device->Refresh();
        }
        return S_OK;
    }
    CMotionDevice* device = nullptr;
    bool refreshingWhenAsked = false;
};

TEST_F(MotionDeviceTest, ARefreshDuringItsOwnStatusUpdateStartsNoSecondOne) {
    ReenteringHost reentering;
    // The device has to be created with this host in place. The fixture's host is put back at the
    // end, because this one is a local variable and dies with the test.
    provider->Initialize(&site, 0, &reentering, 0);
    CMotionDevice* device = Controller({.id = 2, .type = 31});
    reentering.device = device;
    // Notification 0 ends in Refresh. Its status update messages the pages, the host above calls
    // Refresh again, and the flag makes that inner call return before a second update; otherwise
    // the two would call each other without end.
    EXPECT_EQ(device->OnNotify(0, 0), S_OK);
    EXPECT_TRUE(reentering.refreshingWhenAsked);
    reentering.device = nullptr;
    EXPECT_FALSE(device->IsRefreshing());
    const std::vector<testing_support::HostCall> refreshes = reentering.CallsAt(19);
    // One page message and one host notification, although Refresh ran twice.
    ASSERT_EQ(refreshes.size(), 1u);
    EXPECT_EQ(refreshes[0].message, kRefreshPages);
    EXPECT_EQ(refreshes[0].objectId, device->Record().guidObject);
    const std::vector<testing_support::HostCall> notified = reentering.CallsAt(33);
    ASSERT_EQ(notified.size(), 1u);
    EXPECT_EQ(notified[0].code, kDeviceStatusChanged);
    provider->Initialize(&site, 0, &host, 0);
}

TEST_F(MotionDeviceTest, ARefreshReadsTheBoardOfTheDevicesClassAndKeepsItWhenTheReadFails) {
    driver::AddBoard({.id = 4, .type = 31, .mapped = true});
    const GUID id = AddMapped(4, 31, 9);
    CMotionDevice* device = Device(id);
    // The stored ID moves from 4 to 6 behind the item's back, so only a fresh read of the mapped
    // class's attribute can show 6.
    store::Builder(L"local").Set(id, StoreAttribute::BindableBoardId, "6").Commit();
    driver::AddBoard({.id = 6, .type = 31, .mapped = true});
    device->Refresh();
    EXPECT_EQ(device->BoardId(), 6u) << "0x58C00017 of a mapped device";
    // Here Refresh differs from GetBoardID, which would answer 0 for the same failure.
    store::InjectFault({.method = "IobsObject::GetU32", .attribute = StoreAttribute::BindableBoardId});
    device->Refresh();
    EXPECT_EQ(device->BoardId(), 6u) << "a failed read keeps the board";
}

TEST_F(MotionDeviceTest, ARefreshReadsTheAxesOfEachKindOfDevice) {
    CMotionDevice* device = Controller({.id = 2, .type = 31, .family = 1000, .axes = {{.number = 1}}});
    // Axes 1 and 3 tell the two numbers apart: there are two axes, but the highest number is 3, so
    // count and limit must not be mixed up.
    driver::ChangeBoard(2, [](driver::Board& board) { board.axes.push_back({.number = 3}); });
    // The self-test is then counted for this refresh alone.
    driver::ClearCalls();
    device->Refresh();
    EXPECT_EQ(device->AxisCount(), 2u);
    EXPECT_EQ(device->AxisLimit(), 3u);
    EXPECT_EQ(driver::CallCount("quel_self_test", 2), 1u) << "family 1000";

    // A remote device has no library or driver to ask. Its limit of 4 is the stored axis number,
    // and its count is set to 0.
    const GUID remote = AddController({{StoreAttribute::BoardId, "1"},
                                       {StoreAttribute::Name, "R"},
                                       {StoreAttribute::RemoteState, "0"},
                                       {StoreAttribute::AxisNumber, "4"}},
                                      kQ62xController, kRemoteSystem);
    CMotionDevice* remoteDevice = Device(remote, kRemoteSystem);
    remoteDevice->Refresh();
    EXPECT_EQ(remoteDevice->AxisLimit(), 4u) << "from the stored object";
    EXPECT_EQ(remoteDevice->AxisCount(), 0u);
}

TEST_F(MotionDeviceTest, AStoreFailureOfARefreshAnswersItsResultAndLeavesTheDeviceSound) {
    CMotionDevice* device = Controller({.id = 2, .type = 31});
    // Reading the class is the first step of Refresh, so the exception leaves before a field or
    // the refresh flag has changed. OnNotify turns it into the result, and the second notification
    // then succeeds.
    store::InjectFault({.method = "IobsObject::GetClass", .result = E_ACCESSDENIED});
    EXPECT_EQ(device->OnNotify(0, 0), E_ACCESSDENIED);
    EXPECT_FALSE(device->IsRefreshing());
    EXPECT_EQ(device->BoardId(), 2u);
    EXPECT_EQ(device->OnNotify(0, 0), S_OK);
}

TEST_F(MotionDeviceTest, FailedDriverAndLibraryReadsLeaveTheirFieldsAsTheyWere) {
    // The faults are in place before the item exists and persist, so they cover all reads of this
    // kind during Initialize. The board has level 6 and family 3000, so the zeros below come from
    // the failures and not from the board.
    driver::InjectFault(
        {.function = "quel_get_motion_board_info", .board = 2, .status = -70012, .persistent = true});
    axvinit::InjectFault(
        {.function = "IAXVInitServices::GetAttribute", .status = axvinit::kUnknownBoard, .persistent = true});
    CMotionDevice* device = Controller({.id = 2, .type = 31, .family = 3000, .level = 6});
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->BoardInformationLevel(), 0u);
    EXPECT_EQ(device->DriverFamily(), 0u);
    EXPECT_EQ(device->DeviceKind(), 0u);
    EXPECT_EQ(device->AxisCount(), 0u);
    // The enabled flag starts as 1 and a failed read does not touch it, so the controller is not
    // shown as switched off.
    EXPECT_TRUE(device->IsControllerEnabled());
    EXPECT_EQ(Icons(device), std::make_pair(103u, 102u));
    EXPECT_FALSE(store::HasPendingChanges(L"local"));
}

// The driver calls whose answers the device does not use: a failure changes nothing of its state.
TEST_F(MotionDeviceTest, FailuresOfTheCallsWhoseAnswersGoUnusedLeaveTheStatusAsItWas) {
    for (const char* function : {"quel_self_test", "quel_flush_rdb"}) {
        driver::Reset();
        // Family 1000 is needed for the self-test to run, and the waiting return data set below
        // for the flush; otherwise the injected fault would never be met.
        CMotionDevice* device = Controller({.id = 2, .type = 31, .family = 1000});
        driver::ChangeBoard(2, [](driver::Board& board) { board.statusRegister |= QUEL_CSR_RETURN_DATA; });
        driver::InjectFault({.function = function, .board = 2, .status = -70012, .persistent = true});
        EXPECT_EQ(device->OnNotify(5, 0), S_OK) << function;
        // This proves that the call was made, once, and did fail, so the unchanged icons mean
        // something.
        EXPECT_EQ(Statuses(function), std::vector<HRESULT>{-70012}) << function;
        EXPECT_EQ(Icons(device), std::make_pair(103u, 102u)) << function;
        EXPECT_TRUE(device->IsFirmwareCurrent()) << function;
    }
}

TEST_F(MotionDeviceTest, AMappedDevicesAxisCountComesFromTheDriverAndIsZeroWhenItCannotBeRead) {
    driver::AddBoard({.id = 4, .type = 31, .axes = {{.number = 1}, {.number = 2}}, .mapped = true});
    CMotionDevice* device = Device(AddMapped(4, 31, 9));
    device->Refresh();
    EXPECT_EQ(device->AxisCount(), 2u);
    // The axis count is the first driver information that Refresh asks for, so this fault hits it.
    // The result is 0 rather than the earlier 2, unlike a library read, which would keep the old
    // value.
    driver::InjectFault({.function = "quel_get_motion_board_info", .board = 4, .status = -70012});
    device->Refresh();
    EXPECT_EQ(device->AxisCount(), 0u);
}

TEST_F(MotionDeviceTest, WithoutTheLibrarysServiceObjectTheDeviceStillStarts) {
    // Every library read then fails at the null check. The board does have an axis, so the count
    // of 0 and the S_OK below show the missing service, not an empty board.
    axvinit::InjectFault({.function = "AXVInit_GetServices", .status = E_FAIL});
    CMotionDevice* device = Controller({.id = 2, .type = 31, .axes = {{.number = 1}}});
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->InitServices(), nullptr);
    EXPECT_EQ(device->AxisCount(), 0u);
    DWORD a = 0, b = 0;
    EXPECT_EQ(device->GetDriverIdentity(&a, &b), S_OK);
}

TEST_F(MotionDeviceTest, ALocalControllerWithAxesAnswersItsDriverIdentityWithSFalse) {
    CMotionDevice* device = Controller({.id = 2, .type = 31, .axes = {{.number = 1}}});
    DWORD a = 1, b = 1;
    // The counterpart of the test above: with the service present, the same single axis turns the
    // answer into S_FALSE, and both outputs are still cleared.
    EXPECT_EQ(device->GetDriverIdentity(&a, &b), S_FALSE);
    EXPECT_EQ(a + b, 0u);
}

TEST_F(MotionDeviceTest, ARenamedDeviceChangesOnlyItsStoredName) {
    CMotionDevice* device = Controller({.id = 2, .type = 31});
    EXPECT_EQ(device->Rename(L"Bench"), S_OK);
    EXPECT_TRUE(axvinit::ResourceRenames().empty()) << "no settings of board 0 or of any board";
    // The value is looked up in the store itself, not in the item, so the rename must have been
    // committed.
    EXPECT_EQ(store::DurableValue(L"local", device->Record().guidObject, StoreAttribute::Name), "Bench");
}

} // namespace
