/*
 * Runs the axis item's notifications, menus and commands against a simulated driver, store and
 * host, and ends with the trajectory settings that forward their requests through the axis.
 * SetUpController stores two axes, creates an item for each and lets the settings set hand the
 * board down; the tests then send notifications or run commands and read the recorded driver
 * calls, host calls and prompts. Those records accumulate, so a test clears them or remembers a
 * count where it wants the effect of one step alone. Injected faults and scripted answers have to
 * be in place before the command that meets them.
 */
#include "tree/axis_item.h"
#include "tree/settings_commands.h"
#include "tree/testing/settings_fixture.h"
#include "tree/trajectory_settings.h"

#include <obview.h>
#include <Quellant32.h>
#include <standin/resources.h>

namespace {

using namespace tree_fixture;
using Lines = std::vector<std::string>;

// The message that makes pages save: the last test expects wParam 0 from Save and 1 from Save to
// All Axes.
constexpr UINT kApply = WM_USER + 1;
constexpr GUID kRemoveAxis = GuidFromText("{00F3780D-36E0-4694-9AC0-3F2D13D91119}");
constexpr GUID kReconnectAxis = GuidFromText("{EC105930-E355-4B35-B99A-B9BFBEFA4724}");
constexpr GUID kBindAxis = GuidFromText("{0B4C9152-5C33-42C9-8855-E7D8BF55DD67}");
const char* const kReducedMenu[] = {"Reconnect Axis", "Remove Axis"};

// A software controller on board 3 with the drive of axis 1 present and that of axis 3 missing, its
// settings set holding the two axes, each with its trajectory settings.
class AxisTest : public SettingsFixture {
protected:
    // With the default register value 0x20 the controller counts as being in its power-up reset
    // state, so a missing axis is reconnected silently and the commands ask nothing; tests that
    // want the reset question pass 0.
    void SetUpController(USHORT statusRegister = 0x20, const GUID& axisClass = kFamily1000Axis,
                         int board = 3) {
        device = Controller(
            {.id = board,
             .type = 99,
             .statusRegister = statusRegister,
             .drives = {{.type = 2001, .id = 1001, .axis = 1, .name = "X axis"},
                        {.type = 2001, .id = 1004, .axis = 3, .name = "Z axis", .present = false}}});
        ASSERT_NE(device, nullptr);
        nodes = FillSettingsSet(axisClass, {}, {{kTrajectoryClass, 0x58C000AA}}, 2);
        // The items read their axis number from the store while they are initialized, so the
        // numbers must be committed before NewItem runs. Node 0 becomes axis 1 and node 1 becomes
        // axis 3, matching drives[0] and drives[1] of the simulated board.
        store::Builder builder;
        builder.Set(nodes[0].node, StoreAttribute::AxisNumber, "1")
            .Set(nodes[1].node, StoreAttribute::AxisNumber, "3");
        ASSERT_EQ(builder.Commit(), S_OK);
        settingsSet = SettingsSetOf(device);
        present = NewItem<CPluggableDevice>(RecordOf(nodes[0].node));
        missing = NewItem<CPluggableDevice>(RecordOf(nodes[1].node));
        ASSERT_TRUE(present && missing);
        // The records are cleared before the enumeration below, not after it. Enumerating the
        // children hands the board down to the items, and the silent reconnect this causes for the
        // missing axis stays in the counts the tests see.
        driver::ClearCalls();
        host.calls.clear();
        IEnumBVIM* children = nullptr;
        settingsSet->EnumChildren(&children);
        if (children)
            children->Release();
    }
    // Returns the resource ids of both image kinds; an id stays 0 when the item gives no icon or
    // the icon cannot be described.
    static std::pair<UINT, UINT> Icons(CPluggableDevice* axis) {
        UINT ids[2] = {};
        for (ULONG kind = 0; kind < 2; ++kind) {
            HICON icon = nullptr;
            standin::IconDescription description;
            if (axis->GetImage(kind, &icon) == S_OK && standin::DescribeIcon(icon, description))
                ids[kind] = description.id;
        }
        return {ids[0], ids[1]};
    }
    static size_t Calls(const std::string& function) { return driver::CallCount(function); }
    // Compares whole entries, so the text has to include any ampersand the menu carries, as in
    // "Re&name".
    static bool Offers(const Lines& menu, const std::string& text) {
        return std::find(menu.begin(), menu.end(), text) != menu.end();
    }

