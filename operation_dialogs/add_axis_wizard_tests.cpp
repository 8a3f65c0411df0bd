/*
 * Runs the whole wizard against a simulated driver and initialization library. Each test describes
 * a controller with its drives, scripts what the user does on each page, runs the wizard modally
 * and then compares the driver's bindings and calls. The script's steps are used up in order, one
 * each time a page waits for the user, and the value a step returns is the button pressed. Inside
 * a step the helpers read the live controls through window messages, so the checks see what the
 * user would see.
 */
#include "operation_dialogs/add_axis_wizard.h"
#include "operation_dialogs/testing/dialog_fixture.h"
#include "resources/operation_dialog_ids.h"

#include <afxres.h>
#include <standin/controls.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using standin::Fault;
using standin::driver::Drive;

// The board every test uses. The two columns below are those of page two's list; column 1 holds
// the device ID on both pages.
constexpr int kBoard = 3;
constexpr int kNameColumn = 2;
constexpr int kNumberColumn = 3;

// A software controller whose drive 40 has axis 1; the drives 5, 2, 26, 1 and 7 (of a type no name is
// known for) are on its network and bound to no axis.
const std::vector<Drive> kDrives = {{.type = 2001, .id = 40, .axis = 1, .name = "X"},
                                    {.type = 2001, .id = 5},
                                    {.type = 2100, .id = 2},
                                    {.type = 3005, .id = 26},
                                    {.type = 1001, .id = 1},
                                    {.type = 4242, .id = 7}};

using Rows = std::vector<std::vector<std::string>>;

// SetUp installs the controller with kDrives. A test that needs other drives resets the driver
// first and adds the board again under the same number.
class AddAxisWizard : public dialog_fixture::OperationDialogTest {
protected:
    void SetUp() override {
        OperationDialogTest::SetUp();
        AddController(kDrives);
    }
    // With axisLimit left at 0 the board reports a limit of 8, which the numbers expected in the
    // tests rest on.
    static void AddController(std::vector<Drive> drives, ULONG axisLimit = 0) {
        ASSERT_TRUE(standin::driver::AddBoard(
            {.id = kBoard, .type = 99, .drives = std::move(drives), .axisLimit = axisLimit}));
    }

    // Leaves the mode at its default of 0, which is add mode. The result is the ID of the button
    // that closed the wizard.
    static INT_PTR RunAddMode() {
        CAddAxisWizard wizard;
        wizard.SetBoardID(kBoard);
        return wizard.DoModal();
    }
    // Everything is set before DoModal, because page one reads the board and the mode as soon as
    // it is shown.
    static INT_PTR RunBindMode(ULONG axisNumber) {
        CAddAxisWizard wizard;
        wizard.SetBoardID(kBoard);
        wizard.SetBindAxisNumber(axisNumber);
        wizard.SetMode(CAddAxisWizard::kBindMode);
        return wizard.DoModal();
    }

