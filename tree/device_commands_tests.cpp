/*
 * Drives motion devices through Exec, QueryStatus and GetCommandState, as a host would, and checks
 * which operation each row of the command table starts and which state it answers. The state
 * queries begin with a value that no handler writes, so an untouched state can be told from an
 * enabled or a disabled one. Which operation ran is read from the recorded prompts, dialogs and
 * driver calls. Prompts accumulate during a test, so their number is noted before a run, while the
 * dialog and driver records are cleared.
 */
#include "tree/device_commands.h"

#include "tree/testing/device_fixture.h"

#include <AXVInit.h>
#include <Quellant32.h>

#include <memory>

namespace {

using namespace tree_fixture;

constexpr DWORD kHostsState = 7; // a state no handler writes

// The user declines whatever a command asks, so that each command ends at its first question.
class DecliningAnswers : public standin::AnswerSource {
public:
    std::optional<standin::Answer> AnswerTo(const standin::Prompt& prompt) override {
        // The low four bits of a message box style hold its button set, the rest icon and default
        // button: MB_YESNO with MB_ICONQUESTION is 0x24, which masks to 4, MB_YESNO.
        const UINT buttons = prompt.style & 0xF;
        if (prompt.kind == standin::PromptKind::MessageBox && buttons == MB_YESNO)
            return standin::Answer{IDNO, {}};
        // A box with only an OK button cannot be cancelled, so it gets IDOK; a box with Yes, No
        // and Cancel, and a prompt of another kind, gets IDCANCEL.
        return standin::Answer{
            prompt.kind == standin::PromptKind::MessageBox && buttons == MB_OK ? IDOK : IDCANCEL, {}};
    }
};

class DeviceCommandsTest : public DeviceFixture {
protected:
    // The status the device answers for the command, from the state the host proposes; the dispatch's
    // answer in `answer`.
    static DWORD State(CMotionDevice* device, DeviceCommand command, HRESULT* answer = nullptr) {
        OBCOMMANDSTATUS status{};
        status.key = {DeviceCommandRow(command).id, 0};
        status.dwFlags = kHostsState;
        // The result is kept apart from the state: S_OK says that the row has a status entry,
        // S_FALSE that it has none, and in both cases the state may be unchanged.
        const HRESULT hr = device->QueryStatus(&status);
        if (answer)
            *answer = hr;
        return status.dwFlags;
    }
    // The word selects a sub-command; 0 stands for the plain command.
    static HRESULT Run(CMotionDevice* device, DeviceCommand command, ULONG word = 0) {
        return device->Exec({DeviceCommandRow(command).id, word});
    }
    // What a command run showed first, after the first `shownBefore` prompts: a message box's first
    // line, another prompt's title; else the configuration-dialog library's first dialog; else whether
    // it stopped or reset the controller. Empty when it did none of these.
    static std::string FirstMark(size_t shownBefore) {
        // Prompts are looked at before dialogs because a command can leave both: saving the
        // defaults asks its question and then creates the progress display even when the answer is
        // Cancel. The question is the mark wanted.
        const std::vector<standin::Prompt> shown = standin::Prompts();
        if (shown.size() > shownBefore) {
            const standin::Prompt& prompt = shown[shownBefore];
            return prompt.kind == standin::PromptKind::MessageBox
                       ? prompt.text.substr(0, prompt.text.find('\n'))
                       : prompt.caption;
        }
        const std::vector<standin::config::DialogCall> dialogs = standin::config::DialogCalls();
        if (!dialogs.empty())
            return dialogs.front().dialog;
        // Driver calls come last, for the commands that show nothing on success: disabling stops
        // the controller and enabling resets it.
        for (const char* function : {"lumora_stop_controller", "quel_reset_Q624"})
            if (driver::CallCount(function) > 0)
                return function;
        return {};
    }
};

TEST_F(DeviceCommandsTest, EveryCommandOfTheTableIsFoundAndOnlyCopySettingsTakesSubCommands) {
    CMotionDevice* device = Controller({.id = 2, .type = 31});
    ASSERT_NE(device, nullptr);
    standin::SetAnswerSource(std::make_shared<DecliningAnswers>());
    // By row: what the row's own operation shows first on this controller.
    const std::string marks[] = {
        "", // Map to local machine: the controller is no remote one
        "Delete Device Board 2?",
        "Change Current Settings",
        "Import Settings from ...",
        "Export Settings to ...",
        "InitializeProgress",
        "This will save the current values on the controller as the defaults used when the controller is "
        "reset.",
        "This will overwrite the defaults on the controller with the defaults set in the factory.  Would you "
        "like to continue?",
        "The LU device needs to be in the power-up reset state to add axes.  Would you like to reset the "
        "controller now?",
        "", // Copy settings from: no list of names yet
        "Unmap Remote Device Board 2?",
        "Change Board ID",
        "lumora_stop_controller",
        "quel_reset_Q624",
    };
    // The loop below indexes the marks by row, so a row added to the table without a mark must
    // stop the test here.
    ASSERT_EQ(DeviceCommands().size(), std::size(marks));
    for (size_t i = 0; i < DeviceCommands().size(); ++i) {
        const auto command = static_cast<DeviceCommand>(i);
        SCOPED_TRACE(i);
        const size_t shownBefore = standin::Prompts().size();
        // Dialogs and driver calls of the row before would otherwise be taken for this row's mark.
        standin::config::ClearDialogCalls();
        driver::ClearCalls();
        // Exec answers S_OK although the user declines, since the handlers return nothing and a
        // refusal is no failure of the dispatch.
        EXPECT_EQ(Run(device, command), S_OK);
        EXPECT_EQ(FirstMark(shownBefore), marks[i]) << "the row runs its own operation";
        // A row without a last index rejects word 1 with S_FALSE. CopySettingsFrom takes it and
        // simply returns, as no names were collected.
        EXPECT_EQ(Run(device, command, 1), command == DeviceCommand::CopySettingsFrom ? S_OK : S_FALSE);
        DWORD state = 0;
        // This answer does not follow the state handlers: RemoveDevice is reported as enabled
        // here, although QueryStatus disables it for a local board that answers.
        EXPECT_EQ(device->GetCommandState({DeviceCommandRow(command).id, 0}, &state), S_OK);
        EXPECT_EQ(state, static_cast<DWORD>(OBCS_ENABLED));
    }
    // The limit is inclusive, so 100 and 101 are the two values on either side of it.
    EXPECT_EQ(Run(device, DeviceCommand::CopySettingsFrom, 100), S_OK);
    EXPECT_EQ(Run(device, DeviceCommand::CopySettingsFrom, 101), S_FALSE);
}

TEST_F(DeviceCommandsTest, CommandsWithoutAStatusEntryLeaveTheStateToTheHost) {
    CMotionDevice* device = Controller({.id = 2, .type = 31});
    ASSERT_NE(device, nullptr);
    for (DeviceCommand command : {DeviceCommand::RestoreFactoryDefaults, DeviceCommand::CopySettingsFrom,
                                  DeviceCommand::UnmapRemoteDevice, DeviceCommand::DisableController,
                                  DeviceCommand::EnableController}) {
        // The result starts as the opposite of what is expected, here and in the second loop, so a
        // query that set nothing would fail the test.
        HRESULT answer = S_OK;
        EXPECT_EQ(State(device, command, &answer), kHostsState);
        EXPECT_EQ(answer, S_FALSE);
    }
    for (DeviceCommand command : {DeviceCommand::SaveDefaults, DeviceCommand::ChangeBoardId}) {
        HRESULT answer = S_FALSE;
        EXPECT_EQ(State(device, command, &answer), kHostsState) << "its status entry changes nothing";
        EXPECT_EQ(answer, S_OK);
    }
}

TEST_F(DeviceCommandsTest, TheSettingsCommandsNeedTheBoardInformationLevelAndInitializeAlsoAxes) {
    struct Case {
        ULONG level;
        size_t axes;
        DWORD settings;
        DWORD initialize;
    };
    // The first case has axes but lies one below the level, the second reaches the level without
    // axes, and the third meets both conditions at their lowest values.
    const Case cases[] = {
        {4, 2, OBCS_DISABLED, OBCS_DISABLED},
        {5, 0, OBCS_ENABLED, OBCS_DISABLED},
        {5, 1, OBCS_ENABLED, OBCS_ENABLED},
    };
    int board = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(board);
        std::vector<driver::Axis> axes;
        for (size_t i = 1; i <= c.axes; ++i)
            axes.push_back({.number = static_cast<int>(i)});
        // Each case takes a new board number, so no case finds the controller of another; the
        // trace above shows the number before it is incremented.
        CMotionDevice* device = Controller({.id = board++, .type = 31, .level = c.level, .axes = axes});
        ASSERT_NE(device, nullptr);
        for (DeviceCommand command : {DeviceCommand::ChangeCurrentSettings, DeviceCommand::ImportSettings,
                                      DeviceCommand::ExportSettings})
            EXPECT_EQ(State(device, command), c.settings);
        EXPECT_EQ(State(device, DeviceCommand::InitializeDevice), c.initialize);
    }
}