    CMotionDevice* device = nullptr;
    std::vector<StoredNode> nodes;
    CLogicalDevice* settingsSet = nullptr;
    CPluggableDevice* present = nullptr;
    CPluggableDevice* missing = nullptr;
};

TEST_F(AxisTest, AnAxisIsNumberedByItsObjectAndGetsItsBoardFromTheSettingsSet) {
    SetUpController();
    EXPECT_EQ(present->SubId(), 1u);
    EXPECT_EQ(present->SettingsNumber(), 1u);
    // Axis 3 is the second node of the set, so the 3 can only come from the stored axis number and
    // not from the position.
    EXPECT_EQ(missing->SubId(), 3u);
    EXPECT_EQ(present->BoardId(), 3u);
    EXPECT_EQ(present->BoardType(), 99u);
    EXPECT_TRUE(present->IsAxisClass());
}

TEST_F(AxisTest, TheAxisStatusDecidesTheIconsAndTheMenusShape) {
    SetUpController();
    struct Case {
        LONG status;
        std::pair<UINT, UINT> icons;
        bool reduced;
    };
    // Only QUEL_E_AXIS_MISSING gives the reduced menu. Another error changes the icons but keeps
    // the full menu, and an axis that is merely not initialized looks like a healthy one.
    const Case cases[] = {
        {0, {116, 122}, false},
        {QUEL_W_AXIS_NOT_INITIALIZED, {116, 122}, false},
        {QUEL_E_AXIS_MISSING, {107, 108}, true},
        {QUEL_E_BOARD_LOST, {107, 108}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        // The faults are persistent, so the previous case's status would otherwise still be
        // answered in this one. Status 0 injects nothing and lets the simulated driver answer for
        // the drive that is present.
        driver::ClearFaults();
        if (c.status != 0)
            driver::InjectFault(
                {.function = "quel_read_axis_status_rtn", .status = c.status, .persistent = true});
        // Cleared right before the notification, so that exactly one redraw and one page refresh
        // are counted for it.
        host.calls.clear();
        present->OnNotify(0, 0);
        EXPECT_EQ(Icons(present), c.icons);
        ASSERT_EQ(host.CallsAt(33).size(), 1u);
        EXPECT_EQ(host.CallsAt(33)[0].code, 4u) << "the host redraws the node";
        EXPECT_EQ(host.CallsAt(19).size(), 1u) << "the pages refresh";
        const Lines menu = PopupMenu(present);
        EXPECT_EQ(menu == Lines(std::begin(kReducedMenu), std::end(kReducedMenu)), c.reduced);
        EXPECT_EQ(Offers(menu, "Remove Axis"), true);
    }
}

TEST_F(AxisTest, ADriveDeviceKeepsItsIconsHasAnIOMappingPageAndNoAxisCommands) {
    // The same two stored nodes are used, but with the drive device class. The item of axis 3
    // would be missing as an axis; here it keeps the ordinary icons and gets an empty menu instead
    // of the reduced one.
    SetUpController(0x20, kDriveDeviceClass);
    EXPECT_FALSE(missing->IsAxisClass());
    missing->OnNotify(0, 0);
    EXPECT_EQ(Icons(missing), std::make_pair(116u, 122u));
    EXPECT_TRUE(PopupMenu(missing).empty()) << "the driver knows no axis of its number";
    const Lines menu = PopupMenu(present);
    EXPECT_FALSE(Offers(menu, "Remove Axis"));
    EXPECT_EQ(menu.back(), "Re&name");
    RequestedPages().clear();
    IUnknown** views = nullptr;
    ULONG count = 0;
    ASSERT_EQ(present->GetViews(OBVIEW_PROPERTYPAGE, &views, &count), S_OK);
    // The caller owns both the references and the array, so the views are released before the
    // array that holds their pointers is freed.
    for (ULONG i = 0; i < count; ++i)
        views[i]->Release();
    CoTaskMemFree(views);
    EXPECT_EQ(RequestedPages(),
              (std::vector<PageClass>{PageClass::CGeneralDisplay, PageClass::CIOMappingDisplay}));
    EXPECT_EQ(Calls("quel_add_lumora_device"), 0u) << "no reconnect of a drive device";
}

TEST_F(AxisTest, AMissingAxisIsReconnectedSilentlyOnlyInTheResetState) {
    // The counts below are cumulative. The drive of axis 3 stays absent, so the axis remains
    // missing after each attempt and the next refresh tries again: 1 after setup, 2 after the
    // first refresh, then no more.
    SetUpController(0x20);
    EXPECT_EQ(Calls("quel_add_lumora_device"), 1u) << "when the settings set handed down the board";
    missing->OnNotify(5, 0);
    EXPECT_EQ(Calls("quel_add_lumora_device"), 2u) << "on the host's refresh";
    present->OnNotify(5, 0);
    EXPECT_EQ(Calls("quel_add_lumora_device"), 2u) << "an axis the driver knows";
    // Changes the register of the live board without recreating the item, which shows that the
    // reset state is read again at the refresh and not remembered from setup.
    driver::ChangeBoard(3, [](driver::Board& board) { board.statusRegister = 0; });
    missing->OnNotify(5, 0);
    EXPECT_EQ(Calls("quel_add_lumora_device"), 2u) << "not in the reset state";
    EXPECT_TRUE(standin::Prompts().empty()) << "nothing is asked or shown";
}

TEST_F(AxisTest, TheReconnectRecordCarriesTheAxisDriveAndName) {
    SetUpController();
    // The drive has to be present for the driver to accept the add; setup leaves it absent.
    driver::ChangeBoard(3, [](driver::Board& board) { board.drives[1].present = true; });
    driver::ClearCalls();
    EXPECT_EQ(missing->ReconnectAxis(), QUEL_SUCCESS) << "axis 3, type 2001, id 1004";
    EXPECT_EQ(driver::FindBoard(3)->drives[1].name, "Z axis");
    // Now the attribute read fails while the drive is still present, so the different answer comes
    // from the missing device type alone.
    axvinit::InjectFault({.function = "AXVInit_GetBoardAttribute", .status = -30002, .persistent = true});
    EXPECT_EQ(missing->ReconnectAxis(), QUEL_E_NO_DEVICE) << "no device type read";
    EXPECT_TRUE(axvinit::UnbracketedCalls().empty());
}

TEST_F(AxisTest, RemovingAnAxisAsksUnlessTheControllerIsInItsResetState) {
    // Register 0 is outside the reset state, so the question comes first. The No leaves the axis
    // in place, which lets the same item be removed by the Yes that follows.
    SetUpController(0);
    responder.MessageBoxAnswer(IDNO);
    EXPECT_EQ(present->Exec({kRemoveAxis, 0}), S_OK);
    EXPECT_EQ(Calls("quel_remove_lumora_device"), 0u) << "answered No";
    responder.MessageBoxAnswer(IDYES);
    present->Exec({kRemoveAxis, 0});
    EXPECT_EQ(Calls("quel_remove_lumora_device"), 1u);
    EXPECT_EQ(driver::FindBoard(3)->drives[0].axis, 0) << "the drive is unbound";
    EXPECT_EQ(axvinit::AppliedBoards(), std::vector<ULONG>{3});
    const auto notified = host.CallsAt(33);
    // Code 1494 is picked out because position 33 also receives other notifications, such as the
    // redraw with code 4. The assertion stops the test unless there is one such call, since the
    // next check dereferences what find_if returns.
    ASSERT_EQ(
        std::count_if(notified.begin(), notified.end(), [](const auto& call) { return call.code == 1494; }),
        1);
    EXPECT_EQ(
        std::find_if(notified.begin(), notified.end(), [](const auto& call) { return call.code == 1494; })
            ->objectId,
        ItemType::LocalDevicesOwner);
    // Counted over both attempts, so the refused one did not reset the controller either.
    EXPECT_EQ(Calls("quel_reset_Q624"), 1u);
}

// Each driver call of the axis commands failing in turn: only the removal's and the reconnect's own
// failures are reported; the status reads and resets that fail change nothing else.
TEST_F(AxisTest, TheAxisCommandsWithTheDriverFailingAtEachCall) {
    struct Case {
        const char* function;
        GUID command;
        bool asked;        // the reset question (the status register read as 0)
        const char* shown; // the message shown, if any
        size_t removals;   // successful removals
    };
    // A register that cannot be read counts as not in the reset state, so the question appears
    // although the board holds 0x20. The removal then goes through, while the reconnect in the
    // fourth case still ends in its error because the drive of axis 3 is absent.
    const Case cases[] = {
        {"quel_read_csr_rtn", kRemoveAxis, true, nullptr, 1},
        {"quel_remove_lumora_device", kRemoveAxis, false, "There was an error while removing the axis.", 0},
        {"quel_reset_Q624", kRemoveAxis, false, nullptr, 1},
        {"quel_read_csr_rtn", kReconnectAxis, true, "There was an error while reconnecting the axis.", 0},
        {"quel_add_lumora_device", kReconnectAxis, false, "There was an error while reconnecting the axis.",
         0},
    };
    int board = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.function);
        // Setup has to run without the previous case's fault, and the new fault is injected only
        // after it. Each pass takes its own board number, from 10 to 14.
        driver::ClearFaults();
        SetUpController(0x20, kFamily1000Axis, board++);
        driver::ClearCalls();
        axvinit::Reset();
        driver::InjectFault({.function = c.function, .status = QUEL_E_BOARD_LOST, .persistent = true});
        // Answers are scripted in the order the boxes appear: the reset question first, then the
        // error message.
        if (c.asked)
            responder.MessageBoxAnswer(IDYES);
        if (c.shown)
            responder.MessageBoxAnswer(IDOK);
        CPluggableDevice* axis = c.command == kRemoveAxis ? present : missing;
        const size_t shownBefore = standin::Prompts().size();
        axis->Exec({c.command, 0});
        const std::vector<standin::Prompt> prompts = standin::Prompts();
        const std::string last = prompts.size() > shownBefore ? prompts.back().text : "";
        // The text "\x01" occurs in no message, so a case that expects none makes both sides
        // false. That also holds for the first case, where the last prompt is the reset question.
        EXPECT_EQ(last.find(c.shown ? c.shown : "\x01") != std::string::npos, c.shown != nullptr) << last;
        if (c.command == kRemoveAxis) {
            EXPECT_EQ(axvinit::AppliedBoards().size(), c.removals) << "applied only after a removal";
        }
    }
}

