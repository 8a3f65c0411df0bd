// The configuration-dialog library as the module uses it: factories bound by name, settings dialogs
// built from the calling module's templates, and the operation dialogs answering through the responder.
#include <atlbase.h>
#include <AxivaneConfig.h>
#include <standin/axivaneconfig.h>
#include <standin/controls.h>
#include <standin/driver.h>
#include <standin/kernel32.h>
#include <standin/responder_testing.h>
#include <standin/store.h>

#include <gtest/gtest.h>

#include <memory>

// The caller owns the configuration it receives, so the tests take it straight into a CComPtr and
// ask for the one named local.
extern "C" HRESULT WINAPI obsGetConfiguration(LPCWSTR systemName, DWORD flags,
                                              IobsConfiguration** configuration);

namespace {

namespace store = standin::store;
using standin::config::DialogCall;

constexpr GUID kMotionController = {
    0x0D195B04, 0x376F, 0x416B, {0x82, 0xB3, 0x58, 0xE4, 0xC8, 0xA5, 0xFC, 0x5F}};
constexpr GUID kQ62xSettings = {0x178A75BF, 0xC7BA, 0x488A, {0x96, 0x5D, 0xD0, 0x3F, 0x88, 0x3E, 0x79, 0xB1}};
constexpr GUID kADCSettings = {0x77741E9E, 0xA40B, 0x45AD, {0xAA, 0x86, 0x00, 0x56, 0xB8, 0xB0, 0x03, 0x42}};
constexpr ULONG kName = 0xB8C0000B;
// Names a reference to another object, not a value: it is set with Reference and read with
// GetReference.
constexpr ULONG kCurrentSettings = 0x20C00014;
// The ADC dialog's two values: the input range and the filter cutoff.
constexpr ULONG kInputRange = 0x58C00A01;
constexpr ULONG kFilterCutoff = 0x68C00A02;

// Gives each test an emptied store, a driver that has been reset, both loaded modules and a parent
// window. The responder answers the dialogs and message boxes that a test makes appear, in the
// order the answers were queued.
class DialogLibrary : public testing::Test {
protected:
    void SetUp() override {
        store::Reset();
        store::SetDataDictionaryPath(standin::ToWindowsPath(AXVDD_PATH));
        standin::driver::Reset();
        // The library under test is loaded at run time and its factories are looked up by name, so
        // nothing here links to them.
        library = LoadLibraryA(standin::ToWindowsPath(AXIVANECONFIG_PATH).c_str());
        module = LoadLibraryA(standin::ToWindowsPath(CALLING_MODULE_PATH).c_str());
        ASSERT_NE(library, nullptr);
        ASSERT_NE(module, nullptr);
        // The dialogs' templates, such as 402, are looked up in the calling module, so this has to
        // be set before the first dialog is created.
        AfxSetResourceHandle(module);
        ASSERT_TRUE(top.CreateEx(0, nullptr, "Page", WS_POPUP, CRect(0, 0, 640, 480), nullptr, 0));
    }
    // The dialogs a test held in its locals are already gone here, so the library is not freed
    // while their code is still needed. The parent window goes before the modules for the same
    // reason.
    void TearDown() override {
        top.DestroyWindow();
        FreeLibrary(module);
        FreeLibrary(library);
        store::Reset();
    }

    // The factory's signature is built from the argument types as passed, so these must match the
    // export exactly. That is why callers write static_cast<CWnd*>(nullptr) and 561u instead of a
    // bare nullptr and 561. A missing export fails the test and gives back null.
    template <class Class, class... Arguments>
    std::unique_ptr<Class> Make(const char* factory, Arguments... arguments) {
        using Factory = Class*(WINAPI*)(Arguments...);
        auto make = reinterpret_cast<Factory>(GetProcAddress(library, factory));
        EXPECT_NE(make, nullptr) << factory;
        return std::unique_ptr<Class>(make ? make(arguments...) : nullptr);
    }
    // Reads at most 255 characters; longer texts are cut.
    static std::string Text(HWND window) {
        char text[256] = {};
        GetWindowTextA(window, text, sizeof text);
        return text;
    }
    // Gives the calls recorded for one dialog class, oldest first, as text: a call with arguments
    // reads SetBoardID(2), one without reads Refresh. The class is matched by name, so two dialogs
    // of one class within a test share a list.
    static std::vector<std::string> Operations(const std::string& dialog) {
        std::vector<std::string> operations;
        for (const DialogCall& call : standin::config::DialogCalls())
            if (call.dialog == dialog)
                operations.push_back(call.operation +
                                     (call.arguments.empty() ? "" : "(" + call.arguments + ")"));
        return operations;
    }
    // Board 2's controller with the settings sets "Default" (current) and "Spare"; with `axes` the
    // sets come with their axes and the settings of each, else they hold no settings objects yet.
    GUID AddController(bool axes = false) {
        // Nothing is in the store until Commit. The identifier of Spare is left in the fixture's
        // member as a second result, for tests that make it the current set.
        store::Builder local;
        GUID controller = local.Add(kMotionController, {{kName, "Board 2"}, {0x58C00015, "2"}});
        GUID current = local.Add(kQ62xSettings, {{kName, "Default"}}, axes);
        spare = local.Add(kQ62xSettings, {{kName, "Spare"}}, axes);
        // Default is linked first and Spare second, and the settings list shows them in that
        // order, as rows 0 and 1.
        local.Link(controller, current)
            .Link(controller, spare)
            .Reference(controller, kCurrentSettings, current);
        EXPECT_EQ(local.Commit(), S_OK);
        return controller;
    }

