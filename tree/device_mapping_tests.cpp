/*
 * Runs CMotionDevice::OnMapToLocalMachine on a controller of a remote system, then reads back what
 * the local store holds. AddLocalControllers takes local board IDs before the mapping looks for a
 * free one, and RemoteController supplies the device to map. The responder's answers are queued
 * before the call that opens a modal prompt, since that call returns only once the prompt is
 * closed. The checks compare the mapped object's attributes, the board ID chosen, the texts shown
 * and whether the device lists were refreshed.
 */
#include "tree/testing/operations_fixture.h"

#include "resources/operation_dialog_ids.h"

#include <remote_connection.h>

#include <algorithm>

namespace {

using namespace tree_fixture;

constexpr GUID kRemoteControllerId = GuidFromText("{6D1A0F55-0000-4000-8000-0000000000C1}");
constexpr char kNotMapped[] = "The Motion Device could not be mapped.  Please check whether your IP address "
                              "and host name are configured "
                              "properly.";

class DeviceMappingTest : public OperationsFixture {
protected:
    // The references held here are released after the base teardown, so they keep the connections
    // alive while it runs.
    void TearDown() override {
        OperationsFixture::TearDown();
        for (ombrio::RemoteConnection* connection : connections)
            connection->Release();
    }
    // The controller of board 2 of the remote system, with the id a mapping copies, bound to the
    // remote system's connection with that hardware address (or to none).
    CMotionDevice* RemoteController(const wchar_t* hardwareAddress = L"aa-bb-cc-dd-ee-ff") {
        CMotionDevice* device = Remote(0);
        // Remote(0) alone leaves the stored controller without an id, and the mapping then stops
        // at its error dialog. The last test relies on that, so it calls Remote(0) directly.
        store::Builder(kRemoteSystem)
            .Set(deviceId, StoreAttribute::ControllerId, Text(kRemoteControllerId))
            .Commit();
        // A null address leaves the device unbound: RemoteHardwareAddress then returns an empty
        // string and the mapping writes no HardwareAddress.
        if (hardwareAddress) {
            connections.push_back(ombrio::RemoteConnection::Create(L"LAB-PC", hardwareAddress));
            device->Bind(connections.back());
        }
        return device;
    }
    // Local controllers at these board IDs.
    static void AddLocalControllers(int from, int to) {
        store::Builder local;
        // Both ends are included: 1 to 32 takes every ID that FindFreeBoardID tries.
        for (int id = from; id <= to; ++id)
            local.Add(kQ62xController, {{StoreAttribute::BoardId, std::to_string(id)}});
        EXPECT_EQ(local.Commit(), S_OK);
    }
    static std::vector<GUID> Mappings() { return ObjectsOf(L"local", StoreClass::BindableController); }
    static std::string Value(const GUID& object, ULONG attribute) {
        return store::DurableValue(L"local", object, attribute).value_or("<none>");
    }

