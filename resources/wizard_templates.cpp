// The templates (US English) of the create-new wizard's two pages: the virtual controller models
// (106) and the resources given to the new board (792). Rectangles are given in dialog units.
#include "resources/dialog_templates.h"
#include "resources/wizard_controls.h"

#include <commctrl.h>

namespace {

using standin::DialogUnits;

// Shared by controls that code does not tell apart by id; the wizard's other controls have ids
// from wizard_controls.h.
constexpr int kUnnamed = 0xFFFF;
constexpr DWORD kWizardStyle = DS_CONTROL | WS_CHILD | WS_VISIBLE;
constexpr DWORD kText = SS_LEFT | WS_VISIBLE;
constexpr DWORD kRule = SS_ETCHEDHORZ | WS_VISIBLE;
constexpr DWORD kIcon = SS_ICON | WS_VISIBLE;

// The text "#103" names the icon by its resource number. LBS_NOTIFY makes the list box report
// selection changes and double clicks to the page, which would otherwise not hear of them.
const standin::DialogControl kModels[] = {
    {kUnnamed, "Static", "#103", kIcon, 0, DialogUnits(7, 7, 20, 20)},
    {kUnnamed, "Static", "Select the type of Virtual Axivane Device you wish to install and click on Finish.",
     kText, 0, DialogUnits(35, 10, 220, 16)},
    {IDC_WIZARD_RULE, "Static", "", kRule, 0, DialogUnits(7, 32, 250, 1)},
    {IDC_WIZARD_MODELS, "ListBox", "", LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 0,
     DialogUnits(7, 40, 250, 80)},
};

// The board name and the advice have ids, so code can replace their starting texts. The button
// ends at 217 + 70 = 287, flush with the list's right edge, 7 + 280.
const standin::DialogControl kResources[] = {
    {kUnnamed, "Static", "#103", kIcon, 0, DialogUnits(7, 7, 20, 20)},
    {IDC_WIZARD_BOARD_NAME, "Static", "Unknown Board", kText, 0, DialogUnits(35, 10, 220, 8)},
    {IDC_WIZARD_ADVICE, "Static",
     "Click on Finish if the resources assigned are acceptable.  Remember to reboot the computer to "
     "complete the installation of your device.",
     kText, 0, DialogUnits(35, 22, 220, 24)},
    {IDC_WIZARD_RULE, "Static", "", kRule, 0, DialogUnits(7, 50, 280, 1)},
    {IDC_WIZARD_RESOURCES, WC_LISTVIEWA, "", LVS_REPORT | LVS_SINGLESEL | WS_BORDER | WS_TABSTOP | WS_VISIBLE,
     0, DialogUnits(7, 58, 280, 70)},
    {IDC_WIZARD_CHANGE_SETTINGS, "Button", "Change Settings ...", BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 0,
     DialogUnits(217, 134, 70, 14)},
};

// The widths leave a margin of 7 units on both sides: 7 + 250 + 7 = 264 and 7 + 280 + 7 = 294.
// Widening a list calls for a new size here.
const standin::DialogTemplate kTemplates[] = {
    {kWizardOneTemplate, "", kWizardStyle, 0, standin::DialogSize(264, 130), BV_DIALOG_CONTROLS(kModels)},
    {kWizardTwoTemplate, "", kWizardStyle, 0, standin::DialogSize(294, 155), BV_DIALOG_CONTROLS(kResources)},
};

} // namespace

// Views the static table; nothing is copied.
std::span<const standin::DialogTemplate> WizardTemplates() {
    return kTemplates;
}