    // An ADC settings object with the class's defaults below the board's current settings set.
    GUID AddADCSettings(const GUID& controller) {
        // Calling this again adds a further object beside the first. A dialog takes them by
        // position: the first is axis 1's, the second axis 2's.
        store::Builder local;
        GUID settings = local.Add(kADCSettings);
        local.Link(CurrentSet(controller), settings);
        EXPECT_EQ(local.Commit(), S_OK);
        return settings;
    }
    // An ADC dialog of board 2's axis.
    std::unique_ptr<CADCSettingsDlg> ADCDialog(ULONG axis) {
        // Board and axis are set after the window exists, and the dialog then fills its boxes from
        // the store without a further Refresh.
        auto dialog = Make<CADCSettingsDlg>("CADCSettingsDlg_New", static_cast<CWnd*>(nullptr));
        EXPECT_TRUE(dialog->Create(402, &top));
        dialog->SetBoardID(2);
        dialog->SetAxisNumber(axis);
        return dialog;
    }
    // Sets the whole text at once, which the edit control reports to its dialog as an edit. One
    // call therefore stands for one edit, not one for each character.
    static void Type(CDialog& dialog, int control, const char* text) {
        SetWindowTextA(GetDlgItem(dialog.m_hWnd, control), text);
    }
    static std::string Value(CDialog& dialog, int control) {
        return Text(GetDlgItem(dialog.m_hWnd, control));
    }

    // Reads the reference through the store's own interfaces, not from a dialog. A controller or
    // reference that cannot be read gives GUID_NULL.
    static GUID CurrentSet(const GUID& controller) {
        CComPtr<IobsConfiguration> local;
        obsGetConfiguration(L"local", 0, &local);
        CComPtr<IobsObject> object, current;
        GUID id = GUID_NULL;
        if (SUCCEEDED(local->GetObject(controller, &object)) &&
            SUCCEEDED(object->GetReference(kCurrentSettings, &current)))
            current->GetID(&id);
        return id;
    }

