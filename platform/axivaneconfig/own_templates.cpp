// The library's own dialog templates, and its export table: one factory function per dialog class.
#include <AxivaneConfig.h>
#include <standin/axivaneconfig.h>
#include <standin/dialog_resources.h>
#include <standin/kernel32.h>

namespace {

using standin::DialogUnits;
using standin::config::kErrorText;
using standin::config::kInterruptEdit;
using standin::config::kIoBaseEdit;
using standin::config::kSettingsList;

// All three templates below share this frame. It has a caption but no sizing border, so the fixed
// control positions always match the size of the window.
constexpr DWORD kDialogStyle = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;

// The text control starts empty, and ErrorDialog::OnInitDialog fills it. At 8 vertical units to a
// line, its 40 units hold five lines, and longer text is cut off.
const standin::DialogControl kErrorControls[] = {
    {kErrorText, "Static", "", SS_LEFT | WS_VISIBLE, 0, DialogUnits(7, 7, 230, 40)},
    {IDOK, "Button", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 0, DialogUnits(95, 52, 50, 14)},
};

// The list box deliberately lacks LBS_SORT. ChangeSettingsDialog::OnOK uses the selected row as an
// index into the sets as listed, so sorted rows would choose the wrong set.
const standin::DialogControl kChangeSettingsControls[] = {
    {-1, "Static", "Select the settings used to initialize the device:", SS_LEFT | WS_VISIBLE, 0,
     DialogUnits(7, 7, 200, 10)},
    {kSettingsList, "ListBox", "", LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 0,
     DialogUnits(7, 20, 200, 80)},
    {IDOK, "Button", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 0, DialogUnits(100, 106, 50, 14)},
    {IDCANCEL, "Button", "Cancel", BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 0, DialogUnits(157, 106, 50, 14)},
};

// Neither edit box has ES_NUMBER, because the base is shown and typed as 0x hexadecimal.
// ChangeResourceDialog::OnOK checks the text instead.
const standin::DialogControl kChangeResourceControls[] = {
    {-1, "Static", "Input/Output Range:", SS_LEFT | WS_VISIBLE, 0, DialogUnits(7, 9, 80, 10)},
    {kIoBaseEdit, "Edit", "", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 0,
     DialogUnits(90, 7, 60, 14)},
    {-1, "Static", "Interrupt:", SS_LEFT | WS_VISIBLE, 0, DialogUnits(7, 27, 80, 10)},
    {kInterruptEdit, "Edit", "", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 0,
     DialogUnits(90, 25, 60, 14)},
    {IDOK, "Button", "OK", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 0, DialogUnits(43, 48, 50, 14)},
    {IDCANCEL, "Button", "Cancel", BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 0, DialogUnits(100, 48, 50, 14)},
};

// Each size is the far edge of the controls plus a margin of 7 units. In the change-settings
// dialog, Cancel ends at 157 + 50 = 207 across and 106 + 14 = 120 down, which gives 214 by 127.
// Moving a control means working out the size again.
const standin::DialogTemplate kDialogs[] = {
    {standin::config::kErrorDialog, "Axivane Driver Error", kDialogStyle, 0, standin::DialogSize(244, 73),
     BV_DIALOG_CONTROLS(kErrorControls)},
    {standin::config::kChangeSettingsDialog, "Change Current Settings", kDialogStyle, 0,
     standin::DialogSize(214, 127), BV_DIALOG_CONTROLS(kChangeSettingsControls)},
    {standin::config::kChangeResourceDialog, "Change Resource Settings", kDialogStyle, 0,
     standin::DialogSize(157, 69), BV_DIALOG_CONTROLS(kChangeResourceControls)},
};

} // namespace

BV_DIALOG_TABLE_WITHOUT_PAGES(kDialogs);

// __COUNTER__ goes up by one at each use in the translation unit, so this holds its value just
// before the export rows. Keep it directly ahead of them.
constexpr int kFirstOrdinal = __COUNTER__;
static const standin::ExportEntry rows[] = {
#include "exports.inc"
};
BV_EXPORT_TABLE(rows);