TEST_F(DeviceCommandsTest, ALocalDeviceCanBeRemovedWhenItsBoardIsVirtualOrMissing) {
    CMotionDevice* present = Controller({.id = 1, .type = 31});
    CMotionDevice* virtualBoard = Controller({.id = 2, .type = 28, .isVirtual = true});
    CMotionDevice* missing = Controller({.id = 3, .type = 31, .statusRead = QUEL_E_BOARD_NOT_ANSWERING});
    // A lost connection is a failed read too, but not the one code that the handler takes for a
    // missing board.
    CMotionDevice* lost = Controller({.id = 4, .type = 31, .statusRead = QUEL_E_BOARD_LOST});
    ASSERT_TRUE(present && virtualBoard && missing && lost);
    EXPECT_EQ(State(present, DeviceCommand::RemoveDevice), static_cast<DWORD>(OBCS_DISABLED));
    EXPECT_EQ(State(virtualBoard, DeviceCommand::RemoveDevice), static_cast<DWORD>(OBCS_ENABLED));
    EXPECT_EQ(State(missing, DeviceCommand::RemoveDevice), static_cast<DWORD>(OBCS_ENABLED));
    EXPECT_EQ(State(lost, DeviceCommand::RemoveDevice), static_cast<DWORD>(OBCS_DISABLED));
    // The handler returns before writing anything when the device is neither remote nor mapped.
    EXPECT_EQ(State(present, DeviceCommand::MapToLocalMachine), kHostsState) << "a local controller";
}