TEST_F(AxisTest, TheManualReconnectResetsTheControllerWhenTheUserAgrees) {
    SetUpController(0);
    responder.MessageBoxAnswer(IDNO);
    missing->Exec({kReconnectAxis, 0});
    EXPECT_EQ(Calls("quel_add_lumora_device"), 0u);
    EXPECT_EQ(Calls("quel_reset_Q624"), 0u);
    // The drive is made present only after the refused attempt, so that the second one can
    // succeed.
    driver::ChangeBoard(3, [](driver::Board& board) { board.drives[1].present = true; });
    responder.MessageBoxAnswer(IDYES);
    host.calls.clear();
    missing->Exec({kReconnectAxis, 0});
    EXPECT_EQ(Calls("quel_reset_Q624"), 1u);
    EXPECT_EQ(Calls("quel_add_lumora_device"), 1u);
    EXPECT_EQ(host.CallsAt(33).size(), 1u) << "the state is shown again";
}

TEST_F(AxisTest, BindAndReconnectHaveNoStatusEntryAndTheAxisNoSaveToAllAxes) {
    SetUpController();
    for (const GUID& command : {kBindAxis, kReconnectAxis}) {
        OBCOMMANDSTATUS status{};
        status.key = {command, 0};
        EXPECT_EQ(present->QueryStatus(&status), S_FALSE);
    }
    EXPECT_FALSE(Offers(PopupMenu(present), "Save to All Axes"));
    EXPECT_EQ(Toolbar(present), (Lines{"Initialize", "Change Settings", "----", "Save", "----", "Refresh",
                                       "----", "Defaults", "----"}));
    // Remove Axis closes the menu of an axis, where that of a drive device ends with its rename
    // entry.
    EXPECT_EQ(PopupMenu(present).back(), "Remove Axis");
}