    // Declared first, so the MFC module state is switched before the other members are made and
    // restored after they are destroyed.
    AFX_MAINTAIN_STATE2 state{AfxGetStaticModuleState()};
    standin::ScriptedResponder user;
    HMODULE library = nullptr;
    HMODULE module = nullptr;
    CWnd top;
    // Null until AddController has run.
    GUID spare = GUID_NULL;
};

TEST_F(DialogLibrary, ExportsAFactoryPerClassByNameAndOrdinal) {
    // The order is part of what is tested: a name's place in this list, counted from 1, is its
    // ordinal. CErrorDlg_New, for example, has to be 22.
    const char* factories[] = {"CADCSettingsDlg_New",
                               "CAxisConfigurationDlg_New",
                               "CAxisSettingsDlg_New",
                               "CBPandHSCSettingsDlg_New",
                               "CCenterDlg_New",
                               "CControlLoop_New",
                               "CDigitalIOSettingsDlg_New",
                               "CEncoderSettingsDlg_New",
                               "CForwardLimitDlg_New",
                               "CGearingDlg_New",
                               "CHomeDlg_New",
                               "CIOMappingDlg_New",
                               "CIndexDlg_New",
                               "CMiscAxisSettings_New",
                               "CPWMSettingsDlg_New",
                               "CReverseLimit_New",
                               "CSinusoidalCommutationDlg_New",
                               "CStepperSettingsDlg_New",
                               "CStictionSettingsDlg_New",
                               "CTrajSettingsDlg_New",
                               "CTrajSettingsDlg2_New",
                               "CErrorDlg_New",
                               "CProgressDialog_New",
                               "InitializeProgress_New",
                               "CChangeSettings_New",
                               "CChangeResource_New",
                               "CLogicalSettingsDlg_New",
                               "InitializationPropertiesDlg_New",
                               "CCoordinateSpaceDlg_New",
                               "FindReferenceSettingsDlg_New",
                               "CGeneralPropPage_New",
                               "CMemoryUsageDlg_New",
                               "CCommStatus_New",
                               "CCANopenSettings_New"};
    WORD ordinal = 1;
    for (const char* factory : factories) {
        FARPROC byName = GetProcAddress(library, factory);
        EXPECT_NE(byName, nullptr) << factory;
        // Both lookups have to lead to the same function, since a caller may bind by either.
        EXPECT_EQ(GetProcAddress(library, MAKEINTRESOURCEA(ordinal++)), byName) << factory;
    }
}

TEST_F(DialogLibrary, SettingsDialogIsBuiltFromTheModulesTemplateWithItsNameAndLines) {
    auto dialog = Make<CADCSettingsDlg>("CADCSettingsDlg_New", static_cast<CWnd*>(nullptr));
    ASSERT_TRUE(dialog->Create(402, &top));
    // The member is attached to the dialog's own control, so the same window handle is expected.
    // The module can then read and write the control through the member.
    EXPECT_EQ(dialog->m_editSettingsName.m_hWnd, GetDlgItem(dialog->m_hWnd, IDC_AXV_SETTINGS_NAME));
    EXPECT_EQ(dialog->m_line1.m_hWnd, GetDlgItem(dialog->m_hWnd, IDC_AXV_LINE_1));
    EXPECT_EQ(dialog->m_line3.m_hWnd, GetDlgItem(dialog->m_hWnd, IDC_AXV_LINE_3));
    dialog->SetBoardID(2);
    dialog->SetAxisNumber(1);
    dialog->SetIndexNumber(0);
    dialog->SetSettingsName("Default");
    EXPECT_EQ(Text(dialog->m_editSettingsName), "Default");
    // With axis 1 and index 3 the displayed name carries both numbers, the axis in front and the
    // index at the end.
    dialog->SetIndexNumber(3);
    dialog->SetDisplayedName();
    EXPECT_EQ(Text(dialog->m_editSettingsName), "Axis 1 ADC Settings 3");
    dialog->Refresh();
    dialog->ResetToDefaults();
    // Every call the test made on the dialog is recorded, in order and with its arguments.
    EXPECT_EQ(Operations("CADCSettingsDlg"),
              (std::vector<std::string>{"SetBoardID(2)", "SetAxisNumber(1)", "SetIndexNumber(0)",
                                        "SetSettingsName(Default)", "SetIndexNumber(3)", "SetDisplayedName",
                                        "Refresh", "ResetToDefaults"}));
    // With axis 0 the index, still 3 from above, moves to the front as the axis, and no number
    // follows the name.
    dialog->SetAxisNumber(0);
    dialog->SetDisplayedName();
    EXPECT_EQ(Text(dialog->m_editSettingsName), "Axis 3 ADC Settings")
        << "settings given no axis are named by their number, the axis they are for";
    dialog->DestroyWindow();
}

TEST_F(DialogLibrary, SettingsDialogRaisesItsCallbackWithItsContext) {
    auto dialog = Make<CStepperSettingsDlg>("CStepperSettingsDlg_New", static_cast<CWnd*>(nullptr));
    ASSERT_TRUE(dialog->Create(402, &top));
    EXPECT_FALSE(standin::config::RaiseCallback(dialog->m_hWnd, 0, AXV_CALLBACK_ITEM_CHANGED))
        << "none registered";
    // Static because the callback is a plain function pointer: a lambda that captured locals could
    // not be converted to one.
    static std::vector<std::pair<int, int>> received;
    static void* context = nullptr;
    dialog->SetCallbackFunction(
        [](int argument, int code, void* given) {
            received.emplace_back(argument, code);
            context = given;
            return 7;
        },
        &top);
    // The argument, the code and the registered context reach the callback unchanged, and its
    // return value comes back to the caller.
    EXPECT_EQ(standin::config::RaiseCallback(dialog->m_hWnd, 2, AXV_CALLBACK_FEEDBACK_TYPE_CHANGED), 7);
    EXPECT_EQ(received, (std::vector<std::pair<int, int>>{{2, AXV_CALLBACK_FEEDBACK_TYPE_CHANGED}}));
    EXPECT_EQ(context, &top);
    // Kept aside, because the dialog's own handle is no longer available once the window is
    // destroyed and the object deleted.
    HWND window = dialog->m_hWnd;
    dialog->DestroyWindow();
    dialog.reset();
    EXPECT_FALSE(standin::config::RaiseCallback(window, 0, 1)) << "a deleted dialog";
}

TEST_F(DialogLibrary, ApplyCommitsTheBoardsSettings) {
    GUID controller = AddController();
    CComPtr<IobsConfiguration> local;
    obsGetConfiguration(L"local", 0, &local);
    CComPtr<IobsObject> object;
    local->GetObject(controller, &object);
    // Changed through the store's interface and left uncommitted, so that the dialog's apply has
    // something to write that the dialog did not change itself.
    object->SetString(kName, L"Renamed");
    auto dialog = Make<CIOMappingDlg>("CIOMappingDlg_New", static_cast<CWnd*>(nullptr));
    ASSERT_TRUE(dialog->Create(402, &top));
    dialog->SetBoardID(2);
    dialog->OnApplyChanges();
    EXPECT_FALSE(store::HasPendingChanges(L"local"));
    // Read from what was committed, so this fails if the new name were still pending.
    EXPECT_EQ(store::DurableValue(L"local", controller, kName), "Renamed");
    EXPECT_EQ(Operations("CIOMappingDlg").back(), "OnApplyChanges");
    dialog->DestroyWindow();
}

TEST_F(DialogLibrary, AxisConfigurationTellsTheAxisTypeOfItsDrive) {
    // Axis 1 has a drive of type 2100 and axis 2 one of type 2001; axis 3 has none, which gives
    // the third case its answer of 0.
    standin::driver::AddBoard(
        {.id = 3,
         .type = 99,
         .drives = {{.type = 2100, .id = 1, .axis = 1}, {.type = 2001, .id = 2, .axis = 2}}});
    auto dialog = Make<CAxisConfigurationDlg>("CAxisConfigurationDlg_New", static_cast<CWnd*>(nullptr));
    dialog->SetBoardID(3);
    const std::pair<ULONG, ULONG> cases[] = {{1, AXV_AXIS_STEPPER}, {2, AXV_AXIS_SINUSOIDAL}, {3, 0}};
    for (const auto& [axis, type] : cases) {
        dialog->SetAxisNumber(axis);
        // Starts at a value that is no expected answer, so that the 0 for axis 3 has to be written
        // by the call. The dialog is never created here: the answer needs no window.
        ULONG answer = 99;
        dialog->GetAxisInfo(&answer);
        EXPECT_EQ(answer, type) << axis;
    }
}

TEST_F(DialogLibrary, ErrorDialogShowsTheTextWithinItsLengthModally) {
    // Queued before DoModal, which would otherwise wait for a user.
    user.DialogAnswer(IDOK);
    auto dialog = Make<CErrorDlg>("CErrorDlg_New", static_cast<CWnd*>(nullptr));
    const char text[] = {'N', 'o', ' ', 'b', 'o', 'a', 'r', 'd', '!', '!'}; // no terminator
    // 9 of the 10 characters: the second exclamation mark must not appear, and with no terminator
    // in the array the length is the only bound.
    dialog->SetErrorMessageText(text, 9);
    EXPECT_EQ(dialog->DoModal(), IDOK);
    const std::vector<standin::Prompt> prompts = user.PromptsOf(standin::PromptKind::Dialog);
    // Asserted and not just expected, because the lines below index the first prompt.
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_EQ(prompts[0].caption, "Axivane Driver Error");
    EXPECT_EQ(prompts[0].style, standin::config::kErrorDialog);
    EXPECT_EQ(prompts[0].text, "No board!");
}

TEST_F(DialogLibrary, ProgressDialogShowsItsTextAndStepsRoundItsRange) {
    auto dialog = Make<CProgressDialog>("CProgressDialog_New", 561u, static_cast<CWnd*>(nullptr));
    ASSERT_TRUE(dialog->Create(375, nullptr));
    EXPECT_EQ(Text(GetDlgItem(dialog->m_hWnd, IDC_AXV_PROGRESS_TEXT)),
              "Saving Initialization Settings to FLASH ...");
    dialog->SetRange(0, 7, 2);
    // From 0 the steps give 2, 4 and 6; the fourth reaches 8, one past the upper end, and comes
    // round to 1 rather than to 0.
    for (int step = 0; step < 4; ++step)
        dialog->StepIt();
    EXPECT_EQ(standin::config::ProgressOf(dialog->m_hWnd)->position, 1) << "8 is past 7";
    dialog->DestroyWindow();
}

TEST_F(DialogLibrary, InitializeProgressInitializesWithTheCurrentSettingsAndDeletesItself) {
    AddController();
    standin::driver::AddBoard({.id = 2});
    // The pointer is released from its owner, because the dialog deletes itself after
    // initializing; a unique_ptr would delete it a second time.
    InitializeProgress* dialog =
        Make<InitializeProgress>("InitializeProgress_New", static_cast<CWnd*>(nullptr)).release();
    ASSERT_TRUE(dialog->Create(435, nullptr));
    EXPECT_EQ(dialog->InitializeController(2), 0);
    // The same bit that a newly added board shows as status register 0x0020 in the device dialogs'
    // test; here it must have been cleared.
    EXPECT_FALSE(standin::driver::FindBoard(2)->statusRegister & 0x20) << "out of its reset state";
    EXPECT_EQ(Operations("InitializeProgress").back(), "InitializeController(2 0)");

    InitializeProgress* missing =
        Make<InitializeProgress>("InitializeProgress_New", static_cast<CWnd*>(nullptr)).release();
    ASSERT_TRUE(missing->Create(435, nullptr));
    // No board 5 was added, so the call answers with an error code. This dialog too was released
    // from its owner and is not deleted here.
    EXPECT_EQ(missing->InitializeController(5), -70012);
}

TEST_F(DialogLibrary, ChangeSettingsStoresTheChosenSetAsCurrent) {
    GUID controller = AddController();
    // Runs while the dialog is open, in the user's place: row 1 is Spare, and IDOK closes the
    // dialog.
    user.DialogAction([](const standin::Prompt& prompt) {
        standin::UserSelectItem(GetDlgItem(prompt.window, standin::config::kSettingsList), 1);
        return IDOK;
    });
    // The answer for the second dialog. Cancelling must leave the set that the first one stored.
    user.DialogAnswer(IDCANCEL);
    auto dialog = Make<CChangeSettings>("CChangeSettings_New", static_cast<CWnd*>(nullptr));
    dialog->SetBoardID(2);
    EXPECT_EQ(dialog->DoModal(), IDOK);
    // The choice is committed when the dialog closes, with no separate apply.
    EXPECT_FALSE(store::HasPendingChanges(L"local"));
    EXPECT_EQ(CurrentSet(controller), spare);
    auto again = Make<CChangeSettings>("CChangeSettings_New", static_cast<CWnd*>(nullptr));
    again->SetBoardID(2);
    EXPECT_EQ(again->DoModal(), IDCANCEL);
    EXPECT_EQ(CurrentSet(controller), spare);
}

// The set of the chosen row becomes current, as the dialog listed it: a set the store could not tell
// the class of is not listed and shifts nothing. A choice the store does not keep is told.
TEST_F(DialogLibrary, ChangeSettingsStoresTheRowsSetOrTellsItCouldNot) {
    const GUID controller = AddController();
    // Taken before the fault is set, and used to aim the fault at Default alone.
    const GUID original = CurrentSet(controller);
    // The dialog's first look at "Default" fails: its list is "Spare" alone.
    store::InjectFault({.method = "IobsObject::GetClass", .object = original});
    std::vector<std::string> rows;
    // The rows are read while the dialog is open, since its list is gone once DoModal returns.
    user.DialogAction([&](const standin::Prompt& prompt) {
        const HWND list = GetDlgItem(prompt.window, standin::config::kSettingsList);
        for (int row = 0; row < static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0)); ++row) {
            char text[64] = {};
            SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(text));
            rows.push_back(text);
        }
        // Row 0 is Spare here. A dialog that took the row's number as a position among the
        // controller's sets would store Default instead.
        standin::UserSelectItem(list, 0);
        return IDOK;
    });
    auto dialog = Make<CChangeSettings>("CChangeSettings_New", static_cast<CWnd*>(nullptr));
    dialog->SetBoardID(2);
    EXPECT_EQ(dialog->DoModal(), IDOK);
    store::ClearFaults();
    EXPECT_EQ(rows, std::vector<std::string>{"Spare"});
    EXPECT_EQ(CurrentSet(controller), spare) << "the row's set, not the controller's first";

    // The list is complete again, so row 0 is now Default, which differs from the current set. The
    // failed commit must leave Spare in place.
    store::InjectFault({.method = "IobsConfiguration::Commit"});
    user.DialogAction([](const standin::Prompt& prompt) {
        standin::UserSelectItem(GetDlgItem(prompt.window, standin::config::kSettingsList), 0);
        return IDOK;
    });
    // The message box appears while the dialog is still open and takes its own answer from the
    // queue.
    user.MessageBoxAnswer(IDOK);
    auto again = Make<CChangeSettings>("CChangeSettings_New", static_cast<CWnd*>(nullptr));
    again->SetBoardID(2);
    // The user pressed OK, but the caller is told IDCANCEL because nothing was stored.
    EXPECT_EQ(again->DoModal(), IDCANCEL);
    store::ClearFaults();
    EXPECT_EQ(CurrentSet(controller), spare);
    // The failed change is taken back, so that a later commit does not write it after all.
    EXPECT_FALSE(store::HasPendingChanges(L"local"));
    const std::vector<standin::Prompt> shown = user.PromptsOf(standin::PromptKind::MessageBox);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "The current settings are not changed: the configuration could not be written.");
}

