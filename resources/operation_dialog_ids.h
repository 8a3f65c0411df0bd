// The module's dialog templates of the device operations, their controls and texts: the ids the
// resource scripts and the code that runs them share.
#pragma once

// The add-axis wizard's pages.
#define IDD_ADD_AXIS_SELECT      798
#define IDD_ADD_AXIS_NAME        799
#define IDC_ADD_AXIS_RULE        1279
#define IDC_ADD_AXIS_DEVICES     9002 // page one: the drive devices found, with check boxes
#define IDC_ADD_AXIS_AXES        9000 // page two: the chosen devices with name and number
#define IDC_ADD_AXIS_NAME_EDIT   9006 // page two: the editor of a name
#define IDC_ADD_AXIS_NUMBER_LIST 9009 // page two: the editor of an axis number

// The configuration-dialog library's progress displays: saving or restoring the controller defaults,
// and initializing the controller.
#define IDD_DEFAULTS_PROGRESS   375
#define IDD_INITIALIZE_PROGRESS 435

// The change-board-ID dialog.
#define IDD_CHANGE_BOARD_ID 597
#define IDC_BOARD_ID_LIST   1542

// Texts.
#define IDS_NO_AXES_TO_ADD       527
#define IDS_BOARD_IDS_UNREADABLE 598
