// The module's dialog templates of the device operations (US English): the two pages of the add-axis
// wizard, the change-board-ID dialog and the configuration-dialog library's progress displays of saving
// or restoring the controller defaults (375) and of initializing the controller (435), which the module's
// table joins. Sizes and positions are in pixels.
#pragma once

#include "resources/operation_dialog_ids.h"

#include <AxivaneConfig.h>
#include <commctrl.h>
#include <standin/dialog_resources.h>

namespace operation_dialogs {

// The id of a control no one addresses: -1 as a template's 16-bit control id keeps it.
inline constexpr int kUnnamed = 0xFFFF;
inline constexpr DWORD kWizardPageStyle = WS_CHILD | WS_CAPTION | WS_VISIBLE;
inline constexpr SIZE kWizardPageSize = {410, 220};
inline constexpr RECT kWizardPrompt = {10, 10, 400, 26};
inline constexpr RECT kWizardRule = {10, 32, 400, 34};
inline constexpr RECT kWizardList = {10, 42, 400, 210};

inline constexpr standin::DialogControl kSelectControls[] = {
    {kUnnamed, "Static", "Select the axes you would like to add to your system:", SS_LEFT | WS_VISIBLE, 0,
     kWizardPrompt},
    {IDC_ADD_AXIS_RULE, "Static", "", SS_ETCHEDHORZ | WS_VISIBLE, 0, kWizardRule},
    {IDC_ADD_AXIS_DEVICES, WC_LISTVIEWA, "", LVS_REPORT | LVS_SINGLESEL | WS_BORDER | WS_TABSTOP | WS_VISIBLE,
     0, kWizardList},
};

inline constexpr standin::DialogControl kNameControls[] = {
    {kUnnamed, "Static", "Name and number your axes:", SS_LEFT | WS_VISIBLE, 0, kWizardPrompt},
    {IDC_ADD_AXIS_RULE, "Static", "", SS_ETCHEDHORZ | WS_VISIBLE, 0, kWizardRule},
    {IDC_ADD_AXIS_AXES, WC_LISTVIEWA, "",
     LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 0, kWizardList},
    {IDC_ADD_AXIS_NAME_EDIT, "Edit", "", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 0, {10, 42, 110, 60}},
    {IDC_ADD_AXIS_NUMBER_LIST,
     "ComboBox",
     "",
     CBS_DROPDOWNLIST | CBS_SORT | WS_VSCROLL | WS_TABSTOP,
     0,
     {10, 42, 110, 160}},
};

inline constexpr standin::DialogControl kChangeBoardIdControls[] = {
    {kUnnamed,
     "Static",
     "Select the new board ID from the list below.  After selecting the new ID, click OK.  You will then "
     "need to reboot the computer where the controller is installed.",
     SS_LEFT | WS_VISIBLE,
     0,
     {10, 10, 330, 58}},
    {IDC_BOARD_ID_LIST,
     "ComboBox",
     "",
     CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_VISIBLE,
     0,
     {10, 68, 110, 188}},
    {IDOK, "Button", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 0, {180, 68, 255, 91}},
    {IDCANCEL, "Button", "Cancel", BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 0, {265, 68, 340, 91}},
};

// The library writes what is going on into the text.
inline constexpr standin::DialogControl kProgressControls[] = {
    {IDC_AXV_PROGRESS_TEXT, "Static", "", SS_LEFT | WS_VISIBLE, 0, standin::DialogUnits(7, 7, 180, 10)},
};
inline constexpr DWORD kProgressStyle = DS_MODALFRAME | WS_POPUP | WS_CAPTION;
inline constexpr SIZE kProgressSize = standin::DialogSize(194, 24);

inline constexpr standin::DialogTemplate kOperationDialogTemplates[] = {
    {IDD_ADD_AXIS_SELECT, "Add Axis...", kWizardPageStyle, 0, kWizardPageSize,
     BV_DIALOG_CONTROLS(kSelectControls)},
    {IDD_ADD_AXIS_NAME, "", kWizardPageStyle, 0, kWizardPageSize, BV_DIALOG_CONTROLS(kNameControls)},
    {IDD_CHANGE_BOARD_ID,
     "Change Board ID",
     DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
     0,
     {350, 101},
     BV_DIALOG_CONTROLS(kChangeBoardIdControls)},
    {IDD_DEFAULTS_PROGRESS, "Axivane", kProgressStyle, 0, kProgressSize,
     BV_DIALOG_CONTROLS(kProgressControls)},
    {IDD_INITIALIZE_PROGRESS, "Axivane", kProgressStyle, 0, kProgressSize,
     BV_DIALOG_CONTROLS(kProgressControls)},
};

} // namespace operation_dialogs