// What the user typed comes back whole; a value of no 32-bit number is refused with a message and the
// dialog keeps nothing of either box.
TEST_F(DialogLibrary, ChangeResourceGivesBackWhatTheUserTyped) {
    // What is typed into the two boxes, how the dialog ends, and the two numbers it must give back
    // afterwards.
    struct Case {
        std::string ioBase;
        std::string interrupt;
        INT_PTR result;
        ULONG base, number;
    };
    // 4294967296 is one more than 32 bits hold. The refused rows expect 0x3E0 and 5, the values
    // set before, even where the other box was valid. The row with 300 zeros shows that a long
    // text is read whole and not cut by a buffer.
    const Case cases[] = {
        {"0x208", "7", IDOK, 0x208, 7},
        {"0x208", "seven", IDCANCEL, 0x3E0, 5},
        {"0x208", "4294967296", IDCANCEL, 0x3E0, 5},
        {"-1", "7", IDCANCEL, 0x3E0, 5},
        {"0x" + std::string(300, '0') + "208", "7", IDOK, 0x208, 7},
    };
    for (const Case& c : cases) {
        const std::string& ioBase = c.ioBase;
        const std::string& interrupt = c.interrupt;
        // Captures by reference, which holds because the action runs inside this pass's DoModal.
        user.DialogAction([&](const standin::Prompt& prompt) {
            EXPECT_EQ(Text(GetDlgItem(prompt.window, standin::config::kIoBaseEdit)), "0x3E0");
            SetWindowTextA(GetDlgItem(prompt.window, standin::config::kIoBaseEdit), ioBase.c_str());
            SetWindowTextA(GetDlgItem(prompt.window, standin::config::kInterruptEdit), interrupt.c_str());
            return IDOK;
        });
        // Queued for the refused rows alone, so that no unused answer is left over for the next
        // pass.
        if (c.result == IDCANCEL)
            user.MessageBoxAnswer(IDOK);
        auto dialog = Make<CChangeResource>("CChangeResource_New", static_cast<CWnd*>(nullptr));
        dialog->SetBoardID(2);
        dialog->SetResources(0x3E0, 5);
        dialog->SetSelection(0);
        EXPECT_EQ(dialog->DoModal(), c.result) << ioBase << " " << interrupt;
        // Zero is the expected answer of no row, so both numbers have to come from the dialog.
        ULONG base = 0, number = 0;
        dialog->GetResources(&base, &number);
        EXPECT_EQ(base, c.base) << ioBase << " " << interrupt;
        EXPECT_EQ(number, c.number) << ioBase << " " << interrupt;
    }
    const std::vector<standin::Prompt> shown = user.PromptsOf(standin::PromptKind::MessageBox);
    // One box for each of the three refused rows. The first comes from seven, which was typed into
    // the interrupt box, so the message names that one.
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].text, "The value of box " + std::to_string(standin::config::kInterruptEdit) +
                                 " is not kept: it is no number from 0 to 4294967295.");
}

} // namespace

