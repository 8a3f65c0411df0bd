/*
 * Exercises the device's store lookups, the relink of a mapped device, the refresh of the device
 * lists, and the error and message dialogs. The helpers write controllers into the remote store
 * and mappings into the local one, add a board to the test driver where one is needed, and wrap
 * the stored record in a CMotionDevice. Outcomes are read from returned objects, from current or
 * durable store values, and from the recorded host, driver and dialog calls. Faults are injected
 * after the device is made, so that they strike the operation under test and not its setup.
 */
#include "tree/motion_device.h"

#include "core/item_types.h"
#include "tree/message_boxes.h"
#include "tree/testing/tree_fixture.h"

#include <standin/axivaneconfig.h>

#include <memory>

namespace {

using namespace tree_fixture;

// Two ids that differ in the last digit. The relink tests start a mapping with the second one, so
// that a switch to the first shows in the store.
constexpr GUID kRemoteControllerId = GuidFromText("{6D1A0F55-0000-4000-8000-0000000000C1}");
constexpr GUID kOtherControllerId = GuidFromText("{6D1A0F55-0000-4000-8000-0000000000C2}");

class DeviceOperationsTest : public TreeFixture {
protected:
    // A controller of the remote system with its board ID, type code and the id a mapping copies.
    static GUID AddRemoteController(int boardId, ULONG type, const GUID& controllerId) {
        // The object is stored under kQ62xController while the lookups query for MotionController,
        // so the tests that find it also rely on that query reaching this class.
        return AddController({{StoreAttribute::BoardId, std::to_string(boardId)},
                              {StoreAttribute::BoardType, std::to_string(type)},
                              {StoreAttribute::ControllerId, GuidText(controllerId)},
                              {StoreAttribute::RemoteState, "0"},
                              {StoreAttribute::Name, "Remote"}},
                             kQ62xController, kRemoteSystem);
    }
    // A mapping lives in the local store and points at a remote board. The machine is written to
    // two attributes because FindDeviceObjectByBoard reads RemoteMachine, while RelinkMappedDevice
    // and FindLocalMapping use RemoteMachineName. With just one of them set, some of these
    // operations would miss the remote system.
    static GUID AddMapped(int remoteBoardId, ULONG type, const GUID& controllerId,
                          const char* machine = "LAB-PC") {
        return AddController({{StoreAttribute::BindableBoardId, "4"},
                              {StoreAttribute::BindableBoardType, std::to_string(type)},
                              {StoreAttribute::RemoteBoardId, std::to_string(remoteBoardId)},
                              {StoreAttribute::RemoteMachine, machine},
                              {StoreAttribute::RemoteMachineName, machine},
                              {StoreAttribute::RemoteControllerId, GuidText(controllerId)},
                              {StoreAttribute::Name, "Mapped"}},
                             StoreClass::BindableController);
    }
    static std::string GuidText(const GUID& id) {
        // The braced text of a GUID takes 38 characters and a terminator, so 40 is enough. It is
        // pure ASCII, which lets the next lines narrow it character by character.
        wchar_t text[40] = {};
        StringFromGUID2(id, text, 40);
        return std::string(text, text + wcslen(text));
    }
    CMotionDevice* Mapped(const GUID& id) {
        // The driver's board number has to equal the BindableBoardId of 4 that AddMapped stores.
        driver::AddBoard({.id = 4, .type = 31, .mapped = true});
        return NewItem<CMotionDevice>(RecordOf(id));
    }
    // An empty object gives GUID_NULL, so a failed lookup shows up as an unequal id and not as a
    // call through an empty pointer.
    static GUID ObjectId(const IobsObjectPtr& object) { return object ? object.GetID() : GUID_NULL; }
    // A controller of the local system at board 2 with its board type code.
    CMotionDevice* Controller(ULONG type) {
        // The driver is reset first because a test may call this several times, each time with
        // board 2 but another type.
        driver::Reset();
        driver::AddBoard({.id = 2, .type = type});
        const GUID id = AddController({{StoreAttribute::BoardId, "2"},
                                       {StoreAttribute::BoardType, std::to_string(type)},
                                       {StoreAttribute::Name, "B"}});
        return NewItem<CMotionDevice>(RecordOf(id));
    }
};

TEST_F(DeviceOperationsTest, ALocalDeviceIsItsOwnObjectWithoutOpeningAConfiguration) {
    CMotionDevice* device = Controller(31);
    const GUID id = device->Record().guidObject;
    // Logging starts once the device exists, so that configurations opened while it was being made
    // do not count against the lookup.
    store::StartCallLog();
    IobsObjectPtr object;
    IobsConfigurationPtr configuration;
    // The parameter is a pointer to the smart pointer itself, which std::addressof yields whatever
    // operator& the type defines.
    EXPECT_EQ(device->FindDeviceObjectByBoard(object, std::addressof(configuration)), 0u);
    EXPECT_EQ(ObjectId(object), id);
    EXPECT_FALSE(configuration);
    for (const store::Call& call : store::CallLog())
        EXPECT_NE(call.method, "obsGetConfiguration");
}

TEST_F(DeviceOperationsTest, AMappedDeviceStandsForItsRemoteController) {
    const GUID remote = AddRemoteController(9, 31, kRemoteControllerId);
    CMotionDevice* device = Mapped(AddMapped(9, 31, kRemoteControllerId));
    ASSERT_NE(device, nullptr);
    IobsObjectPtr object;
    IobsConfigurationPtr configuration;
    EXPECT_EQ(device->FindDeviceObjectByBoard(object, std::addressof(configuration)), 0u);
    EXPECT_EQ(ObjectId(object), remote);
    ASSERT_TRUE(configuration);

    // The object and configuration still hold the first lookup's results. That both are empty
    // afterwards shows the lookup releases them before it searches, so a caller is not left with
    // the previous controller.
    CMotionDevice* orphan = Mapped(AddMapped(8, 31, kRemoteControllerId));
    EXPECT_EQ(orphan->FindDeviceObjectByBoard(object, std::addressof(configuration)), 1u)
        << "no controller with board 8";
    EXPECT_FALSE(object);
    EXPECT_FALSE(configuration);

    CMotionDevice* unreachable = Mapped(AddMapped(9, 31, kRemoteControllerId, "NOWHERE"));
    // A system that cannot be opened also returns 0, just with no object. Callers therefore have
    // to check the object as well as the return value; 1 means that the system was opened but has
    // no such board.
    EXPECT_EQ(unreachable->FindDeviceObjectByBoard(object, nullptr), 0u) << "the system cannot be opened";
    EXPECT_FALSE(object);
}

TEST_F(DeviceOperationsTest, ControllersAreFoundByTheirBoardId) {
    AddRemoteController(3, 31, kRemoteControllerId);
    // Two controllers are stored, so returning just any controller of the class would not satisfy
    // the check for board 5.
    const GUID second = AddRemoteController(5, 31, kOtherControllerId);
    IobsConfigurationPtr remote;
    ASSERT_EQ(obsGetConfiguration(kRemoteSystem, 0, &remote), S_OK);
    EXPECT_EQ(ObjectId(CMotionDevice::FindControllerObjectByBoard(remote, 5)), second);
    EXPECT_FALSE(CMotionDevice::FindControllerObjectByBoard(remote, 7));
}

TEST_F(DeviceOperationsTest, AMappingIsFoundOnlyWhenAllThreeTermsMatch) {
    const GUID remote = AddRemoteController(9, 31, kRemoteControllerId);
    // This mapping agrees in board and controller id and differs in the machine alone, so the
    // machine term has to be what rejects it.
    AddMapped(9, 31, kRemoteControllerId, "OTHER-PC");
    // The device is the remote controller itself, opened from the remote system, because
    // FindLocalMapping takes the machine term from the device's own remote system name.
    CMotionDevice* device = NewItem<CMotionDevice>(RecordOf(remote, kRemoteSystem));
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->FindLocalMapping(9, kRemoteControllerId), 0u) << "a mapping of another system";
    EXPECT_FALSE(device->IsMappedToLocalSystem());

