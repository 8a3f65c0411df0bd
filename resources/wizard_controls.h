// The create-new wizard's templates 106 (page one) and 792 (page two) and their controls, as the
// resource scripts and the module's dialogs name them.
#pragma once

#define IDD_WIZARD_MODELS          106
#define IDD_WIZARD_RESOURCES       792
#define IDC_WIZARD_RULE            1279
#define IDC_WIZARD_MODELS          1227
#define IDC_WIZARD_BOARD_NAME      1230
#define IDC_WIZARD_ADVICE          1381
#define IDC_WIZARD_RESOURCES       1229
#define IDC_WIZARD_CHANGE_SETTINGS 1232