TEST_F(DialogLibrary, SettingsDialogShowsAndWritesTheValuesOfItsAxissSettings) {
    const GUID controller = AddController();
    const GUID first = AddADCSettings(controller);
    const GUID second = AddADCSettings(controller);
    // Axis 2 shows the second of the two settings objects, as the values set below confirm.
    auto dialog = ADCDialog(2);
    EXPECT_EQ(Value(*dialog, IDC_AXV_VALUE_1), "10");
    EXPECT_EQ(Value(*dialog, IDC_AXV_VALUE_2), "1000");
    // Written past the open dialog, which shows the new value after Refresh.
    store::Builder().Set(second, kInputRange, "5").Commit();
    dialog->Refresh();
    EXPECT_EQ(Value(*dialog, IDC_AXV_VALUE_1), "5");

    Type(*dialog, IDC_AXV_VALUE_2, "250.5");
    // With 0 just the dialog's own axis is written, so the first object keeps 1000.
    dialog->OnApplyChanges(0);
    EXPECT_EQ(store::DurableValue(L"local", second, kFilterCutoff), "250.5");
    EXPECT_EQ(store::DurableValue(L"local", first, kFilterCutoff), "1000");
    // With 1 every axis's settings receive the dialog's values. Box 1 was not typed into, yet its
    // 5 replaces the first object's 10: the shown values are written, not just the edited ones.
    dialog->OnApplyChanges(1);
    EXPECT_EQ(store::DurableValue(L"local", first, kInputRange), "5") << "to every axis";

    // Puts the defaults 10 and 1000 into the boxes and leaves the store alone until the next
    // apply.
    dialog->ResetToDefaults();
    EXPECT_EQ(Value(*dialog, IDC_AXV_VALUE_1), "10");
    EXPECT_EQ(Value(*dialog, IDC_AXV_VALUE_2), "1000");
    EXPECT_EQ(store::DurableValue(L"local", second, kInputRange), "5") << "until it is applied";
    dialog->DestroyWindow();
}