    AddMapped(9, 31, kRemoteControllerId);
    EXPECT_EQ(device->FindLocalMapping(9, kRemoteControllerId), 1u);
    EXPECT_EQ(device->FindLocalMapping(8, kRemoteControllerId), 0u) << "another board";
    EXPECT_EQ(device->FindLocalMapping(9, kOtherControllerId), 0u) << "another controller";
    EXPECT_TRUE(device->IsMappedToLocalSystem());

    // Board 8 gave 0 a few lines above, so the 1 here comes from the caught exception and not from
    // a match.
    store::InjectFault({.method = "IobsConfiguration::EnumObjects", .count = 0});
    EXPECT_EQ(device->FindLocalMapping(8, kRemoteControllerId), 1u) << "a failed query counts as mapped";
    store::ClearFaults();
    // The controller id is read before the search begins, so the failure gives false although a
    // matching mapping exists. The two methods thus fall back in opposite directions:
    // FindLocalMapping to mapped, IsMappedToLocalSystem to not mapped.
    store::InjectFault({.method = "IobsObject::GetGuid", .count = 0});
    EXPECT_FALSE(device->IsMappedToLocalSystem()) << "an unreadable controller counts as not mapped";
}

TEST_F(DeviceOperationsTest, AMappedDeviceIsRelinkedOnlyToItsOneMatchingController) {
    AddRemoteController(9, 31, kRemoteControllerId);
    const GUID mapped = AddMapped(9, 31, kOtherControllerId);
    CMotionDevice* device = Mapped(mapped);
    device->RelinkMappedDevice();
    // The durable value is checked because the relink has to commit its write as well as set it.
    EXPECT_EQ(store::DurableValue(L"local", mapped, StoreAttribute::RemoteControllerId),
              GuidText(kRemoteControllerId));

    // The second controller shares board 9 and type 31, so the query now fetches two ids.
    // RelinkMappedDevice asks for up to two for exactly this purpose and returns without writing
    // unless it gets one.
    AddRemoteController(9, 31, kOtherControllerId);
    // The first relink replaced the id, so the old one is put back and committed; otherwise an
    // untouched mapping would look the same as one linked to the first controller again.
    store::Builder(L"local")
        .Set(mapped, StoreAttribute::RemoteControllerId, GuidText(kOtherControllerId))
        .Commit();
    device->RelinkMappedDevice();
    EXPECT_EQ(store::DurableValue(L"local", mapped, StoreAttribute::RemoteControllerId),
              GuidText(kOtherControllerId))
        << "two controllers with the board ID and type: none is chosen";
}

