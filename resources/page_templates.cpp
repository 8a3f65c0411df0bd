// The module's templates (US English) of the dialogs that the settings-set, command, device and firmware
// pages host: Current Settings (357), Initialization Preferences (431), Vector Spaces (483), Sequence
// (432), the device list of General and Onboard Memory Manager (107), Status (344), CANopen Settings
// (484) and the firmware download (102). Rectangles are given in dialog units.
#include "resources/dialog_templates.h"

#include <AxivaneConfig.h>
#include <commctrl.h>
#include <QuelDown.h>

namespace {

using standin::DialogUnits;

// The 16-bit form of -1. Controls of one template share it, so GetDlgItem cannot tell them apart;
// a control that code has to reach needs an id of its own.
constexpr int kUnnamed = 0xFFFF;
// WS_CHILD places the page inside its host's window, and DS_CONTROL lets the Tab key and mnemonics
// run through the host's controls and the page's as one dialog.
constexpr DWORD kPageDialogStyle = DS_CONTROL | WS_CHILD | WS_VISIBLE;
constexpr DWORD kLine = SS_BLACKFRAME | SS_SUNKEN | WS_VISIBLE;
constexpr DWORD kText = SS_LEFT | WS_VISIBLE;
constexpr DWORD kEdit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_VISIBLE;
// Checking an automatic radio button clears the others of its group, and a new group starts at a
// control with WS_GROUP. No style here has it, so the radio buttons of a template form one group;
// a second set in the same template would need WS_GROUP.
constexpr DWORD kOption = BS_AUTORADIOBUTTON | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kCheck = BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE;
// The height given to a drop-down list covers the opened list, while the closed box takes its
// height from the font. So lists 60 units high can stand 18 units apart, as at y 112 and 130 of
// Initialization Preferences.
constexpr DWORD kList = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kPush = BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE;
constexpr DWORD kGroup = BS_GROUPBOX | WS_VISIBLE;
constexpr DWORD kReport = LVS_REPORT | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP | WS_VISIBLE;
// The board icon of the device templates.
constexpr DWORD kIcon = SS_ICON | WS_VISIBLE;
// A class name that is a GUID in braces stands for an OLE control, not a window class. The
// system's dialog manager cannot create it on its own; the page's host has to contain it.
constexpr char kVectorSpaceControl[] = "{ADFBCF6A-FFD3-4433-BC11-5247D23E86EE}";
constexpr char kStatusIndicator[] = "{D940E4BE-6079-11CE-88CB-0020AF6845F6}";
// The starting text of a status line; a line that nothing sets goes on reading this.
constexpr char kNotUsed[] = "Not used by this controller";

const standin::DialogControl kCurrentSettings[] = {
    {IDC_AXV_SETTINGS_NAME, "Edit", "", kEdit, 0, DialogUnits(10, 7, 150, 12)},
    {IDC_AXV_LINE_1, "Static", "", kLine, 0, DialogUnits(10, 24, 247, 1)},
    {kUnnamed, "Static", "Type of settings:", kText, 0, DialogUnits(10, 30, 60, 8)},
    {IDC_AXV_SETTINGS_TYPE, "Static", "", kText, 0, DialogUnits(75, 30, 182, 8)},
    {kUnnamed, "Static", "Choose the default configuration the settings are set up from.", kText, 0,
     DialogUnits(10, 42, 247, 8)},
    {IDC_AXV_LINE_2, "Static", "", kLine, 0, DialogUnits(10, 56, 247, 1)},
    {IDC_AXV_OPEN_LOOP_STEPPER, "Button", "Open-loop stepper", kOption, 0, DialogUnits(10, 64, 55, 10)},
    {kUnnamed, "Static", "Step pulses without position feedback.", kText, 0, DialogUnits(67, 64, 215, 16)},
    {IDC_AXV_LINE_3, "Static", "", kLine, 0, DialogUnits(67, 86, 215, 1)},
    {IDC_AXV_CLOSED_LOOP_STEPPER, "Button", "Closed-loop stepper", kOption, 0, DialogUnits(10, 94, 55, 10)},
    {kUnnamed, "Static", "Step pulses corrected by an encoder.", kText, 0, DialogUnits(67, 94, 215, 16)},
    {IDC_AXV_LINE_4, "Static", "", kLine, 0, DialogUnits(67, 116, 215, 1)},
    {IDC_AXV_SERVO, "Button", "Servo", kOption, 0, DialogUnits(10, 124, 55, 10)},
    {kUnnamed, "Static", "A servo loop closed on the encoder.", kText, 0, DialogUnits(67, 124, 215, 16)},
    {IDC_AXV_LINE_5, "Static", "", kLine, 0, DialogUnits(67, 146, 215, 1)},
    {IDC_AXV_CUSTOM, "Button", "Custom", kOption, 0, DialogUnits(10, 154, 55, 10)},
    {kUnnamed, "Static", "A configuration of your own:", kText, 0, DialogUnits(67, 154, 215, 8)},
    {IDC_AXV_CUSTOM_LIST, "ComboBox", "", kList, 0, DialogUnits(67, 166, 150, 60)},
    {IDC_AXV_LINE_6, "Static", "", kLine, 0, DialogUnits(10, 215, 247, 1)},
};

// The check boxes of the groups take consecutive ids: index i is IDC_AXV_FIRST_GROUP + i, at y 72
// + 12 * i, so Vector Spaces, index 7, stands at 156. Moving a label to another index changes what
// that id means. The other options and the intervals count from bases of their own in the same
// way.
const standin::DialogControl kInitializationPreferences[] = {
    {IDC_AXV_SETTINGS_NAME, "Edit", "", kEdit, 0, DialogUnits(10, 7, 150, 12)},
    {IDC_AXV_LINE_1, "Static", "", kLine, 0, DialogUnits(10, 24, 247, 1)},
    {kUnnamed, "Static", "Initialization Preferences", kText, 0, DialogUnits(10, 30, 150, 8)},
    {kUnnamed, "Static", "What an initialization writes to the controller.", kText, 0,
     DialogUnits(10, 40, 247, 8)},
    {IDC_AXV_LINE_2, "Static", "", kLine, 0, DialogUnits(10, 54, 247, 1)},
    {kUnnamed, "Button", "Initialization Options", kGroup, 0, DialogUnits(10, 60, 150, 130)},
    {IDC_AXV_FIRST_GROUP + 0, "Button", "Axis Configuration", kCheck, 0, DialogUnits(18, 72, 130, 10)},
    {IDC_AXV_FIRST_GROUP + 1, "Button", "Motion I/O", kCheck, 0, DialogUnits(18, 84, 130, 10)},
    {IDC_AXV_FIRST_GROUP + 2, "Button", "Control Loop", kCheck, 0, DialogUnits(18, 96, 130, 10)},
    {IDC_AXV_FIRST_GROUP + 3, "Button", "Trajectory", kCheck, 0, DialogUnits(18, 108, 130, 10)},
    {IDC_AXV_FIRST_GROUP + 4, "Button", "Find Reference", kCheck, 0, DialogUnits(18, 120, 130, 10)},
    {IDC_AXV_FIRST_GROUP + 5, "Button", "Digital I/O", kCheck, 0, DialogUnits(18, 132, 130, 10)},
    {IDC_AXV_FIRST_GROUP + 6, "Button", "Encoder and ADC", kCheck, 0, DialogUnits(18, 144, 130, 10)},
    {IDC_AXV_FIRST_GROUP + 7, "Button", "Vector Spaces", kCheck, 0, DialogUnits(18, 156, 130, 10)},
    {IDC_AXV_ALL_GROUPS, "Button", "Initialize with all Groups", kCheck, 0, DialogUnits(18, 172, 130, 10)},
    {kUnnamed, "Button", "Other Options", kGroup, 0, DialogUnits(170, 60, 150, 130)},
    {IDC_AXV_FIRST_OPTION + 0, "Button", "Clear pending errors", kCheck, 0, DialogUnits(178, 72, 130, 10)},
    {IDC_AXV_FIRST_OPTION + 1, "Button", "Enable the axes", kCheck, 0, DialogUnits(178, 84, 130, 10)},
    {IDC_AXV_FIRST_OPTION + 2, "Button", "Verify the settings", kCheck, 0, DialogUnits(178, 96, 130, 10)},
    {kUnnamed, "Static", "Servo interval:", kText, 0, DialogUnits(178, 114, 60, 8)},
    {IDC_AXV_FIRST_INTERVAL + 0, "ComboBox", "", kList, 0, DialogUnits(240, 112, 70, 60)},
    {kUnnamed, "Static", "Trajectory interval:", kText, 0, DialogUnits(178, 132, 60, 8)},
    {IDC_AXV_FIRST_INTERVAL + 1, "ComboBox", "", kList, 0, DialogUnits(240, 130, 70, 60)},
    {IDC_AXV_LINE_3, "Static", "", kLine, 0, DialogUnits(10, 247, 247, 1)},
};

const standin::DialogControl kVectorSpaces[] = {
    {IDC_AXV_VECTOR_SPACES, kVectorSpaceControl, "", WS_TABSTOP | WS_VISIBLE, 0, DialogUnits(0, 0, 186, 170)},
};

const standin::DialogControl kSequence[] = {
    {IDC_AXV_SEQUENCE_TREE, WC_TREEVIEWA, "",
     TVS_HASBUTTONS | TVS_HASLINES | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 0, DialogUnits(0, 0, 276, 237)},
};

// A template holds neither columns nor rows; in report view the list stays blank until code has
// inserted its columns.
const standin::DialogControl kDeviceList[] = {
    {IDC_AXV_DEVICE_LIST, WC_LISTVIEWA, "", kReport, 0, DialogUnits(0, 0, 300, 200)},
};

// Seven status lines, each with its indicator to its left.
constexpr standin::DialogControl StatusLine(int index) {
    // The last line, index 6, stands at 38 + 16 * 6 = 134 and ends at 142, above the rule at 152;
    // an eighth line would run into that rule.
    return {IDC_AXV_FIRST_STATUS_LINE + index,       "Static", kNotUsed, kText, 0,
            DialogUnits(40, 38 + 16 * index, 200, 8)};
}
constexpr standin::DialogControl StatusIndicator(int index) {
    // Twelve units high and starting two above its text, which is eight high, so both are centred
    // on the same height: 36 + 6 = 38 + 4.
    return {IDC_AXV_FIRST_STATUS_INDICATOR + index,  kStatusIndicator, "", WS_VISIBLE, 0,
            DialogUnits(20, 36 + 16 * index, 12, 12)};
}

// The text "#349" names the icon resource by its number. The Move Complete label and field begin
// disabled, and the label has an id of its own, through which code can enable it along with the
// field.
const standin::DialogControl kStatus[] = {
    {kUnnamed, "Static", "#349", kIcon, 0, DialogUnits(10, 7, 20, 20)},
    {IDC_AXV_MODEL_NAME, "Static", "Q624 Board", kText, 0, DialogUnits(40, 12, 200, 8)},
    {IDC_AXV_RULE_1, "Static", "", kLine, 0, DialogUnits(10, 30, 365, 1)},
    StatusLine(0),
    StatusIndicator(0),
    StatusLine(1),
    StatusIndicator(1),
    StatusLine(2),
    StatusIndicator(2),
    StatusLine(3),
    StatusIndicator(3),
    StatusLine(4),
    StatusIndicator(4),
    StatusLine(5),
    StatusIndicator(5),
    StatusLine(6),
    StatusIndicator(6),
    {IDC_AXV_RULE_2, "Static", "", kLine, 0, DialogUnits(10, 152, 365, 1)},
    {IDC_AXV_TEST_RESOURCES, "Button", "&Test Resources", kPush, 0, DialogUnits(10, 160, 70, 14)},
    {IDC_AXV_RESET_DEVICE, "Button", "Reset Device", kPush, 0, DialogUnits(90, 160, 70, 14)},
    {1384, "Static", "Move Complete Status", kText | WS_DISABLED, 0, DialogUnits(170, 163, 80, 8)},
    {IDC_AXV_MOVE_COMPLETE, "Edit", "", kEdit | ES_READONLY | WS_DISABLED, 0, DialogUnits(255, 160, 60, 12)},
    {IDC_AXV_RULE_3, "Static", "", kLine, 0, DialogUnits(10, 180, 365, 1)},
    {IDC_AXV_STATUS_TEXT, "Edit", "", kEdit | ES_READONLY, 0, DialogUnits(10, 184, 365, 12)},
};

// Rows are 18 units apart, and a list starts two units above its label so that the text inside
// lines up. A template cannot check a radio button, so code has to choose Yes or No.
const standin::DialogControl kCANopenSettings[] = {
    {kUnnamed, "Static", "#349", kIcon, 0, DialogUnits(10, 7, 20, 20)},
    {IDC_AXV_MODEL_NAME, "Static", "Q624 Board", kText, 0, DialogUnits(40, 12, 190, 8)},
    {IDC_AXV_RULE_1, "Static", "", kLine, 0, DialogUnits(10, 30, 221, 1)},
    {kUnnamed, "Static", "Drive Vendor", kText, 0, DialogUnits(10, 40, 60, 8)},
    {IDC_AXV_DRIVE_VENDOR, "ComboBox", "", kList, 0, DialogUnits(80, 38, 120, 60)},
    {kUnnamed, "Static", "Baud Rate", kText, 0, DialogUnits(10, 58, 60, 8)},
    {IDC_AXV_BAUD_RATE, "ComboBox", "", kList, 0, DialogUnits(80, 56, 120, 60)},
    {kUnnamed, "Static", "Interface", kText, 0, DialogUnits(10, 76, 60, 8)},
    {IDC_AXV_INTERFACE, "ComboBox", "", kList, 0, DialogUnits(80, 74, 120, 60)},
    {kUnnamed, "Static", "Extended", kText, 0, DialogUnits(10, 94, 60, 8)},
    {IDC_AXV_EXTENDED_YES, "Button", "Yes", kOption, 0, DialogUnits(80, 93, 30, 10)},
    {IDC_AXV_EXTENDED_NO, "Button", "No", kOption, 0, DialogUnits(120, 93, 30, 10)},
    {IDC_AXV_RULE_2, "Static", "", kLine, 0, DialogUnits(10, 112, 221, 1)},
    {IDC_AXV_SAVE_TO_CONTROLLER, "Button", "Save Settings To Controller", kPush, 0,
     DialogUnits(10, 122, 110, 14)},
};

// Margins and gap are 7 units: the tree ends at 127, the list runs from 134 to 369, and 369 + 7
// gives the width of 376 in kTemplates; the height is 7 + 203 + 7 = 217.
const standin::DialogControl kFirmwareDownload[] = {
    {IDC_QUELDOWN_BOARDS, WC_TREEVIEWA, "",
     TVS_HASBUTTONS | TVS_HASLINES | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 0, DialogUnits(7, 7, 120, 203)},
    {IDC_QUELDOWN_COMPONENTS, WC_LISTVIEWA, "", kReport, 0, DialogUnits(134, 7, 235, 203)},
};

// The sizes are written by hand and do not follow from the controls. A control that reaches past
// its dialog is cut off, so moving one may call for a new size here. In Status the rules end at 10
// + 365 = 375, within 385.
const standin::DialogTemplate kTemplates[] = {
    {357, "", kPageDialogStyle, 0, standin::DialogSize(332, 230), BV_DIALOG_CONTROLS(kCurrentSettings)},
    {431, "", kPageDialogStyle, 0, standin::DialogSize(335, 262),
     BV_DIALOG_CONTROLS(kInitializationPreferences)},
    {483, "", kPageDialogStyle, 0, standin::DialogSize(186, 170), BV_DIALOG_CONTROLS(kVectorSpaces)},
    {432, "", kPageDialogStyle, 0, standin::DialogSize(276, 237), BV_DIALOG_CONTROLS(kSequence)},
    {107, "", kPageDialogStyle, 0, standin::DialogSize(300, 200), BV_DIALOG_CONTROLS(kDeviceList)},
    {344, "", kPageDialogStyle, 0, standin::DialogSize(385, 198), BV_DIALOG_CONTROLS(kStatus)},
    {484, "", kPageDialogStyle, 0, standin::DialogSize(241, 147), BV_DIALOG_CONTROLS(kCANopenSettings)},
    {102, "", kPageDialogStyle, 0, standin::DialogSize(376, 217), BV_DIALOG_CONTROLS(kFirmwareDownload)},
};

} // namespace

// The span views the static table without copying it.
std::span<const standin::DialogTemplate> PageTemplates() {
    return kTemplates;
}
