// The module's dialog templates of the device operations, their controls and texts: the ids the
// templates and the code that runs them share.
#pragma once

#include <windows.h>

// The add-axis wizard's pages.
inline constexpr UINT IDD_ADD_AXIS_SELECT = 798;
inline constexpr UINT IDD_ADD_AXIS_NAME = 799;
inline constexpr int IDC_ADD_AXIS_RULE = 1279;
inline constexpr int IDC_ADD_AXIS_DEVICES = 9002;     // page one: the drive devices found, with check boxes
inline constexpr int IDC_ADD_AXIS_AXES = 9000;        // page two: the chosen devices with name and number
inline constexpr int IDC_ADD_AXIS_NAME_EDIT = 9006;   // page two: the editor of a name
inline constexpr int IDC_ADD_AXIS_NUMBER_LIST = 9009; // page two: the editor of an axis number

// The configuration-dialog library's progress displays: saving or restoring the controller defaults,
// and initializing the controller.
inline constexpr UINT IDD_DEFAULTS_PROGRESS = 375;
inline constexpr UINT IDD_INITIALIZE_PROGRESS = 435;

// The change-board-ID dialog.
inline constexpr UINT IDD_CHANGE_BOARD_ID = 597;
inline constexpr int IDC_BOARD_ID_LIST = 1542;

// Texts.
inline constexpr UINT IDS_NO_AXES_TO_ADD = 527;
inline constexpr UINT IDS_BOARD_IDS_UNREADABLE = 598;
