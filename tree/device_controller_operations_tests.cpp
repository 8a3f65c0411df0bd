/*
 * Calls the controller commands directly on devices built by the fixture and checks what they
 * show, what they ask of the driver and the initialization library, and what they leave in the
 * store. A case builds its controller, scripts the user's answers, injects a fault if it needs
 * one, clears the call records and only then runs the command, so that the setup is not counted.
 * The broader tests repeat a command while a different driver or store call fails each time, and
 * check that the user is told or that nothing was changed.
 */
#include "tree/testing/operations_fixture.h"

#include <Quellant32.h>

namespace {

using namespace tree_fixture;

// Only the start of the message is compared with this text, as more text may follow it.
constexpr char kFirmwareQuestion[] = "Please update the firmware using the Firmware View.";
// What the error dialog shows for status -70205, the failure injected into the driver throughout
// these tests.
constexpr char kBoardLost[] = "Error -70205: The connection to the controller was lost.";
constexpr char kDisablingNotSaved[] =
    "Disabling the controller could not be saved: it will be enabled again the next time Ombrio starts.";
constexpr char kEnablingNotSaved[] =
    "Enabling the controller could not be saved: it will be disabled again the next time Ombrio starts.";
constexpr char kCopyFailed[] = "Copy Failed !! An unexpected error occurred while Copying Settings.";
// The settings set's own value, which the library's copy carries over: its axis count.
constexpr ULONG kSettingsAxes = 0x58C000A3;

class ControllerOperationsTest : public OperationsFixture {
protected:
    // The recorded operations of the progress display in the order of the calls: one for Create,
    // one for SetRange, then one for each step. A run with n polls therefore gives n + 2 entries.
    static std::vector<std::string> Progress() { return DialogOperations("CProgressDialog"); }
};

TEST_F(ControllerOperationsTest, InitializingAsksAboutOutdatedFirmwareOnlyOfABoardWithFirmware) {
    struct Case {
        const char* name;
        driver::Board board;
        bool asked;
    };
    // The question needs outdated firmware, a physical board and a device that is not a software
    // controller. The last two cases have outdated firmware and fail just one of the other
    // conditions each.
    const Case cases[] = {
        {"current firmware", {.id = 2, .type = 31}, false},
        {"outdated firmware", {.id = 2, .type = 31, .firmware = driver::Firmware::UpdateRequired}, true},
        {"virtual board",
         {.id = 2, .type = 34, .firmware = driver::Firmware::UpdateRequired, .isVirtual = true},
         false},
        {"software controller", {.id = 2, .type = 99, .firmware = driver::Firmware::UpdateRequired}, false},
    };
    for (const Case& c : cases) {
        CMotionDevice* device = Controller(c.board);
        ASSERT_NE(device, nullptr) << c.name;
        for (const int answer : {IDNO, IDYES}) {
            // The script is renewed in each round, because the counts and the index 0 below refer
            // to the prompts of this round alone.
            AcceptEveryPrompt();
            if (c.asked)
                responder.MessageBoxAnswer(answer);
            driver::ClearCalls();
            device->OnInitializeDevice();
            const std::vector<std::string> texts = MessageTexts();
            EXPECT_EQ(texts.size(), c.asked ? 1u : 0u) << c.name;
            if (c.asked) {
                EXPECT_EQ(texts[0].rfind(kFirmwareQuestion, 0), 0u) << c.name;
                EXPECT_EQ(standin::Prompts()[0].style,
                          static_cast<UINT>(MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2));
                EXPECT_EQ(standin::Prompts()[0].caption, "Axivane Configuration Message");
            }
            // Only No to a question that was really asked keeps the controller from being
            // initialized. The handler does not call the driver function itself; the progress
            // display does so in its InitializeController.
            const size_t initialized = !c.asked || answer == IDYES ? 1 : 0;
            EXPECT_EQ(driver::CallCount("quel_initialize_controller", 2), initialized) << c.name;
            // Without a question the second answer would only repeat the same run.
            if (!c.asked)
                break;
        }
    }
}

TEST_F(ControllerOperationsTest,
       InitializingUsesTheCurrentSettingsAndReportsAFailureButNotUnchangedSettings) {
    CMotionDevice* device = Controller({.id = 2, .type = 31}, {"Default", "Other"});
    responder.DialogAnswer(IDOK);
    device->OnInitializeDevice();
    // The first number of the second entry is the board that the handler passes on from
    // DriverBoard.
    EXPECT_EQ(DialogOperations("InitializeProgress"),
              (std::vector<std::string>{"Create 435", "InitializeController 2 0"}));
    EXPECT_TRUE(ErrorTexts().empty());
    EXPECT_EQ(host.CallsAt(33).back().code, 0x804u) << "the status was refreshed first";

    // The settings are already in use now, so the driver answers with a warning instead of
    // success. The handler accepts QUEL_W_SETTINGS_UNCHANGED like success, and the count of 2
    // covers both runs because the calls are not cleared between them.
    device->OnInitializeDevice();
    EXPECT_EQ(DriverCalls("quel_initialize_controller").size(), 2u);
    EXPECT_TRUE(ErrorTexts().empty()) << "running with these settings already is no failure";

    // Any status other than those two goes to ReportDriverError, which shows the error dialog.
    driver::InjectFault({.function = "quel_initialize_controller", .status = -70205});
    device->OnInitializeDevice();
    EXPECT_EQ(ErrorTexts(), std::vector<std::string>{kBoardLost});
}

TEST_F(ControllerOperationsTest, SavingDefaultsFollowsTheAnswerToInitializingFirst) {
    struct Case {
        const char* name;
        int answer;
        std::vector<std::string> calls;
        size_t polls;
    };
    // Cancel starts nothing, No saves what the controller holds, and Yes initializes it before
    // saving. The two polls are what this controller needs until it reports that it is done.
    const Case cases[] = {
        {"cancel", IDCANCEL, {}, 0},
        {"no", IDNO, {"quel_save_defaults"}, 2},
        {"yes", IDYES, {"quel_initialize_controller", "quel_save_defaults"}, 2},
    };
    for (const Case& c : cases) {
        CMotionDevice* device = Controller({.id = 2, .type = 31});
        AcceptEveryPrompt();
        // The entries 0 and 1 checked below must be those of this case, not those of the display
        // used by the case before.
        standin::config::ClearDialogCalls();
        responder.MessageBoxAnswer(c.answer);
        driver::ClearCalls();
        device->OnSaveDefaults();
        // The status polls and the reading of the pending error belong to the waiting. Filtering
        // them out leaves the calls that start work, in their order.
        std::vector<std::string> started;
        for (const std::string& function : DriverCalls())
            if (function != "quel_read_csr_rtn" && function != "quel_read_error_msg_rtn")
                started.push_back(function);
        EXPECT_EQ(started, c.calls) << c.name;
        EXPECT_EQ(DriverCalls("quel_read_csr_rtn").size(), c.polls) << c.name;
        const std::vector<std::string> progress = Progress();
        // The handler creates the display before it looks at the answer, so Cancel has one as
        // well. The assertion also protects the two indexed entries and the unsigned subtraction
        // below, which would wrap around for fewer than two entries.
        ASSERT_GE(progress.size(), 2u) << c.name << ": the display is shown whatever the answer";
        EXPECT_EQ(progress[0], "Create 375") << c.name;
        EXPECT_EQ(progress[1], "SetRange 0 7 8") << c.name;
        EXPECT_EQ(progress.size() - 2, c.polls) << c.name << ": one step per poll";
        const standin::Prompt question = standin::Prompts()[0];
        // The caption of the question is the same text that the progress display gets, chosen by
        // the kind of device; this one is a board and gets the FLASH text.
        EXPECT_EQ(question.caption, "Saving Initialization Settings to FLASH ...") << c.name;
        EXPECT_EQ(question.style, static_cast<UINT>(MB_YESNOCANCEL | MB_ICONQUESTION)) << c.name;
    }
}

TEST_F(ControllerOperationsTest, AFailedInitializationBeforeSavingStopsWithTheSettingsMessage) {
    CMotionDevice* device = Controller({.id = 2, .type = 99});
    // Two boxes are answered in this order: Yes to initializing first, then OK to the message that
    // it failed.
    responder.MessageBoxAnswer(IDYES).MessageBoxAnswer(IDOK);
    driver::InjectFault({.function = "quel_initialize_controller", .status = -70205});
    driver::ClearCalls();
    device->OnSaveDefaults();
    // The handler returns on the failed initialization, so values that were never set are not
    // stored as defaults.
    EXPECT_EQ(DriverCalls("quel_save_defaults").size(), 0u);
    const std::vector<standin::Prompt> prompts = standin::Prompts();
    ASSERT_EQ(prompts.size(), 2u);
    // A software controller gets the other caption, as opposed to the board of the test before.
    EXPECT_EQ(prompts[0].caption, "Saving Initialization Settings to Controller ...") << "kind 9";
    EXPECT_EQ(prompts[1].text.rfind("An error occured while initializing the controller.", 0), 0u);
    EXPECT_EQ(prompts[1].style, static_cast<UINT>(MB_ICONSTOP));
    // This failure is told by a fixed text of the module and not through ReportDriverError, so the
    // error dialog stays away.
    EXPECT_TRUE(ErrorTexts().empty());
}

TEST_F(ControllerOperationsTest, ThePollEndsWhenTheControllerIsDoneOrAfterSixReads) {
    struct Case {
        const char* name;
        int defaultsReads;
        driver::ControllerError left;
        size_t polls;
        size_t pendingReads;
        std::vector<std::string> errors;
    };
    // The first number is the status read at which the controller reports that it is done. With 1
    // or 3 the loop ends at that read and fetches the pending error once. With 7 it gives up after
    // the sixth read, never fetches the error, and shows nothing although -70205 is waiting.
    const Case cases[] = {
        {"done at the first read", 1, {}, 1, 1, {}},
        {"done with an error",
         3,
         {.code = -70205, .commandId = 0x12, .resourceId = 3},
         3,
         1,
         {"Error -70205: The connection to the controller was lost. (command 0x0012, resource 0x03)"}},
        {"not done in time", 7, {.code = -70205}, 6, 0, {}},
    };
    for (const Case& c : cases) {
        CMotionDevice* device =
            Controller({.id = 2, .type = 31, .defaultsReads = c.defaultsReads, .defaultsError = c.left});
        AcceptEveryPrompt();
        responder.MessageBoxAnswer(IDYES);
        standin::ClearSleeps();
        standin::config::ClearDialogCalls();
        driver::ClearCalls();
        device->OnRestoreFactoryDefaults();
        EXPECT_EQ(DriverCalls("quel_reset_defaults").size(), 1u) << c.name;
        EXPECT_EQ(DriverCalls("quel_read_csr_rtn").size(), c.polls) << c.name;
        // Each poll sleeps before it reads, even the first, so a controller that is done at once
        // still costs 500 ms and the longest wait is 6 times 500, or 3000 ms.
        EXPECT_EQ(standin::Sleeps(), std::vector<DWORD>(c.polls, 500)) << c.name;
        EXPECT_EQ(Progress().size(), 2 + c.polls) << c.name;
        EXPECT_EQ(DriverCalls("quel_read_error_msg_rtn").size(), c.pendingReads) << c.name;
        // The command and resource numbers in the second case come from the same driver call as
        // the error code and are passed on with it.
        EXPECT_EQ(ErrorTexts(), c.errors) << c.name;
        EXPECT_EQ(standin::Prompts()[0].caption, "Restore Factory Defaults to Controller Defaults") << c.name;
        EXPECT_EQ(standin::Prompts()[0].text.rfind("This will overwrite the defaults", 0), 0u) << c.name;
    }
}

TEST_F(ControllerOperationsTest, RestoringIsNotStartedWithoutAYes) {
    CMotionDevice* device = Controller({.id = 2, .type = 31});
    responder.MessageBoxAnswer(IDNO);
    driver::ClearCalls();
    device->OnRestoreFactoryDefaults();
    EXPECT_TRUE(DriverCalls().empty());
    // Unlike saving, restoring creates its display only after the answer, so No leaves no trace of
    // one.
    EXPECT_TRUE(Progress().empty());
}

// A failed call of the driver is shown with its description where the command reads its status, and
// the store stays as it was.
TEST_F(ControllerOperationsTest, EveryFailingDriverCallOfALongOperationIsReportedOrHarmless) {
    // Failures fall into three groups: those listed as reported appear in the error dialog, those
    // listed as messaged in a plain message box, and the remaining ones must leave the error
    // dialog empty.
    struct Case {
        const char* name;
        std::function<void(CMotionDevice*)> command;
        std::vector<std::string> reported;
        std::vector<std::string> messaged; // failures shown by a message of the module instead
    };
    // Adding an axis, disabling and enabling list nothing, since they do not pass the status of
    // their driver calls to the error dialog. A failed reset on enabling, for instance, only
    // leaves the controller marked as disabled.
    const Case cases[] = {
        {"initialize", [](CMotionDevice* d) { d->OnInitializeDevice(); }, {"quel_initialize_controller"}, {}},
        {"save defaults",
         [](CMotionDevice* d) { d->OnSaveDefaults(); },
         {"quel_save_defaults", "quel_read_csr_rtn", "quel_read_error_msg_rtn"},
         {"quel_initialize_controller"}},
        {"restore defaults",
         [](CMotionDevice* d) { d->OnRestoreFactoryDefaults(); },
         {"quel_reset_defaults", "quel_read_csr_rtn", "quel_read_error_msg_rtn"},
         {}},
        {"add axis", [](CMotionDevice* d) { d->OnAddAxis(); }, {}, {}},
        {"disable", [](CMotionDevice* d) { d->OnDisableController(); }, {}, {}},
        {"enable", [](CMotionDevice* d) { d->OnEnableController(); }, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The search for "able" matches "disable" and "enable" but none of the other names, so
        // together with "add axis" exactly three commands run on a software controller.
        const bool software =
            std::string(c.name) == "add axis" || std::string(c.name).find("able") != std::string::npos;
        CMotionDevice* device = Controller({.id = 2, .type = software ? 99u : 31u});
        const auto reset = [&] {
            // Puts the board back to the same start before each run. The status register of 0
            // means that it is not in the reset state, so adding an axis goes through the question
            // and the reset, and that driver call is walked as well.
            driver::AddBoard({.id = 2, .type = software ? 99u : 31u, .statusRegister = 0});
        };
        WalkDriverFailures(
            reset, [&] { c.command(device); },
            [&](const std::string& failed) {
                const bool reported =
                    std::find(c.reported.begin(), c.reported.end(), failed) != c.reported.end();
                // The comparison is exact: a reported failure appears once, and any other adds no
                // entry at all.
                EXPECT_EQ(ErrorTexts(),
                          reported ? std::vector<std::string>{kBoardLost} : std::vector<std::string>{});
                // The last message is the one checked, because the question of the command comes
                // before it.
                if (std::find(c.messaged.begin(), c.messaged.end(), failed) != c.messaged.end()) {
                    EXPECT_EQ(MessageTexts().back().rfind("An error occured", 0), 0u);
                }
                EXPECT_FALSE(store::HasPendingChanges(L"local"));
                EXPECT_TRUE(store::IsDurable(L"local", deviceId));
            });
    }
}

// The controller operations read the store only; a failure of any read leaves nothing pending.
TEST_F(ControllerOperationsTest, AStoreFailureOfALongOperationLeavesNothingPending) {
    const std::function<void(CMotionDevice*)> commands[] = {
        [](CMotionDevice* d) { d->OnInitializeDevice(); },
        [](CMotionDevice* d) { d->OnSaveDefaults(); },
        [](CMotionDevice* d) { d->OnRestoreFactoryDefaults(); },
        [](CMotionDevice* d) { d->OnAddAxis(); },
        [](CMotionDevice* d) { d->OnEnableController(); },
        [](CMotionDevice* d) { d->OnDisableController(); },
    };
    ULONG failures = 0;
    for (const auto& command : commands) {
        CMotionDevice* device = nullptr;
        // The controller is removed and built again for each run, so a failed run cannot influence
        // the next. The pointer is captured by reference, which lets the command use the device
        // just built.
        failures += WalkStoreFailures(
            [&] {
                RemoveObjectsOf(L"local", StoreClass::MotionController);
                device = Controller({.id = 3, .type = 99, .statusRegister = 0});
            },
            [&] { command(device); },
            [&](ULONG) {
                EXPECT_FALSE(store::HasPendingChanges(L"local"));
                EXPECT_TRUE(store::IsDurable(L"local", deviceId));
            });
    }
    // The sum covers all six commands and shows that the walk really made store calls fail; with
    // no failures the checks above would never have run.
    EXPECT_GT(failures, 10u);
}

TEST_F(ControllerOperationsTest, AddingAnAxisPutsTheControllerIntoItsResetStateWhenTheUserWants) {
    struct Case {
        const char* name;
        USHORT statusRegister;
        LONG statusRead;
        int answer; // 0: not asked
        bool reset;
        bool wizard;
    };
    // The reset is offered only when the status was read and lacks the reset bit. No ends the
    // command before the wizard, while an unreadable status skips the question and goes straight
    // to it.
    const Case cases[] = {
        {"running, reset", 0, 0, IDYES, true, true},
        {"running, not reset", 0, 0, IDNO, false, false},
        {"in the reset state", QUEL_CSR_RESET_STATE, 0, 0, false, true},
        {"status not readable", 0, -70205, 0, false, true},
    };
    for (const Case& c : cases) {
        CMotionDevice* device = Controller(
            {.id = 3, .type = 99, .statusRegister = c.statusRegister, .drives = {{.type = 2001, .id = 7}}});
        AcceptEveryPrompt();
        // The value 0 in the table means that no question is expected, so no answer is scripted
        // for it.
        if (c.answer)
            responder.MessageBoxAnswer(c.answer);
        // The fault is set after the controller has been built, so that it strikes the read of the
        // command and not one made during setup.
        if (c.statusRead)
            driver::InjectFault({.function = "quel_read_csr_rtn", .board = 3, .status = c.statusRead});
        driver::ClearCalls();
        // The list of applied boards keeps growing from case to case, so the check is for one
        // entry more than before.
        const size_t appliedBefore = axvinit::AppliedBoards().size();
        device->OnAddAxis();
        EXPECT_EQ(MessageTexts().size(), c.answer ? 1u : 0u) << c.name;
        if (c.answer) {
            EXPECT_EQ(MessageTexts()[0].rfind("The LU device needs to be in the power-up reset state", 0),
                      0u);
        }
        EXPECT_EQ(driver::CallCount("quel_reset_Q624"), c.reset ? 1u : 0u) << c.name;
        const std::vector<standin::Prompt> pages =
            standin::ScriptedResponder::PromptsOf(standin::PromptKind::Wizard);
        EXPECT_EQ(pages.size(), c.wizard ? 2u : 0u) << c.name << ": the wizard's two pages";
        // After No there is no wizard, and the checks that follow concern only what comes after
        // it.
        if (!c.wizard)
            continue;
        EXPECT_EQ(driver::CallCount("quel_add_lumora_device", 3), 1u) << c.name;
        EXPECT_EQ(axvinit::AppliedBoards().size(), appliedBefore + 1) << c.name;
        EXPECT_EQ(axvinit::AppliedBoards().back(), 3u) << c.name;
        EXPECT_TRUE(axvinit::UnbracketedCalls().empty()) << c.name;
        // The handler reads the axis count again from the initialization library once the wizard
        // has closed; without that the device would keep its old number.
        EXPECT_EQ(device->AxisCount(), 1u) << c.name << ": the wizard's axis is counted";
    }
}

TEST_F(ControllerOperationsTest, CopyingTakesTheEntrysNameIntoTheCurrentSetOnceAndNoEntryPastTheNames) {
    CMotionDevice* device = Controller({.id = 2, .type = 31}, {"Default", "Spare", "Third", "Fourth"});
    // Names exist only after Collect, as when a menu has been built; before that the command
    // returns at once.
    device->OnCopySettingsFrom(0);
    EXPECT_EQ(axvinit::CallCount("IAXVInitServices::CopySettings"), 0u) << "no names collected yet";

    ASSERT_TRUE(device->SettingsNames().Collect(device->InitServices(), 2));
    // The index counts from 0, so the four names are 0 to 3 and 4 is the first one past them.
    device->OnCopySettingsFrom(4);
    EXPECT_EQ(axvinit::CallCount("IAXVInitServices::CopySettings"), 0u) << "past the last name";
    // Clearing the names even when nothing is copied means that the next choice needs a newly
    // collected list.
    EXPECT_EQ(device->SettingsNames().Count(), 0u) << "the names are used up all the same";

    ASSERT_TRUE(device->SettingsNames().Collect(device->InitServices(), 2));
    // Counting starts after Collect, so that only the read made by the copy itself is measured.
    const size_t readsBefore = axvinit::CallCount("IAXVInitServices::GetStringAttribute");
    device->OnCopySettingsFrom(2);
    // The first call used up the names, so the second finds none and copies nothing.
    device->OnCopySettingsFrom(2);
    EXPECT_EQ(axvinit::CallCount("IAXVInitServices::CopySettings"), 1u) << "once per menu";
    EXPECT_EQ(axvinit::CallCount("IAXVInitServices::GetStringAttribute"), readsBefore + 1)
        << "the current name is read for the copy";
}

// The current set's name is read whole, also at the longest the library's buffer holds.
TEST_F(ControllerOperationsTest, CopyingIntoACurrentSetOf255CharactersReachesThatSet) {
    const std::string longest(255, 'N');
    CMotionDevice* device = Controller({.id = 2, .type = 31}, {longest, "Spare"});
    ASSERT_TRUE(device->SettingsNames().Collect(device->InitServices(), 2));
    device->OnCopySettingsFrom(1);
    // One status is kept for each copy, so the expected list holding a single 0 says two things:
    // there was exactly one copy, and the library found the set named as its target.
    std::vector<LONG> copies;
    for (const standin::LibraryCall& call : axvinit::Calls())
        if (call.function == "IAXVInitServices::CopySettings")
            copies.push_back(call.status);
    EXPECT_EQ(copies, std::vector<LONG>{0}) << "a name cut to 254 characters names no set";
}

TEST_F(ControllerOperationsTest, EnablingAndDisablingFollowTheDriverAndTellASettingThatIsNotSaved) {
    struct Case {
        const char* name;
        bool enable;
        const char* failing; // a call that fails, or none
        std::vector<std::string> calls;
        bool enabledAfter;
        const char* told; // the message shown, or none
    };
    // The three steps are independent in part: a refused SetAttribute skips SaveAttributes, but
    // the driver is still told and the flag follows it. The last case is the reverse: the setting
    // is saved, the reset fails, and the controller stays disabled without a message.
    const Case cases[] = {
        {"disable",
         false,
         nullptr,
         {"IAXVInitServices::SetAttribute", "IAXVInitServices::SaveAttributes"},
         false,
         nullptr},
        {"enable",
         true,
         nullptr,
         {"IAXVInitServices::SetAttribute", "IAXVInitServices::SaveAttributes"},
         true,
         nullptr},
        {"setting refused",
         true,
         "IAXVInitServices::SetAttribute",
         {"IAXVInitServices::SetAttribute"},
         true,
         kEnablingNotSaved},
        {"setting not saved",
         false,
         "IAXVInitServices::SaveAttributes",
         {"IAXVInitServices::SetAttribute", "IAXVInitServices::SaveAttributes"},
         false,
         kDisablingNotSaved},
        {"reset fails",
         true,
         "quel_reset_Q624",
         {"IAXVInitServices::SetAttribute", "IAXVInitServices::SaveAttributes"},
         false,
         nullptr},
    };
    for (const Case& c : cases) {
        CMotionDevice* device = Controller({.id = 3, .type = 99});
        // Enabling starts from a disabled controller. Otherwise the flag could already be set, and
        // the case with the failing reset could not show that it stays off.
        if (c.enable)
            device->OnDisableController();
        // The records are cleared after the preparation, so the calls and the status refresh of
        // the disabling above are not taken for those of the command.
        host.calls.clear();
        axvinit::Reset();
        AcceptEveryPrompt();
        // The prefix of the name tells whether the fault belongs to the driver or to the
        // initialization library, which keep separate lists of faults.
        if (c.failing && std::string(c.failing).rfind("quel", 0) == 0)
            driver::InjectFault({.function = c.failing, .status = -70205});
        else if (c.failing)
            axvinit::InjectFault({.function = c.failing, .status = axvinit::kStoreFailure});
        driver::ClearCalls();
        c.enable ? device->OnEnableController() : device->OnDisableController();
        std::vector<std::string> library;
        for (const standin::LibraryCall& call : axvinit::Calls())
            if (call.function.find("SetAttribute") != std::string::npos ||
                call.function.find("SaveAttributes") != std::string::npos)
                library.push_back(call.function);
        EXPECT_EQ(library, c.calls) << c.name;
        // The driver gets its call even in the cases where the setting was refused or not saved.
        EXPECT_EQ(driver::CallCount(c.enable ? "quel_reset_Q624" : "lumora_stop_controller"), 1u) << c.name;
        EXPECT_EQ(device->IsControllerEnabled(), c.enabledAfter) << c.name;
        EXPECT_EQ(host.CallsAt(33).back().code, 0x804u) << c.name << ": the status is refreshed";
        const std::vector<standin::Prompt> shown =
            standin::ScriptedResponder::PromptsOf(standin::PromptKind::MessageBox);
        ASSERT_EQ(shown.size(), c.told ? 1u : 0u) << c.name;
        // A message is expected only for a setting that was not kept, since the controller would
        // then start differently from how it runs now.
        if (c.told) {
            EXPECT_EQ(shown[0].text, c.told) << c.name;
            EXPECT_EQ(shown[0].caption, "Axivane Configuration Error") << c.name;
        }
        driver::ClearFaults();
    }
}

TEST_F(ControllerOperationsTest, ACopyThatIsRefusedOrHasNoTargetIsTold) {
    struct Case {
        const char* name;
        const char* failing; // the library's call that fails
        size_t copies;
    };
    // A refused copy counts as one call. When the name of the current set cannot be read there is
    // no target, and CopySettings is not called at all. The user sees the same message for both.
    const Case cases[] = {
        {"copy refused", "IAXVInitServices::CopySettings", 1},
        {"current set unknown", "IAXVInitServices::GetStringAttribute", 0},
    };
    for (const Case& c : cases) {
        CMotionDevice* device = Controller({.id = 2, .type = 31}, {"Default", "Spare"});
        ASSERT_TRUE(device->SettingsNames().Collect(device->InitServices(), 2));
        // Collecting the names comes first, so the fault injected below strikes the command and
        // not the setup.
        axvinit::Reset();
        AcceptEveryPrompt();
        axvinit::InjectFault({.function = c.failing, .status = axvinit::kStoreFailure});
        device->OnCopySettingsFrom(1);
        EXPECT_EQ(axvinit::CallCount("IAXVInitServices::CopySettings"), c.copies) << c.name;
        EXPECT_EQ(MessageTexts(), std::vector<std::string>{kCopyFailed}) << c.name;
    }
}

// Each store call of the command failing in turn: a run that leaves what the store keeps otherwise than
// the run without a failure tells the user (a message box or the error dialog).
TEST_F(ControllerOperationsTest, AStoreFailureThatChangesWhatIsKeptIsTold) {
    struct Case {
        const char* name;
        std::function<void(CMotionDevice*)> command;
        bool lumora;
    };
    const Case cases[] = {
        {"disable", [](CMotionDevice* d) { d->OnDisableController(); }, true},
        {"enable", [](CMotionDevice* d) { d->OnEnableController(); }, true},
        {"copy", [](CMotionDevice* d) { d->OnCopySettingsFrom(1); }, false},
    };
    for (const Case& c : cases) {
        CMotionDevice* device = nullptr;
        GUID current = GUID_NULL;
        // Builds the same starting state for the reference run and for each run with a failure.
        // The settings sets are removed too, since a set changed by an earlier copy would spoil
        // the comparison.
        const auto prepare = [&] {
            RemoveObjectsOf(L"local", StoreClass::MotionController);
            RemoveObjectsOf(L"local", kQ62xSettings);
            device = c.lumora ? Controller({.id = 3, .type = 99, .statusRegister = 0})
                              : Controller({.id = 2, .type = 31}, {"Default", "Spare"});
            if (c.lumora)
                return;
            // The menu's names, "Spare" the second.
            ASSERT_TRUE(device->SettingsNames().Collect(device->InitServices(), 2));
            // The set copied from holds a value the current one has not.
            current = ReferenceOf(L"local", deviceId, StoreAttribute::CurrentSettings);
            store::Builder builder;
            // The set copied from gets 2 axes while the current one is left as it was, so a
            // successful copy can be seen as a 2 in the current set.
            for (const GUID& set : ObjectsOf(L"local", kQ62xSettings))
                if (set != current)
                    builder.Set(set, kSettingsAxes, "2");
            EXPECT_EQ(builder.Commit(), S_OK);
        };
        // What a new start finds: the library's enabled flag, or the axes of the current set.
        const auto kept = [&] {
            if (!c.lumora)
                return store::DurableValue(L"local", current, kSettingsAxes).value_or("<none>");
            // The library is reset before the flag is read, to get what a new start would find and
            // not what the run left in memory. If the read fails, the 0 above stands.
            axvinit::Reset();
            ULONG enabled = 0;
            device->InitServices()->GetAttribute(3, 0, 0, AXVINIT_ENABLED, &enabled);
            return std::to_string(enabled);
        };
        // The first run has no failure and supplies the value with which the later runs are
        // compared.
        prepare();
        AcceptEveryPrompt();
        c.command(device);
        const std::string clean = kept();
        // A message here would mean that the command complains even when it succeeds, and the
        // check for a message below would then prove nothing.
        ASSERT_TRUE(MessageTexts().empty()) << c.name;
        const ULONG failures = WalkStoreFailures(
            prepare, [&] { c.command(device); },
            [&](ULONG) {
                EXPECT_FALSE(store::HasPendingChanges(L"local")) << c.name;
                // A failure that leaves the same value as the reference run may pass silently;
                // only a different outcome has to be told.
                if (kept() != clean) {
                    EXPECT_FALSE(MessageTexts().empty()) << c.name;
                }
            });
        // At least one store call must have failed for each command, otherwise its checks were
        // never reached.
        EXPECT_GT(failures, 0u) << c.name;
    }
}

} // namespace