// A new settings set holds the settings of each of its axes: the dialog of axis 3 shows and writes the
// ADC settings in axis 3's own container.
TEST_F(DialogLibrary, SettingsDialogEditsItsAxissSettingsOfANewSettingsSet) {
    const GUID controller = AddController(true);
    CComPtr<IobsConfiguration> local;
    ASSERT_EQ(obsGetConfiguration(L"local", 0, &local), S_OK);
    CComPtr<IobsObject> set, container;
    ASSERT_EQ(local->GetObject(CurrentSet(controller), &set), S_OK);
    // Plain pointers, because the call fills an array. Each one carries a reference that the loop
    // below releases.
    IobsObject* axes[4] = {};
    ULONG count = 0;
    ASSERT_EQ(set->GetReferenceArray(0xEEC0008B, 4, axes, &count), S_OK);
    ASSERT_EQ(count, 4u);
    // The array counts from 0, so this is axis 3. Its container holds a reference of its own and
    // outlives the release of the axes.
    axes[2]->GetReference(0x20C0001B, &container);
    for (IobsObject* axis : axes)
        axis->Release();
    ASSERT_NE(container, nullptr);
    CComPtr<IobsObject> adc;
    count = 0;
    // There is room for one object, and the axis's container is expected to hold just one of
    // these.
    ASSERT_EQ(container->GetReferenceArray(0xEEC00010, 1, &adc, &count), S_OK);
    ASSERT_EQ(count, 1u);
    GUID third = GUID_NULL;
    adc->GetID(&third);
    // A value other than the default 10, so that box 1 proves the dialog read this container and
    // not another axis's.
    store::Builder().Set(third, kInputRange, "3").Commit();

    auto dialog = ADCDialog(3);
    EXPECT_EQ(Value(*dialog, IDC_AXV_VALUE_1), "3");
    EXPECT_EQ(Value(*dialog, IDC_AXV_VALUE_2), "1000") << "the default";
    Type(*dialog, IDC_AXV_VALUE_2, "125");
    dialog->OnApplyChanges(0);
    EXPECT_EQ(store::DurableValue(L"local", third, kFilterCutoff), "125");
    dialog->DestroyWindow();
}