    std::vector<ombrio::RemoteConnection*> connections;
};

TEST_F(DeviceMappingTest, AMappingStandsForTheRemoteControllerUnderTheLowestFreeBoardId) {
    AddLocalControllers(1, 2);
    CMotionDevice* device = RemoteController();
    store::StartCallLog();
    device->OnMapToLocalMachine();
    store::StopCallLog();
    const std::vector<GUID> mapped = Mappings();
    ASSERT_EQ(mapped.size(), 1u);
    // The rows stand in the order in which OnMapToLocalMachine sets the attributes, and the order
    // check below depends on it. RemoteBoardId is the board's number on its own system, 2;
    // BindableBoardId is the local one, 3 because 1 and 2 are taken, and the name ends in it.
    const std::pair<ULONG, std::string> expected[] = {
        {StoreAttribute::RemoteState, "1"},
        {StoreAttribute::Mapped, "1"},
        {StoreAttribute::RemoteBoardId, "2"},
        {StoreAttribute::BindableBoardType, "31"},
        {StoreAttribute::RemoteMachine, "LAB-PC"},
        {StoreAttribute::RemoteControllerId, Text(kRemoteControllerId)},
        {StoreAttribute::RemoteMachineName, "LAB-PC"},
        {StoreAttribute::HardwareAddress, "aabbccddeeff"},
        {StoreAttribute::BindableBoardId, "3"},
        {StoreAttribute::Name, "Remote on LAB-PC (3)"},
    };
    std::vector<ULONG> written;
    // rfind from position 0 is a prefix test: it keeps the setters called on the mapped object and
    // drops reads and calls on other objects.
    for (const store::Call& call : store::CallLog())
        if (call.object == mapped[0] && call.method.rfind("IobsObject::Set", 0) == 0)
            written.push_back(call.attribute);
    std::vector<ULONG> order;
    for (const auto& [attribute, value] : expected) {
        EXPECT_EQ(Value(mapped[0], attribute), value) << std::hex << attribute;
        order.push_back(attribute);
    }
    EXPECT_EQ(written, order) << "the attributes in their order";
    EXPECT_FALSE(store::HasPendingChanges(L"local"));
    EXPECT_EQ(axvinit::AppliedBoards().back(), 3u) << "the mapped device's local board ID";
    EXPECT_TRUE(DeviceListsRefreshed());
}

// Change Board ID offers no ID a mapped device holds: the board ID the mapping chose, not the remote one.
TEST_F(DeviceMappingTest, ChangeBoardIdAfterAMappingOffersNoneOfTheMappedDevicesIds) {
    AddLocalControllers(1, 2);
    RemoteController()->OnMapToLocalMachine();
    ASSERT_EQ(Mappings().size(), 1u);
    CMotionDevice* local = Controller({.id = 5, .type = 31});
    std::vector<std::string> offered;
    // The list can be read only while the modal dialog is open, so the action collects the entries
    // from inside it. IDCANCEL then closes it without choosing an ID.
    responder.DialogAction([&](const standin::Prompt& prompt) {
        const HWND list = GetDlgItem(prompt.window, IDC_BOARD_ID_LIST);
        for (int i = 0; i < SendMessageA(list, CB_GETCOUNT, 0, 0); ++i) {
            // CB_GETLBTEXT takes no buffer size: an entry must fit in 15 characters and the
            // terminator.
            char text[16] = {};
            SendMessageA(list, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
            offered.push_back(text);
        }
        return IDCANCEL;
    });
    local->OnChangeBoardID();
    // Stops here on an empty list, as front() needs an element.
    ASSERT_FALSE(offered.empty());
    EXPECT_EQ(offered.front(), "4") << "1, 2 and 5 are controllers', 3 the mapped device's";
    EXPECT_EQ(std::count(offered.begin(), offered.end(), "3"), 0);
    EXPECT_EQ(std::count(offered.begin(), offered.end(), "2"), 0);
}

TEST_F(DeviceMappingTest, TheHardwareAddressLosesItsSeparatorsAsFarAsItGoes) {
    // WithoutSeparators drops every third character and reads no further than 17. In "aa-bb-c"
    // positions 2 and 5 go, leaving "aabbc"; in the longest case "-99" starts at position 17 and
    // is ignored. Letters keep their case.
    const std::pair<const wchar_t*, const char*> cases[] = {
        {L"00-1A-2B-3C-4D-5E", "001A2B3C4D5E"},
        {L"aa-bb-c", "aabbc"},
        {L"aa-bb-cc-dd-ee-ff-99", "aabbccddeeff"},
        {nullptr, "<none>"},
    };
    for (const auto& [address, kept] : cases) {
        CMotionDevice* device = RemoteController(address);
        device->OnMapToLocalMachine();
        ASSERT_FALSE(Mappings().empty());
        EXPECT_EQ(Value(Mappings().back(), StoreAttribute::HardwareAddress), kept);
        // Each round maps the same controller id, so a mapping left behind would make the next
        // round end with the already-mapped message.
        for (const GUID& mapping : Mappings())
            store::Builder().Remove(mapping).Commit();
    }
}

TEST_F(DeviceMappingTest, AControllerIsMappedOnce) {
    CMotionDevice* device = RemoteController();
    device->OnMapToLocalMachine();
    // Only the second call needs an answer: FindLocalMapping now finds the first mapping, and a
    // message box is shown before the local configuration is opened.
    responder.MessageBoxAnswer(IDOK);
    device->OnMapToLocalMachine();
    EXPECT_EQ(Mappings().size(), 1u);
    const standin::Prompt shown = standin::Prompts().back();
    EXPECT_EQ(shown.text, "The device selected is already mapped to the local system");
    EXPECT_EQ(shown.caption, "Axivane Configuration Message");
}

// Without a free board ID the mapping would share board 0 with no board at all.
TEST_F(DeviceMappingTest, WithEveryBoardIdTakenNothingIsMapped) {
    AddLocalControllers(1, 32);
    CMotionDevice* device = RemoteController();
    responder.DialogAnswer(IDOK);
    device->OnMapToLocalMachine();
    EXPECT_TRUE(Mappings().empty());
    EXPECT_EQ(ErrorTexts(),
              std::vector<std::string>{
                  "The Motion Device could not be mapped, because every board ID from 1 to 32 is in use."});
    // FindFreeBoardID fails before the mapped object is created, so there is nothing to commit or
    // revert.
    EXPECT_FALSE(store::HasPendingChanges(L"local"));
    EXPECT_FALSE(DeviceListsRefreshed());
}

TEST_F(DeviceMappingTest, ABoardIdOfAMappedDeviceIsTakenToo) {
    AddLocalControllers(1, 1);
    store::Builder local;
    // A mapped device holds its local ID in BindableBoardId, a controller in BoardId, and both
    // count as taken. Here 1 and 2 are used and 99 lies outside the range tried, so the search
    // ends at 3.
    local.Add(StoreClass::BindableController, {{StoreAttribute::BindableBoardId, "2"}});
    local.Add(kQ62xController, {{StoreAttribute::BoardId, "99"}});
    local.Commit();
    ULONG free = 0;
    EXPECT_EQ(CMotionDevice::FindFreeBoardID(&free), S_OK);
    EXPECT_EQ(free, 3u) << "a board ID beyond 32 blocks nothing";
}

// Each store call failing in turn: a mapping is made whole under a board ID nothing else has, or not
// at all, and then the user is told.
TEST_F(DeviceMappingTest, AStoreFailureMapsNothingAndIsTold) {
    CMotionDevice* device = nullptr;
    // Every round starts from the same state: no mapping, local board 1 taken and one fresh remote
    // controller. What an earlier round stored would otherwise change the board ID chosen or count
    // as an existing mapping.
    const auto prepare = [&] {
        RemoveObjectsOf(L"local", StoreClass::BindableController);
        RemoveObjectsOf(L"local", kQ62xController);
        RemoveObjectsOf(kRemoteSystem, StoreClass::MotionController);
        AddLocalControllers(1, 1);
        device = RemoteController();
        host.calls.clear();
    };
    WalkStoreFailures(
        prepare, [&] { device->OnMapToLocalMachine(); },
        [&](ULONG) {
            EXPECT_FALSE(store::HasPendingChanges(L"local"));
            const std::vector<GUID> mapped = Mappings();
            // Two outcomes are accepted. With no mapping, the lists must be left alone and either
            // an error dialog or a message box must have appeared.
            if (mapped.empty()) {
                EXPECT_FALSE(DeviceListsRefreshed());
                EXPECT_FALSE(ErrorTexts().empty() && MessageTexts().empty()) << "the user is told";
                return;
            }
            ASSERT_EQ(mapped.size(), 1u);
            // Name is the last attribute set before the commit, so finding it shows that the
            // setters before it ran too.
            EXPECT_EQ(Value(mapped[0], StoreAttribute::Name), "Remote on LAB-PC (2)")
                << "complete when there, and board 1 is taken";
        });
}

TEST_F(DeviceMappingTest, ADeviceWhoseIdentityCannotBeReadIsNotMappedAndTheUserIsTold) {
    // With no ControllerId stored, GetGuid raises CobsException while the identity is read, before
    // the local configuration is opened.
    CMotionDevice* device = Remote(0);
    responder.DialogAnswer(IDOK);
    device->OnMapToLocalMachine();
    EXPECT_TRUE(Mappings().empty()) << "no id to copy";
    EXPECT_EQ(ErrorTexts(), std::vector<std::string>{kNotMapped});
}

} // namespace