TEST_F(DeviceCommandsTest, ARemoteDeviceCanBeRemovedAndMappedOnlyWhileNotMapped) {
    CMotionDevice* busy = Remote(1);
    ASSERT_NE(busy, nullptr);
    EXPECT_EQ(State(busy, DeviceCommand::RemoveDevice), static_cast<DWORD>(OBCS_DISABLED));
    // The two remote devices differ only in this argument; the one made with 0 may be removed, in
    // line with the handler's test for a remote state of 0.
    CMotionDevice* idle = Remote(0);
    ASSERT_NE(idle, nullptr);
    EXPECT_EQ(State(idle, DeviceCommand::RemoveDevice), static_cast<DWORD>(OBCS_ENABLED));
    EXPECT_EQ(State(idle, DeviceCommand::MapToLocalMachine), kHostsState);

    const char* controllerId = "{6D1A0F55-0000-4000-8000-0000000000C1}";
    // A mapping is found by board number and controller id together, so the remote object first
    // gets an id, and the local bindable controller then refers to that same id and to remote
    // board 2. Its own number, 4, is a different one.
    store::Builder remote(kRemoteSystem);
    remote.Set(deviceId, StoreAttribute::ControllerId, controllerId);
    ASSERT_EQ(remote.Commit(), S_OK);
    AddController({{StoreAttribute::BindableBoardId, "4"},
                   {StoreAttribute::RemoteBoardId, "2"},
                   {StoreAttribute::RemoteControllerId, controllerId},
                   {StoreAttribute::RemoteMachineName, "LAB-PC"}},
                  StoreClass::BindableController);
    // The same device object is asked again without a refresh: the handlers look the mapping up at
    // each query, so the new local object takes effect at once.
    EXPECT_EQ(State(idle, DeviceCommand::RemoveDevice), static_cast<DWORD>(OBCS_DISABLED)) << "mapped now";
    EXPECT_EQ(State(idle, DeviceCommand::MapToLocalMachine), static_cast<DWORD>(OBCS_DISABLED));
}

TEST_F(DeviceCommandsTest, AddAxisNeedsASoftwareControllerWithRoomForAnotherAxis) {
    // Each of the three devices isolates one condition: the first is a software controller with
    // room, the second has its only place taken, with limit 1 and one axis, and the third has room
    // for three more axes but is no software controller.
    CMotionDevice* room = Controller({.id = 1, .type = 99, .drives = {{.type = 2001, .id = 1, .axis = 1}}});
    CMotionDevice* full =
        Controller({.id = 2, .type = 99, .drives = {{.type = 2001, .id = 1, .axis = 1}}, .axisLimit = 1});
    CMotionDevice* board = Controller({.id = 3, .type = 31, .axes = {{.number = 1}}, .axisLimit = 4});
    ASSERT_TRUE(room && full && board);
    EXPECT_EQ(State(room, DeviceCommand::AddAxis), static_cast<DWORD>(OBCS_ENABLED));
    EXPECT_EQ(State(full, DeviceCommand::AddAxis), static_cast<DWORD>(OBCS_DISABLED));
    EXPECT_EQ(State(board, DeviceCommand::AddAxis), static_cast<DWORD>(OBCS_DISABLED));
    // The handler reads type, limit and axis count, in that order. Failing call 1, 2 or 3 hits one
    // of them each time, and each failure has to disable the command on its own.
    for (int call = 1; call <= 3; ++call) {
        axvinit::InjectFault(
            {.function = "IAXVInitServices::GetAttribute", .board = 1, .call = call, .status = -30002});
        EXPECT_EQ(State(room, DeviceCommand::AddAxis), static_cast<DWORD>(OBCS_DISABLED)) << call;
        // The fault is removed before the next round, so that only the read chosen for that round
        // fails.
        axvinit::ClearFaults();
    }
}

} // namespace