TEST_F(DialogLibrary, SettingsDialogReportsWhatTheUserTypes) {
    AddADCSettings(AddController());
    auto dialog = Make<CAxisConfigurationDlg>("CAxisConfigurationDlg_New", static_cast<CWnd*>(nullptr));
    ASSERT_TRUE(dialog->Create(402, &top));
    static std::vector<std::pair<int, std::string>> reported;
    // The list is static, so it would otherwise keep the reports of an earlier run of this test in
    // the same process.
    reported.clear();
    dialog->SetCallbackFunction(
        [](int argument, int code, void*) {
            // For these two codes the int carries a pointer to text; for the others it is a
            // number. The text is copied at once, so the check below does not depend on how long
            // the pointer stays valid.
            const bool text = code == AXV_CALLBACK_NAME_CHANGED || code == AXV_CALLBACK_SHOW_HELP;
            reported.emplace_back(code, text ? reinterpret_cast<const char*>(static_cast<INT_PTR>(argument))
                                             : std::to_string(argument));
            return 0;
        },
        nullptr);
    dialog->SetSettingsName("Shown");
    EXPECT_TRUE(reported.empty()) << "what the dialog shows is no edit";
    Type(*dialog, IDC_AXV_SETTINGS_NAME, "Typed");
    Type(*dialog, IDC_AXV_VALUE_2, "4000");
    // In this dialog the first value box gives two reports: that an item changed, and then the
    // typed number as the new feedback type.
    Type(*dialog, IDC_AXV_VALUE_1, "3");
    // Moving the focus to a box is what reports the help page, named after the dialog's class and
    // the control.
    SetFocus(GetDlgItem(dialog->m_hWnd, IDC_AXV_VALUE_2));
    EXPECT_EQ(reported, (std::vector<std::pair<int, std::string>>{
                            {AXV_CALLBACK_NAME_CHANGED, "Typed"},
                            {AXV_CALLBACK_ITEM_CHANGED, "0"},
                            {AXV_CALLBACK_ITEM_CHANGED, "0"},
                            {AXV_CALLBACK_FEEDBACK_TYPE_CHANGED, "3"},
                            {AXV_CALLBACK_SHOW_HELP, "::/contexthelp/CAxisConfigurationDlg_1602.html"}}));
    dialog->DestroyWindow();
}

TEST_F(DialogLibrary, ASettingsDialogShowsAStoreFailureAndLeavesNothingWritten) {
    // Holds the default input range of 10, the value that has to survive both failures.
    const GUID settings = AddADCSettings(AddController());
    auto dialog = ADCDialog(1);
    Type(*dialog, IDC_AXV_VALUE_1, "12");
    store::InjectFault({.method = "IobsConfiguration::Commit"});
    user.MessageBoxAnswer(IDOK);
    dialog->OnApplyChanges(0);
    // The value had been set when the commit failed; it must not stay pending, or a later commit
    // would write it.
    EXPECT_FALSE(store::HasPendingChanges(L"local"));
    EXPECT_EQ(store::DurableValue(L"local", settings, kInputRange), "10");
    // Fails for another reason: the text is no number, so the message names the value, its length
    // and the box.
    Type(*dialog, IDC_AXV_VALUE_1, "twelve");
    user.MessageBoxAnswer(IDOK);
    dialog->OnApplyChanges(0);
    EXPECT_FALSE(store::HasPendingChanges(L"local"));
    const std::vector<standin::Prompt> shown = user.PromptsOf(standin::PromptKind::MessageBox);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].text, "The settings could not be saved: Injected failure");
    EXPECT_EQ(shown[1].text, "The settings could not be saved: The value \"twelve\" (6 characters) of box " +
                                 std::to_string(IDC_AXV_VALUE_1) + " is not a number this setting holds.");
    dialog->DestroyWindow();
}

// The settings-set dialogs show the set's stored name until they are given one, report a typed name
// with code 1 and commit the board's settings on apply.
TEST_F(DialogLibrary, TheCurrentSettingsDialogShowsTheSetsNameAndTypeAndReportsATypedName) {
    AddController();
    auto dialog = Make<CLogicalSettingsDlg>("CLogicalSettingsDlg_New", static_cast<CWnd*>(nullptr));
    ASSERT_TRUE(dialog->Create(357, &top));
    dialog->SetBoardID(2);
    // No name was given yet, so the one stored with the board's current set is shown.
    dialog->SetDisplayedName();
    EXPECT_EQ(Text(dialog->m_editSettingsName), "Default");
    EXPECT_EQ(dialog->m_line6.m_hWnd, GetDlgItem(dialog->m_hWnd, IDC_AXV_LINE_6));
    dialog->SetSettingsType();
    EXPECT_EQ(Value(*dialog, IDC_AXV_SETTINGS_TYPE), "Q62x settings");
    static std::vector<std::string> names;
    dialog->SetCallbackFunction(
        [](int argument, int code, void*) {
            // The argument is a pointer to the typed text for this code alone, so other reports
            // are passed over.
            if (code == AXV_CALLBACK_NAME_CHANGED)
                names.push_back(reinterpret_cast<const char*>(static_cast<INT_PTR>(argument)));
            return 0;
        },
        nullptr);
    dialog->SetSettingsName("Shown");
    EXPECT_TRUE(names.empty()) << "what the page shows is no edit of the user's";
    Type(*dialog, IDC_AXV_SETTINGS_NAME, "Typed");
    EXPECT_EQ(names, std::vector<std::string>{"Typed"});
    dialog->OnApplyChanges();
    // The typed name is missing from the list, since it is the user's edit and not a call on the
    // dialog.
    EXPECT_EQ(Operations("CLogicalSettingsDlg"),
              (std::vector<std::string>{"SetBoardID(2)", "SetDisplayedName", "SetSettingsType",
                                        "SetCallbackFunction", "SetSettingsName(Shown)", "OnApplyChanges"}));
    dialog->DestroyWindow();
}

