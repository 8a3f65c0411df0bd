// Dialog templates and HTML pages for the window tests.
#include <commctrl.h>
#include <standin/dialog_resources.h>

namespace {

using standin::DialogControl;
using standin::DialogTemplate;

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;

// The last four numbers are left, top, right and bottom: the OK button runs from 190 to 265, 75
// wide, within the dialog's width of 280.
const DialogControl kBoardIdControls[] = {
    {-1, "Static", "Select the new board ID from the list below.", kChild | SS_LEFT, 0, {10, 10, 270, 40}},
    {1542, "ComboBox", "", kChild | CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 0, {10, 50, 100, 150}},
    {IDOK, "Button", "OK", kChild | BS_DEFPUSHBUTTON | WS_TABSTOP, 0, {190, 50, 265, 73}},
    {IDCANCEL, "Button", "Cancel", kChild | BS_PUSHBUTTON | WS_TABSTOP, 0, {190, 80, 265, 103}},
    {1232, "Button", "Change Settings ...", kChild | BS_PUSHBUTTON, 0, {10, 80, 110, 103}},
};

const DialogControl kPageControls[] = {
    {1279, "Static", "", kChild | SS_BLACKFRAME | SS_SUNKEN, 0, {15, 40, 385, 42}},
    {1208, WC_LISTVIEWA, "", kChild | LVS_REPORT | LVS_SINGLESEL, 0, {15, 50, 385, 190}},
    {1256, "Edit", "Settings 1", kChild | ES_AUTOHSCROLL | WS_TABSTOP, 0, {15, 10, 200, 30}},
};

// A class id in braces stands where a window class name would, and the rectangle covers the whole
// 279 by 276 of dialog 483.
const DialogControl kActiveXControls[] = {
    {1518, "{ADFBCF6A-FFD3-4433-BC11-5247D23E86EE}", "", kChild, 0, {0, 0, 279, 276}},
};

// The list has no items of its own; the wizard test adds one through the page's window.
const DialogControl kWizardOneControls[] = {
    {1227, "ListBox", "", kChild | LBS_NOTIFY | WS_VSCROLL, 0, {10, 40, 300, 150}},
};

// Built without kChild, as this edit lacks WS_VISIBLE and so starts hidden.
const DialogControl kWizardTwoControls[] = {
    {9006, "Edit", "", WS_CHILD | ES_AUTOHSCROLL, 0, {10, 40, 100, 60}},
};

// The ids are those the tests' pages pass to their constructors, and the captions of 798 and 799
// become the wizard's titles. Page 799 is larger, 340 by 180 against 320 by 160.
const DialogTemplate kDialogs[] = {
    {597,
     "Change Board ID",
     DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
     0,
     {280, 110},
     BV_DIALOG_CONTROLS(kBoardIdControls)},
    {377, "", DS_CONTROL | WS_CHILD, 0, {400, 200}, BV_DIALOG_CONTROLS(kPageControls)},
    {483, "", DS_CONTROL | WS_CHILD, 0, {279, 276}, BV_DIALOG_CONTROLS(kActiveXControls)},
    {798, "Add Axis...", WS_CHILD | WS_CAPTION, 0, {320, 160}, BV_DIALOG_CONTROLS(kWizardOneControls)},
    {799,
     "Name and number your axes:",
     WS_CHILD | WS_CAPTION,
     0,
     {340, 180},
     BV_DIALOG_CONTROLS(kWizardTwoControls)},
};

const standin::HtmlResource kPages[] = {
    {773, "<html><head><title>Brevantis</title></head><body><h1>Remote Device</h1></body></html>"},
};

} // namespace

BV_DIALOG_TABLE(kDialogs, kPages);