TEST_F(AxisTest, BindAxisRunsTheWizardThenAppliesTheBoardAndShowsTheStateWhateverItsOutcome) {
    SetUpController();
    int pages = 0;
    // Counts each page the wizard shows and cancels it, so a count of 1 means the wizard ended on
    // its first page.
    responder.WizardAction([&](const standin::Prompt&) {
        ++pages;
        return IDCANCEL;
    });
    host.calls.clear();
    // Setup has already caused one silent reconnect, so the count is compared with its value
    // before the command and not with 0.
    const size_t added = Calls("quel_add_lumora_device");
    EXPECT_EQ(missing->Exec({kBindAxis, 0}), S_OK);
    EXPECT_EQ(pages, 1) << "the wizard's first page, cancelled";
    EXPECT_EQ(Calls("quel_add_lumora_device"), added);
    EXPECT_EQ(axvinit::AppliedBoards(), std::vector<ULONG>{3});
    EXPECT_EQ(host.CallsAt(33).size(), 1u) << "the state is shown again";
}

TEST_F(AxisTest, TheTrajectorySettingsSaveByIdToAllAxesByRecordAndForwardThroughTheAxis) {
    SetUpController();
    // Lists the chain a forwarded request climbs: trajectory settings, their axis, the settings
    // set, the device.
    host.listedItems = {nodes[0].settings[0], nodes[0].node, settingsSet->Record().guidObject, deviceId};
    auto* trajectory = NewItem<CTrajectorySettings>(RecordOf(nodes[0].settings[0]));
    ASSERT_NE(trajectory, nullptr);
    EXPECT_EQ(trajectory->SubId(), 1u) << "the axis's number";
    EXPECT_EQ(trajectory->GetSettingsCategory(), 131u);
    const auto commands = CTrajectorySettings::Commands();
    // Looks the command up by its role and clears the host's calls first, so each check sees only
    // what that one command sent.
    const auto run = [&](SettingsCommand role) {
        host.calls.clear();
        trajectory->Exec({FindCommand(commands, static_cast<int>(role))->id, 0});
    };
    run(SettingsCommand::Save);
    EXPECT_EQ(Messages(19), (std::vector<std::pair<UINT, WPARAM>>{{kApply, 0}}));
    run(SettingsCommand::SaveToAllAxes);
    EXPECT_EQ(Messages(37), (std::vector<std::pair<UINT, WPARAM>>{{kApply, 1}}));
    responder.SaveFileCancelled(); // the device's export dialog
    run(SettingsCommand::ExportSettings);
    std::vector<GUID> savedById;
    // Position 19 can carry other messages too, so only the saves are collected, in the order they
    // were sent.
    for (const testing_support::HostCall& call : host.CallsAt(19))
        if (call.message == kApply)
            savedById.push_back(call.objectId);
    EXPECT_EQ(savedById, (std::vector<GUID>{nodes[0].settings[0], nodes[0].node}))
        << "its pages, then the axis's";
    EXPECT_EQ(Messages(37).size(), 1u) << "then the settings set's";
    EXPECT_EQ(host.CallsAt(21).size(), 1u);
    EXPECT_EQ(responder.PromptsOf(standin::PromptKind::SaveFile).size(), 1u) << "the device's export";
    run(SettingsCommand::InitializeDevice);
    EXPECT_TRUE(Messages(19).empty()) << "nothing modified";
    EXPECT_EQ(host.CallsAt(21).size(), 1u) << "the request still reaches the settings set";
    EXPECT_EQ(ControllerInitializations(3), 1u) << "and the device, which initializes its controller";
}

} // namespace