TEST_F(DeviceOperationsTest, ARelinkWhoseCommitFailsLeavesNothingPending) {
    AddRemoteController(9, 31, kRemoteControllerId);
    const GUID mapped = AddMapped(9, 31, kOtherControllerId);
    CMotionDevice* device = Mapped(mapped);
    // The fault is limited to the local system, where the changed id is committed. By then the new
    // id is already written, so the relink has to revert it before passing the exception on.
    store::InjectFault({.method = "IobsConfiguration::Commit", .system = L"local"});
    EXPECT_THROW(device->RelinkMappedDevice(), CobsException);
    EXPECT_FALSE(store::HasPendingChanges(L"local"));
    // The current value includes uncommitted writes, so finding the old id here shows that the
    // write itself was undone.
    EXPECT_EQ(store::CurrentValue(L"local", mapped, StoreAttribute::RemoteControllerId),
              GuidText(kOtherControllerId));
}

TEST_F(DeviceOperationsTest, AMappedBoardThatDoesNotAnswerIsRelinkedByTheRefresh) {
    AddRemoteController(9, 31, kRemoteControllerId);
    const GUID mapped = AddMapped(9, 31, kOtherControllerId);
    CMotionDevice* device = Mapped(mapped);
    // Board 4 is the mapping's local board. Its failing read is what sends the refresh to the
    // relink, and the notification still returns S_OK.
    driver::InjectFault({.function = "quel_read_csr_rtn", .board = 4, .status = -70012});
    EXPECT_EQ(device->OnNotify(5, 0), S_OK);
    EXPECT_EQ(store::DurableValue(L"local", mapped, StoreAttribute::RemoteControllerId),
              GuidText(kRemoteControllerId));
}

TEST_F(DeviceOperationsTest, TheDeviceListsAreRebuiltNodeByNode) {
    // The call is static and needs no device, just the host that the fixture provides.
    CMotionDevice::RefreshDeviceLists();
    const std::vector<testing_support::HostCall> notified = host.CallsAt(33);
    ASSERT_EQ(notified.size(), 3u);
    const GUID nodes[] = {ItemType::LocalDevicesOwner, ItemType::DeviceCategoryOwner,
                          ItemType::RemoteDevicesOwner};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(notified[i].objectId, nodes[i]) << i;
        // The record type is the device category for all three nodes, whatever the node, while the
        // object id tells them apart.
        EXPECT_EQ(notified[i].recordType, ItemType::DeviceCategory) << i;
        // This is the value of kRebuildChildren, which is local to the implementation and so
        // repeated here.
        EXPECT_EQ(notified[i].code, 64u) << i;
        EXPECT_EQ(notified[i].machine, L"") << i;
    }
}

// The text the error dialog was given, and how often it was shown.
struct ErrorShown {
    std::string text;
    size_t dialogs;
};
ErrorShown LastErrorDialog() {
    // The placeholder tells a dialog that was never given a text from one that was given an empty
    // text.
    ErrorShown shown{"<none>", 0};
    // The loop runs to the end without stopping, so the last text wins when several errors were
    // reported. The dialog count below covers every dialog prompt recorded so far.
    for (const standin::config::DialogCall& call : standin::config::DialogCalls())
        if (call.dialog == "CErrorDlg" && call.operation == "SetErrorMessageText")
            shown.text = call.arguments;
    shown.dialogs = standin::ScriptedResponder::PromptsOf(standin::PromptKind::Dialog).size();
    return shown;
}