    // Each page has only one of the two lists, and GetDlgItem returns null for the other, so the
    // same helper serves both pages.
    static HWND ListOf(const standin::Prompt& page) {
        const HWND devices = GetDlgItem(page.window, IDC_ADD_AXIS_DEVICES);
        return devices ? devices : GetDlgItem(page.window, IDC_ADD_AXIS_AXES);
    }
    static int RowCount(HWND list) { return static_cast<int>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0)); }
    static std::string Cell(HWND list, int row, int column) {
        // Room for 255 characters and the terminator, exactly the longest name that page two's
        // editor passes on.
        char text[256] = {};
        LVITEMA item{};
        item.iSubItem = column;
        item.pszText = text;
        item.cchTextMax = sizeof text;
        SendMessageA(list, LVM_GETITEMTEXTA, row, reinterpret_cast<LPARAM>(&item));
        return text;
    }
    static Rows RowsOf(HWND list) {
        Rows rows;
        // The number of columns comes from the header control, so a column added twice would show
        // up as an extra cell.
        HWND header = reinterpret_cast<HWND>(SendMessageA(list, LVM_GETHEADER, 0, 0));
        const int columns = static_cast<int>(SendMessageA(header, HDM_GETITEMCOUNT, 0, 0));
        for (int row = 0; row < RowCount(list); ++row) {
            rows.emplace_back();
            for (int column = 0; column < columns; ++column)
                rows.back().push_back(Cell(list, row, column));
        }
        return rows;
    }
    // The check box is the row's state image, kept from bit 12 up: image 1 is unticked, image 2
    // ticked. A state of 0x2000 gives 2 - 1 = 1, so ticked; a row without a check box gives -1 and
    // counts as unticked.
    static std::vector<bool> Checks(HWND list) {
        std::vector<bool> checks;
        for (int row = 0; row < RowCount(list); ++row)
            checks.push_back(((SendMessageA(list, LVM_GETITEMSTATE, row, LVIS_STATEIMAGEMASK) >> 12) - 1) ==
                             1);
        return checks;
    }
    // The buttons the page asked its sheet for since the sheet last read its messages; the last one
    // stays on its way to the sheet.
    static std::optional<DWORD> PostedButtons(const standin::Prompt& page) {
        const HWND sheet = GetParent(page.window);
        std::optional<DWORD> last;
        MSG message;
        // One click can post several button states, as the page answers each row that changes.
        // Only the last one decides what the user ends up with.
        while (PeekMessageA(&message, sheet, PSM_SETWIZBUTTONS, PSM_SETWIZBUTTONS, PM_REMOVE))
            last = static_cast<DWORD>(message.lParam);
        // Taking the messages off the queue would otherwise leave the sheet with its old buttons.
        if (last)
            PostMessageA(sheet, PSM_SETWIZBUTTONS, 0, static_cast<LPARAM>(*last));
        return last;
    }
    // Double-clicks the middle of a cell of page two's list.
    static void DoubleClickCell(HWND list, int row, int column) {
        // The message takes its input in the rectangle it fills: left holds the part wanted, top
        // the column.
        RECT cell{LVIR_BOUNDS, column, 0, 0};
        ASSERT_TRUE(SendMessageA(list, LVM_GETSUBITEMRECT, row, reinterpret_cast<LPARAM>(&cell)));
        standin::UserDoubleClickListView(list, {(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2});
    }
    static HWND NumberEditor(const standin::Prompt& page) {
        return GetDlgItem(page.window, IDC_ADD_AXIS_NUMBER_LIST);
    }
    static HWND NameEditor(const standin::Prompt& page) {
        return GetDlgItem(page.window, IDC_ADD_AXIS_NAME_EDIT);
    }
    static std::vector<std::string> Entries(HWND combo) {
        std::vector<std::string> entries;
        for (int i = 0; i < SendMessageA(combo, CB_GETCOUNT, 0, 0); ++i) {
            char text[16] = {};
            SendMessageA(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
            entries.push_back(text);
        }
        return entries;
    }
    // Picks a number in the open number editor and closes its list, as the user does.
    static void PickNumber(const standin::Prompt& page, const char* number) {
        HWND combo = NumberEditor(page);
        // The search starts before the first entry and wants the whole text, so "1" does not find
        // "10".
        standin::UserSelectItem(
            combo, static_cast<int>(SendMessageA(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                                 reinterpret_cast<LPARAM>(number))));
        // Closing the list moves the focus to the axis list, and it is this loss of focus that
        // makes the page take the number.
        standin::UserCloseDropDown(combo);
    }

    // The axis and name of each drive, in the order of the machine.
    static std::vector<std::pair<int, std::string>> Bindings() {
        std::vector<std::pair<int, std::string>> bindings;
        const std::optional<standin::driver::Board> board = standin::driver::FindBoard(kBoard);
        for (const Drive& drive : board->drives)
            bindings.emplace_back(drive.axis, drive.name);
        return bindings;
    }
    static size_t Calls(const std::string& function) {
        size_t calls = 0;
        // The comparison counts as 0 or 1.
        for (const standin::LibraryCall& call : standin::driver::Calls())
            calls += call.function == function;
        return calls;
    }
};

TEST_F(AddAxisWizard, AddModeTicksEveryDeviceByIdAndAddsThemUnderFreeNumbers) {
    responder
        .WizardAction([](const standin::Prompt& page) {
            EXPECT_EQ(page.text, "Add Axis...");
            EXPECT_EQ(page.style, static_cast<UINT>(PSWIZB_NEXT));
            // IDs are shown in hexadecimal but sorted as numbers, so 26 appears as "1a" and comes
            // last. Type 4242 has no name, which leaves its two text cells empty.
            const Rows expected = {
                {"Taveno TSD Servo Drive", "1", "Taveno Single Axis Servo Drive"},
                {"BV-R820", "2", "Lumora Stepper Module"},
                {"BV-R810", "5", "Lumora Servo Module"},
                {"", "7", ""},
                {"Corvell Drives Stelva Drive", "1a", "Corvell Single Axis Stepper Drive"}};
            EXPECT_EQ(RowsOf(ListOf(page)), expected) << "by device ID, without the drive that has its axis";
            EXPECT_EQ(Checks(ListOf(page)), std::vector<bool>(5, true));
            return ID_WIZNEXT;
        })
        .WizardAction([](const standin::Prompt& page) {
            EXPECT_EQ(page.style, static_cast<UINT>(PSWIZB_BACK | PSWIZB_FINISH));
            // Numbers are given out from the top row down. Device 1 finds 1 in use and takes 2, so
            // device 2 has to move on to 3; 5 and 7 keep their IDs; 26 is above the limit and gets
            // 4, the lowest number left.
            const Rows expected = {{"Taveno TSD Servo Drive", "1", "Axis 2", "2"},
                                   {"BV-R820", "2", "Axis 3", "3"},
                                   {"BV-R810", "5", "Axis 5", "5"},
                                   {"", "7", "Axis 7", "7"},
                                   {"Corvell Drives Stelva Drive", "1a", "Axis 4", "4"}};
            EXPECT_EQ(RowsOf(ListOf(page)), expected)
                << "axis 1 is used and 26 lies above the limit 8; no number twice";
            EXPECT_FALSE(IsWindowVisible(NameEditor(page)));
            EXPECT_FALSE(IsWindowVisible(NumberEditor(page)));
            return ID_WIZFINISH;
        });
    EXPECT_EQ(RunAddMode(), ID_WIZFINISH);
    // In the order of kDrives, not of the list: drives 40, 5, 2, 26, 1 and 7.
    const std::vector<std::pair<int, std::string>> expected = {{1, "X"},      {5, "Axis 5"}, {3, "Axis 3"},
                                                               {4, "Axis 4"}, {2, "Axis 2"}, {7, "Axis 7"}};
    EXPECT_EQ(Bindings(), expected);
    EXPECT_EQ(Calls("quel_add_lumora_device"), 1u) << "in one call";
}

TEST_F(AddAxisWizard, BackRestoresTheChecksByDeviceIdAndCancelAddsNothing) {
    responder
        .WizardAction([](const standin::Prompt& page) {
            // Rows 0 and 3 are devices 1 and 7, which leaves 2, 5 and 26 for page two.
            standin::UserCheckListViewItem(ListOf(page), 0, false);
            standin::UserCheckListViewItem(ListOf(page), 3, false);
            return ID_WIZNEXT;
        })
        .WizardAction([](const standin::Prompt& page) {
            EXPECT_EQ(RowCount(ListOf(page)), 3);
            EXPECT_EQ(Cell(ListOf(page), 0, 1), "2");
            // With device 1 unticked nobody takes 2 before device 2 is reached; with all devices
            // ticked it had to make do with 3.
            EXPECT_EQ(Cell(ListOf(page), 0, kNumberColumn), "2") << "its own ID is free again";
            return ID_WIZBACK;
        })
        .WizardAction([](const standin::Prompt& page) {
            // Page one has read its list again by now, so these ticks come from the saved
            // selection and not from the old rows.
            EXPECT_EQ(Checks(ListOf(page)), (std::vector<bool>{false, true, true, false, true}));
            return IDCANCEL;
        });
    EXPECT_EQ(RunAddMode(), IDCANCEL);
    EXPECT_EQ(Calls("quel_add_lumora_device"), 0u);
}

TEST_F(AddAxisWizard, ANumberChosenInTheListTradesPlacesWithTheRowThatHadIt) {
    responder.WizardAnswer(ID_WIZNEXT).WizardAction([](const standin::Prompt& page) {
        DoubleClickCell(ListOf(page), 0, kNumberColumn);
        EXPECT_TRUE(IsWindowVisible(NumberEditor(page)));
        EXPECT_EQ(GetFocus(), NumberEditor(page));
        // Numbers held by other rows, such as 5, are offered too; only those in use on the
        // controller are missing.
        EXPECT_EQ(Entries(NumberEditor(page)), (std::vector<std::string>{"2", "3", "4", "5", "6", "7", "8"}))
            << "1 is used by the controller";
        EXPECT_EQ(Text(NumberEditor(page)), "2") << "the cell's number";
        // Row 2 holds 5 at this point. Row 0 gives up 2 for it, and row 2 is then offered that 2,
        // which no other row holds.
        PickNumber(page, "5");
        EXPECT_FALSE(IsWindowVisible(NumberEditor(page)));
        EXPECT_EQ(GetFocus(), ListOf(page));
        EXPECT_EQ(Cell(ListOf(page), 0, kNumberColumn), "5");
        EXPECT_EQ(Cell(ListOf(page), 2, kNumberColumn), "2") << "the edited row's old number";
        EXPECT_EQ(Cell(ListOf(page), 2, kNameColumn), "Axis 5") << "the name stays";
        return ID_WIZFINISH;
    });
    EXPECT_EQ(RunAddMode(), ID_WIZFINISH);
    // Drive 5 now has axis 2 but is still named after its first number, and drive 1 the other way
    // round.
    EXPECT_EQ(Bindings()[1], (std::pair<int, std::string>{2, "Axis 5"}));
    EXPECT_EQ(Bindings()[4], (std::pair<int, std::string>{5, "Axis 2"}));
}

// With the limit 2, device 9's number 3 lies above it: the row that had the number chosen for device 9
// gets a number that no other row holds.
TEST_F(AddAxisWizard, AReplacementNumberAvoidsTheNumbersOfTheOtherRows) {
    // Removes the controller that SetUp added, since the new one uses the same board number.
    standin::driver::Reset();
    AddController({{.type = 2001, .id = 1}, {.type = 2001, .id = 2}, {.type = 2001, .id = 9}}, 2);
    responder.WizardAnswer(ID_WIZNEXT).WizardAction([](const standin::Prompt& page) {
        // Devices 1 and 2 use up both numbers within the limit, so device 9 is given the next one
        // beyond it.
        EXPECT_EQ(Cell(ListOf(page), 2, kNumberColumn), "3");
        DoubleClickCell(ListOf(page), 2, kNumberColumn);
        EXPECT_EQ(Entries(NumberEditor(page)), (std::vector<std::string>{"1", "2"}));
        // The cell's 3 is not found among the entries, so the editor opens with nothing selected.
        EXPECT_EQ(Text(NumberEditor(page)), "") << "3 is not offered";
        PickNumber(page, "1");
        // Row 0 held 1 and is offered row 2's old 3. That is above the limit, but 1 and 2 are both
        // held by other rows, so 3 it is.
        EXPECT_EQ(Cell(ListOf(page), 0, kNumberColumn), "3") << "not 1 again";
        EXPECT_EQ(Cell(ListOf(page), 1, kNumberColumn), "2");
        EXPECT_EQ(Cell(ListOf(page), 2, kNumberColumn), "1");
        return ID_WIZFINISH;
    });
    EXPECT_EQ(RunAddMode(), ID_WIZFINISH);
    EXPECT_EQ(Bindings(),
              (std::vector<std::pair<int, std::string>>{{3, "Axis 1"}, {2, "Axis 2"}, {1, "Axis 3"}}));
}

TEST_F(AddAxisWizard, ANumberEditorClosedWithoutANumberKeepsTheRowsNumber) {
    standin::driver::Reset();
    // The limit of 1 leaves device 9 with 2, a number the editor cannot offer.
    AddController({{.type = 2001, .id = 1}, {.type = 2001, .id = 9}}, 1);
    responder.WizardAnswer(ID_WIZNEXT).WizardAction([](const standin::Prompt& page) {
        DoubleClickCell(ListOf(page), 1, kNumberColumn);
        EXPECT_EQ(Entries(NumberEditor(page)), std::vector<std::string>{"1"});
        // Nothing was picked, so the editor's text is empty and the commit changes neither this
        // row nor the one holding 1.
        standin::UserCloseDropDown(NumberEditor(page));
        EXPECT_EQ(Cell(ListOf(page), 1, kNumberColumn), "2");
        EXPECT_EQ(Cell(ListOf(page), 0, kNumberColumn), "1");
        return IDCANCEL;
    });
    EXPECT_EQ(RunAddMode(), IDCANCEL);
}

TEST_F(AddAxisWizard, FinishWithTheNameEditorOpenTakesTheNameAndStays) {
    responder.WizardAnswer(ID_WIZNEXT)
        .WizardAction([](const standin::Prompt& page) {
            DoubleClickCell(ListOf(page), 1, 0);
            EXPECT_FALSE(IsWindowVisible(NameEditor(page))) << "the Device column is not edited";
            DoubleClickCell(ListOf(page), 1, kNameColumn);
            EXPECT_TRUE(IsWindowVisible(NameEditor(page)));
            EXPECT_EQ(Text(NameEditor(page)), "Axis 3");
            SetWindowTextA(NameEditor(page), "Gantry Y");
            // The page refuses to finish while an editor is open, so the wizard stays and the next
            // step meets page two again.
            return ID_WIZFINISH;
        })
        .WizardAction([](const standin::Prompt& page) {
            EXPECT_EQ(Cell(ListOf(page), 1, kNameColumn), "Gantry Y");
            EXPECT_FALSE(IsWindowVisible(NameEditor(page)));
            return ID_WIZFINISH;
        });
    EXPECT_EQ(RunAddMode(), ID_WIZFINISH);
    // Device 2 keeps the number 3 it was given; only the name was edited.
    EXPECT_EQ(Bindings()[2], (std::pair<int, std::string>{3, "Gantry Y"}));
}

TEST_F(AddAxisWizard, NamesLongerThanTheDriverTakesAreCut) {
    responder.WizardAnswer(ID_WIZNEXT).WizardAction([](const standin::Prompt& page) {
        DoubleClickCell(ListOf(page), 0, kNameColumn);
        SetWindowTextA(NameEditor(page), std::string(300, 'n').c_str());
        // Moving the focus away is enough to commit the name, without pressing Finish.
        SetFocus(ListOf(page));
        EXPECT_EQ(Cell(ListOf(page), 0, kNameColumn).size(), 255u) << "what the editor holds";
        return ID_WIZFINISH;
    });
    EXPECT_EQ(RunAddMode(), ID_WIZFINISH);
    // The 300 characters are cut twice: to 255 when the editor is read, then to 254 for the
    // driver.
    EXPECT_EQ(Bindings()[4].second, std::string(254, 'n'));
}

TEST_F(AddAxisWizard, BindModeKeepsOneCheckAndBindsThatDeviceWithoutAName) {
    responder.WizardAction([](const standin::Prompt& page) {
        const HWND list = ListOf(page);
        EXPECT_EQ(page.style, static_cast<UINT>(PSWIZB_FINISH));
        EXPECT_EQ(Checks(list), (std::vector<bool>{true, false, false, false, false}));
        // The page clears row 0 before the new tick is applied, so only row 2 remains ticked.
        standin::UserCheckListViewItem(list, 2, true);
        EXPECT_EQ(Checks(list), (std::vector<bool>{false, false, true, false, false}));
        EXPECT_EQ(PostedButtons(page), static_cast<DWORD>(PSWIZB_FINISH));
        // Selecting a row is a change of its state like a tick, so it clears the checks as well,
        // but sets none.
        standin::UserClickListViewItem(list, 4);
        EXPECT_EQ(Checks(list), std::vector<bool>(5, false)) << "a selection clears the check";
        EXPECT_EQ(PostedButtons(page), static_cast<DWORD>(0)) << "nothing to finish";
        // Row 1 is device 2, the one expected on axis 6 below.
        standin::UserCheckListViewItem(list, 1, true);
        EXPECT_EQ(PostedButtons(page), static_cast<DWORD>(PSWIZB_FINISH));
        return ID_WIZFINISH;
    });
    EXPECT_EQ(RunBindMode(6), ID_WIZFINISH);
    // The name stays empty, since bind mode passes none to the driver.
    const std::vector<std::pair<int, std::string>> expected = {{1, "X"}, {0, ""}, {6, ""},
                                                               {0, ""},  {0, ""}, {0, ""}};
    EXPECT_EQ(Bindings(), expected) << "device 2 has axis 6";
}

TEST_F(AddAxisWizard, WithoutDevicesThePageSaysSoAndOffersNothing) {
    struct Case {
        const char* what;
        std::vector<Drive> drives;
        std::optional<Fault> fault;
    };
    const Case cases[] = {
        {"every drive has its axis", {{.type = 2001, .id = 40, .axis = 1}}, std::nullopt},
        {"the list cannot be read", kDrives,
         Fault{.function = "quel_get_lumora_device_list", .status = -70205}},
    };
    for (const Case& c : cases) {
        standin::driver::Reset();
        // The board is built anew for each case, and the fault is set only after the reset.
        AddController(c.drives);
        if (c.fault)
            standin::driver::InjectFault(*c.fault);
        standin::ScriptedResponder script;
        script.WizardAction([&](const standin::Prompt& page) {
            EXPECT_EQ(page.style, static_cast<UINT>(PSWIZB_DISABLEDFINISH)) << c.what;
            EXPECT_EQ(
                RowsOf(ListOf(page)),
                (Rows{{"There are no axes available to add. All axes are already added or no new axes have "
                       "been connected"}}))
                << c.what;
            // Grid lines alone: the message row must not offer a check box.
            EXPECT_EQ(SendMessageA(ListOf(page), LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0), LVS_EX_GRIDLINES)
                << c.what;
            return IDCANCEL;
        });
        EXPECT_EQ(RunAddMode(), IDCANCEL) << c.what;
    }
}

// The driver is given the table's capacity and never more than 16 devices are listed; a failed list
// after a good one lists nothing, not the devices of the one before.
TEST_F(AddAxisWizard, TheListHoldsAtMostSixteenDevicesAndAFailedListNone) {
    standin::driver::Reset();
    std::vector<Drive> drives;
    // Added from 20 down to 1, so the first 16 found are 20 to 5. Sorted by ID, the list then
    // starts with 5.
    for (ULONG id = 20; id > 0; --id)
        drives.push_back({.type = 2001, .id = id});
    AddController(drives);
    responder
        .WizardAction([](const standin::Prompt& page) {
            EXPECT_EQ(RowCount(ListOf(page)), 16);
            EXPECT_EQ(Cell(ListOf(page), 0, 1), "5") << "the first 16 found, by ID";
            // Page one has already read its list here, so the fault strikes at the next reading,
            // when the user comes back.
            standin::driver::InjectFault({.function = "quel_get_lumora_device_list", .status = -70205});
            return ID_WIZNEXT;
        })
        .WizardAnswer(ID_WIZBACK)
        .WizardAction([](const standin::Prompt& page) {
            // The single row is the message; none of the 16 earlier devices is left.
            EXPECT_EQ(RowCount(ListOf(page)), 1);
            EXPECT_EQ(page.style, static_cast<UINT>(PSWIZB_DISABLEDFINISH));
            return IDCANCEL;
        });
    EXPECT_EQ(RunAddMode(), IDCANCEL);
}

TEST_F(AddAxisWizard, ADriverErrorShowsItsDescriptionAndTheWizardCloses) {
    struct Case {
        const char* what;
        // Which call for the error description fails: 0 for none, 1 for the one that reads the
        // size, 2 for the one that reads the text.
        int failingDescriptionCall;
        std::string text;
    };
    const Case cases[] = {
        {"described", 0, "Error -70199: Another drive device already uses this axis number."},
        {"the size cannot be read", 1, ""},
        {"the text cannot be read", 2, ""},
    };
    for (const Case& c : cases) {
        // Faults and recorded dialogs of the case before would distort this one. The board can
        // stay, because a failed add binds nothing.
        standin::driver::ClearFaults();
        standin::config::ClearDialogCalls();
        standin::driver::InjectFault({.function = "quel_add_lumora_device", .status = QUEL_E_AXIS_IN_USE});
        if (c.failingDescriptionCall)
            standin::driver::InjectFault({.function = "quel_get_error_description",
                                          .call = c.failingDescriptionCall,
                                          .status = -70001});
        standin::ScriptedResponder script;
        // Bind mode starts with the first row ticked, so Finish can be pressed at once; the second
        // answer closes the error dialog.
        script.WizardAnswer(ID_WIZFINISH).DialogAnswer(IDOK);
        // The wizard closes as finished even though the driver refused the device.
        EXPECT_EQ(RunBindMode(2), ID_WIZFINISH) << c.what;
        const std::vector<standin::Prompt> errors = script.PromptsOf(standin::PromptKind::Dialog);
        ASSERT_EQ(errors.size(), 1u) << c.what;
        EXPECT_EQ(errors[0].style, standin::config::kErrorDialog) << c.what;
        // Without a readable description the dialog still appears, only with empty text.
        EXPECT_EQ(errors[0].text, c.text) << c.what;
        // Index 4 is drive 1, the first row of the list and so the one that was ticked.
        EXPECT_EQ(Bindings()[4].first, 0) << c.what << ": nothing bound";
    }
}

// The library's answers are the limit and the numbers in use: the numbers chosen without them, and the
// numbers the editor offers.
TEST_F(AddAxisWizard, WithoutTheLibrarysAnswersTheNumbersFollowWhatIsKnown) {
    struct Case {
        const char* what;
        const char* failing;
        // The call that fails, counted from 1; persistent makes the later ones fail too. The
        // service object is fetched only once per wizard, so a single failure lasts, whereas the
        // limit is asked for again for each row.
        int call;
        bool persistent;
        std::vector<std::string> numbers;
        size_t offered;
    };
    // Without a limit it counts as 0: every ID lies above it, numbers are handed out in sequence
    // and the editor offers none. Without the numbers in use, device 1 can take 1 and device 26
    // gets 3. In the last case only the reading that fills the page fails; the editor asks again,
    // learns that 1 is in use and offers 7 numbers instead of 8.
    const Case cases[] = {
        {"no service object", "AXVInit_GetServices", 1, false, {"1", "2", "3", "4", "5"}, 0},
        {"no limit", "IAXVInitServices::GetAttribute", 1, true, {"2", "3", "4", "5", "6"}, 0},
        {"no count of the numbers in use",
         "IAXVInitServices::GetAttributeList",
         1,
         true,
         {"1", "2", "5", "7", "3"},
         8},
        {"no numbers in use", "IAXVInitServices::GetAttributeList", 2, false, {"1", "2", "5", "7", "3"}, 7},
    };
    for (const Case& c : cases) {
        // A persistent fault would otherwise carry over into the next case.
        standin::axvinit::ClearFaults();
        standin::axvinit::InjectFault(
            {.function = c.failing, .call = c.call, .status = E_FAIL, .persistent = c.persistent});
        standin::ScriptedResponder script;
        script.WizardAnswer(ID_WIZNEXT).WizardAction([&](const standin::Prompt& page) {
            std::vector<std::string> numbers;
            for (int row = 0; row < RowCount(ListOf(page)); ++row)
                numbers.push_back(Cell(ListOf(page), row, kNumberColumn));
            EXPECT_EQ(numbers, c.numbers) << c.what;
            DoubleClickCell(ListOf(page), 0, kNumberColumn);
            EXPECT_EQ(Entries(NumberEditor(page)).size(), c.offered) << c.what;
            return IDCANCEL;
        });
        EXPECT_EQ(RunAddMode(), IDCANCEL) << c.what;
    }
}

} // namespace
