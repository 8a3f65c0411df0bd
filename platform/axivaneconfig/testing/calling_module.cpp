// The resources of a module that hosts the library's dialogs: a settings template with its two value
// boxes, the templates of the settings-set, sequence and device dialogs, the two progress templates and
// a progress text.
#include <AxivaneConfig.h>
#include <standin/dialog_resources.h>
#include <standin/resources.h>

namespace {

using standin::DialogUnits;

// The controls of template 402. The two value boxes carry the ids that kValueControls lists, in
// the same order, so the box at index i goes with attributes[i] of a SettingsValues. The caption
// has id -1 because its text is fixed here and needs no lookup by id.
const standin::DialogControl kSettingsControls[] = {
    {IDC_AXV_SETTINGS_NAME, "Edit", "", ES_AUTOHSCROLL | WS_BORDER | WS_VISIBLE, 0,
     DialogUnits(10, 7, 150, 12)},
    {IDC_AXV_LINE_1, "Static", "", SS_ETCHEDHORZ | WS_VISIBLE, 0, DialogUnits(10, 22, 247, 1)},
    {-1, "Static", "ADC Settings", SS_LEFT | WS_VISIBLE, 0, DialogUnits(10, 26, 150, 10)},
    {IDC_AXV_LINE_2, "Static", "", SS_ETCHEDHORZ | WS_VISIBLE, 0, DialogUnits(10, 40, 247, 1)},
    {IDC_AXV_VALUE_1, "Edit", "", ES_AUTOHSCROLL | WS_BORDER | WS_VISIBLE, 0, DialogUnits(10, 50, 60, 12)},
    {IDC_AXV_VALUE_2, "Edit", "", ES_AUTOHSCROLL | WS_BORDER | WS_VISIBLE, 0, DialogUnits(10, 70, 60, 12)},
    {IDC_AXV_LINE_3, "Static", "", SS_ETCHEDHORZ | WS_VISIBLE, 0, DialogUnits(10, 120, 247, 1)},
};
// Shared by templates 375 and 435, so a change here alters both progress dialogs. The text field
// leaves a margin of 7 units on each side of their 194 by 24 area: 7 + 180 + 7 = 194 and 7 + 10 +
// 7 = 24.
const standin::DialogControl kProgressControls[] = {
    {IDC_AXV_PROGRESS_TEXT, "Static", "", SS_LEFT | WS_VISIBLE, 0, DialogUnits(7, 7, 180, 10)},
};

// The name box has the same id as in the settings and preferences templates; a control id has to
// be unique only within its own dialog.
const standin::DialogControl kCurrentSettingsControls[] = {
    {IDC_AXV_SETTINGS_NAME, "Edit", "", ES_AUTOHSCROLL | WS_BORDER | WS_VISIBLE, 0,
     DialogUnits(10, 7, 150, 12)},
    {IDC_AXV_LINE_1, "Static", "", SS_BLACKFRAME | WS_VISIBLE, 0, DialogUnits(10, 22, 247, 1)},
    {IDC_AXV_SETTINGS_TYPE, "Static", "", SS_LEFT | WS_VISIBLE, 0, DialogUnits(10, 26, 150, 10)},
    {IDC_AXV_LINE_6, "Static", "", SS_BLACKFRAME | WS_VISIBLE, 0, DialogUnits(10, 120, 247, 1)},
};
// BS_AUTOCHECKBOX makes the box toggle its own check mark on a click, without code in the parent
// dialog.
const standin::DialogControl kPreferencesControls[] = {
    {IDC_AXV_SETTINGS_NAME, "Edit", "", ES_AUTOHSCROLL | WS_BORDER | WS_VISIBLE, 0,
     DialogUnits(10, 7, 150, 12)},
    {IDC_AXV_FIRST_GROUP, "Button", "Axis Configuration", BS_AUTOCHECKBOX | WS_VISIBLE, 0,
     DialogUnits(10, 30, 120, 10)},
};
// The tree covers template 432 completely, so its 276 by 237 units must change together with the
// size given in kDialogs.
const standin::DialogControl kSequenceControls[] = {
    {IDC_AXV_SEQUENCE_TREE, "SysTreeView32", "", WS_VISIBLE, 0, DialogUnits(0, 0, 276, 237)},
};
// As with the tree, the list's 300 by 200 units equal the size of template 107.
const standin::DialogControl kDeviceListControls[] = {
    {IDC_AXV_DEVICE_LIST, "SysListView32", "", 0x0001 | WS_VISIBLE, 0, DialogUnits(0, 0, 300, 200)},
};
// The first status line shows its preset text until code replaces it, whereas the model name
// starts out empty.
const standin::DialogControl kStatusControls[] = {
    {IDC_AXV_MODEL_NAME, "Static", "", SS_LEFT | WS_VISIBLE, 0, DialogUnits(40, 12, 200, 8)},
    {IDC_AXV_FIRST_STATUS_LINE, "Static", "Not used by this controller", SS_LEFT | WS_VISIBLE, 0,
     DialogUnits(40, 38, 200, 8)},
    {IDC_AXV_RULE_3, "Static", "", SS_BLACKFRAME | WS_VISIBLE, 0, DialogUnits(10, 180, 365, 1)},
};

// The pages are WS_CHILD templates to be placed inside a parent window, and DS_CONTROL lets the
// Tab key move between their controls and the parent's. Only the two progress dialogs are
// captioned popups that stand on their own. The numeric ids must stay equal to those by which the
// dialogs are requested.
const standin::DialogTemplate kDialogs[] = {
    {357, "", DS_CONTROL | WS_CHILD, 0, standin::DialogSize(332, 230),
     BV_DIALOG_CONTROLS(kCurrentSettingsControls)},
    {431, "", DS_CONTROL | WS_CHILD, 0, standin::DialogSize(335, 262),
     BV_DIALOG_CONTROLS(kPreferencesControls)},
    {432, "", DS_CONTROL | WS_CHILD, 0, standin::DialogSize(276, 237), BV_DIALOG_CONTROLS(kSequenceControls)},
    {107, "", DS_CONTROL | WS_CHILD, 0, standin::DialogSize(300, 200),
     BV_DIALOG_CONTROLS(kDeviceListControls)},
    {344, "", DS_CONTROL | WS_CHILD, 0, standin::DialogSize(385, 198), BV_DIALOG_CONTROLS(kStatusControls)},
    {402, "", DS_CONTROL | WS_CHILD, 0, standin::DialogSize(270, 130), BV_DIALOG_CONTROLS(kSettingsControls)},
    {375, "Axivane", WS_POPUP | WS_CAPTION, 0, standin::DialogSize(194, 24),
     BV_DIALOG_CONTROLS(kProgressControls)},
    {435, "Axivane", WS_POPUP | WS_CAPTION, 0, standin::DialogSize(194, 24),
     BV_DIALOG_CONTROLS(kProgressControls)},
};

const standin::StringResource kStrings[] = {{561, "Saving Initialization Settings to FLASH ..."}};
const standin::IconResource kIcons[] = {{103, "board"}};

} // namespace

// The tables above have internal linkage, so other source files cannot name them; these two
// macros, used outside the unnamed namespace, take them up.
BV_DIALOG_TABLE_WITHOUT_PAGES(kDialogs);
BV_RESOURCE_TABLE(kStrings, kIcons);
