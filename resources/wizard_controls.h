// The controls of the create-new wizard's templates 106 (page one) and 792 (page two), as the module's
// dialogs address them.
#pragma once

inline constexpr unsigned kWizardOneTemplate = 106;
inline constexpr unsigned kWizardTwoTemplate = 792;
inline constexpr int IDC_WIZARD_RULE = 1279;
inline constexpr int IDC_WIZARD_MODELS = 1227;
inline constexpr int IDC_WIZARD_BOARD_NAME = 1230;
inline constexpr int IDC_WIZARD_ADVICE = 1381;
inline constexpr int IDC_WIZARD_RESOURCES = 1229;
inline constexpr int IDC_WIZARD_CHANGE_SETTINGS = 1232;