TEST_F(DialogLibrary, TheInitializationPreferencesResetChecksEveryGroup) {
    AddController();
    auto dialog =
        Make<InitializationPropertiesDlg>("InitializationPropertiesDlg_New", static_cast<CWnd*>(nullptr));
    ASSERT_TRUE(dialog->Create(431, &top));
    HWND group = GetDlgItem(dialog->m_hWnd, IDC_AXV_FIRST_GROUP);
    // Setting the check tells the dialog nothing, so the click's notification is sent by hand
    // after it, as a real click would do.
    SendMessageA(group, BM_SETCHECK, BST_UNCHECKED, 0);
    SendMessageA(dialog->m_hWnd, WM_COMMAND, MAKEWPARAM(IDC_AXV_FIRST_GROUP, BN_CLICKED),
                 reinterpret_cast<LPARAM>(group));
    dialog->Refresh();
    EXPECT_EQ(SendMessageA(group, BM_GETCHECK, 0, 0), BST_UNCHECKED) << "the user's choice stays";
    dialog->ResetToDefaults();
    EXPECT_EQ(SendMessageA(group, BM_GETCHECK, 0, 0), BST_CHECKED);
    dialog->DestroyWindow();
}

TEST_F(DialogLibrary, TheSequenceDialogAddsAReferenceBelowTheSelectedPhase) {
    auto dialog = Make<FindReferenceSettingsDlg>("FindReferenceSettingsDlg_New", static_cast<CWnd*>(nullptr));
    ASSERT_TRUE(dialog->Create(432, &top));
    // The phases are top-level items of the tree; this takes the second one.
    HTREEITEM index = dialog->m_sequence.GetNextSiblingItem(dialog->m_sequence.GetRootItem());
    ASSERT_NE(index, nullptr);
    EXPECT_STREQ(dialog->m_sequence.GetItemText(index), "Index");
    // AddReference goes by the selection, so this has to come first.
    dialog->m_sequence.SelectItem(index);
    dialog->AddReference();
    // Found as a child of the phase, which shows the new item was not put beside it.
    HTREEITEM reference = dialog->m_sequence.GetChildItem(index);
    ASSERT_NE(reference, nullptr);
    EXPECT_STREQ(dialog->m_sequence.GetItemText(reference), "Reference");
    dialog->DestroyWindow();
}

TEST_F(DialogLibrary, TheDeviceDialogsShowWhatTheDriverReportsOfTheBoard) {
    standin::driver::AddBoard({.id = 3,
                               .type = 99,
                               .name = "Lumora 3",
                               .drives = {{.type = 2001, .id = 7, .axis = 1, .name = "X"}}});
    auto general = Make<CGeneralPropPage>("CGeneralPropPage_New", static_cast<CWnd*>(nullptr));
    // Board and axis are set before the window is created, so the list is filled without a
    // Refresh.
    general->SetBoardID(3);
    general->SetAxisNumber(1);
    ASSERT_TRUE(general->Create(107, &top));
    const int rows = general->m_list.GetItemCount();
    // The board's name is in the first row and the drive in the last, so fewer than two rows would
    // make the checks below meaningless.
    ASSERT_GE(rows, 2);
    EXPECT_STREQ(general->m_list.GetItemText(0, 1), "Lumora 3");
    EXPECT_STREQ(general->m_list.GetItemText(rows - 1, 1), "X (type 2001, ID 7)");
    auto status = Make<CCommStatus>("CCommStatus_New", static_cast<CWnd*>(nullptr));
    // This dialog takes its board through a public member, which is set before Create as well.
    status->m_boardId = 3;
    ASSERT_TRUE(status->Create(344, &top));
    EXPECT_EQ(Value(*status, IDC_AXV_MODEL_NAME), "Lumora 3");
    EXPECT_EQ(Value(*status, IDC_AXV_FIRST_STATUS_LINE), "Status register 0x0020");
    EXPECT_EQ(status->m_rule3.m_hWnd, GetDlgItem(status->m_hWnd, IDC_AXV_RULE_3));
    general->DestroyWindow();
    status->DestroyWindow();
}