TEST_F(DeviceOperationsTest, ADriverErrorShowsTheDriversDescriptionWithAWarningBeep) {
    CMotionDevice* device = Controller(31);
    driver::SetErrorText(-70012, "The board is gone.");
    driver::ClearCalls();
    // The answer has to be queued before the report, since DoModal does not return until the
    // dialog is answered. The second report below needs an answer of its own.
    responder.DialogAnswer(IDOK);
    device->ReportDriverError(-70012);
    const ErrorShown shown = LastErrorDialog();
    EXPECT_EQ(shown.text, "Error -70012: The board is gone.");
    EXPECT_EQ(shown.dialogs, 1u);
    EXPECT_EQ(standin::BeepLog(), std::vector<UINT>{MB_ICONEXCLAMATION});
    // The first call passes no buffer and just asks for the length; the second fills a buffer of
    // that length plus one.
    EXPECT_EQ(driver::CallCount("quel_get_error_description"), 2u) << "the size, then the text";
    EXPECT_NE(
        standin::ScriptedResponder::PromptsOf(standin::PromptKind::Dialog)[0].text.find("The board is gone."),
        std::string::npos);

    responder.DialogAnswer(IDOK);
    // ReportDriverError passes 0 for command and resource, and the text above names neither. With
    // 0x12 and 0x3 the description ends in both numbers.
    device->ReportModalError(-70205, 0x12, 0x3);
    EXPECT_EQ(LastErrorDialog().text,
              "Error -70205: The connection to the controller was lost. (command 0x0012, resource 0x03)");
}

TEST_F(DeviceOperationsTest, ADriverErrorWithoutADescriptionStillOpensTheDialog) {
    struct Case {
        const char* name;
        ULONG boardType;
        int failingCall; // of quel_get_error_description, 0 for none
        size_t descriptionCalls;
    };
    // The three ways to an empty text differ in their driver calls. Type 99 is not a controller
    // board, so the driver is not asked. A failed size query stops after one call and leaves a
    // small zeroed buffer. A failed text query comes second, and its buffer is cleared.
    const Case cases[] = {
        {"software controller: no description", 99, 0, 0},
        {"the size cannot be had", 31, 1, 1},
        {"the text cannot be had", 31, 2, 2},
    };
    for (const Case& c : cases) {
        // Dialog calls and beeps would otherwise carry over from the case before and be counted
        // again.
        standin::config::ClearDialogCalls();
        standin::ClearBeepLog();
        CMotionDevice* device = Controller(c.boardType);
        // Calls made while the device was created are dropped, so the count compared below belongs
        // to the report alone.
        driver::ClearCalls();
        if (c.failingCall)
            driver::InjectFault(
                {.function = "quel_get_error_description", .call = c.failingCall, .status = -70001});
        responder.DialogAnswer(IDOK);
        device->ReportDriverError(-70012);
        EXPECT_EQ(LastErrorDialog().text, "") << c.name;
        EXPECT_EQ(standin::BeepLog().size(), 1u) << c.name;
        EXPECT_EQ(driver::CallCount("quel_get_error_description"), c.descriptionCalls) << c.name;
    }
}

TEST_F(DeviceOperationsTest, QuestionsAndInformationComeFromTheStringTable) {
    // Answers are used in the order they are queued: IDNO goes to the question and IDOK to the
    // information message.
    responder.MessageBoxAnswer(IDNO).MessageBoxAnswer(IDOK);
    EXPECT_EQ(AskQuestion(kCaptionQuestion, kCaptionMessage, MB_YESNOCANCEL | MB_ICONQUESTION), IDNO);
    ShowInfoMessage(kCaptionError, kCaptionMessage);
    const std::vector<standin::Prompt> shown = standin::Prompts();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].text, "Axivane Configuration Question");
    EXPECT_EQ(shown[0].caption, "Axivane Configuration Message");
    EXPECT_EQ(shown[0].style, static_cast<UINT>(MB_YESNOCANCEL | MB_ICONQUESTION));
    EXPECT_EQ(shown[0].owner, nullptr);
    // MB_OK is 0, so the information icon is the whole style of a message with a single OK button.
    EXPECT_EQ(shown[1].style, static_cast<UINT>(MB_ICONINFORMATION));
}

TEST_F(DeviceOperationsTest, TheRemoteBindingIsKeptWithoutAReference) {
    CMotionDevice* device = Controller(31);
    testing_support::RecordingHost binding;
    EXPECT_EQ(device->SetRemoteBinding(&binding), S_OK);
    EXPECT_EQ(device->RemoteBinding(), &binding);
    // The count stays at 1 because SetRemoteBinding stores the bare pointer without AddRef.
    // Whoever sets a binding must therefore keep it alive for as long as the device may use it.
    EXPECT_EQ(binding.references, 1);
}

} // namespace
