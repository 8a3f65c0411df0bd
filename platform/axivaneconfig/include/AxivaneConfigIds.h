// The resource ids of the configuration-dialog library's dialogs: its own templates and their controls,
// and the controls of the templates that a calling module carries for it. Code and resource scripts
// name them alike.
#pragma once

// The library's own dialogs, which it carries itself: their templates and controls.
#define IDD_AXV_ERROR           9001
#define IDD_AXV_CHANGE_SETTINGS 9002
#define IDD_AXV_CHANGE_RESOURCE 9003
#define IDC_AXV_ERROR_TEXT      1001 // the error dialog's text
#define IDC_AXV_SETTINGS_LIST   1001 // the change-settings dialog's list of settings names
#define IDC_AXV_IO_BASE         1001 // the change-resource dialog's input/output base (hexadecimal)
#define IDC_AXV_INTERRUPT       1002 // and its interrupt

// The controls every settings template carries: the settings-name edit box at the top and three
// separator lines (under the name, under the description, at the bottom).
#define IDC_AXV_SETTINGS_NAME 1256
#define IDC_AXV_LINE_1        1257
#define IDC_AXV_LINE_2        1260
#define IDC_AXV_LINE_3        1265

// The edit boxes of the settings values a settings template carries.
#define IDC_AXV_VALUE_1 1601
#define IDC_AXV_VALUE_2 1602

// The control of the progress templates (375 and 435, carried by the calling module) that tells what
// is going on.
#define IDC_AXV_PROGRESS_TEXT 1001

// The separator lines and rules of the settings-set and device templates beyond the three above.
#define IDC_AXV_LINE_4 1267
#define IDC_AXV_LINE_5 1268
#define IDC_AXV_LINE_6 1269
#define IDC_AXV_RULE_1 1279
#define IDC_AXV_RULE_2 1280
#define IDC_AXV_RULE_3 1281

// The one control a vector-space, find-sequence or device-list template carries.
#define IDC_AXV_VECTOR_SPACES 1518
#define IDC_AXV_SEQUENCE_TREE 1410
#define IDC_AXV_DEVICE_LIST   1208

// The Current Settings template's type of settings, its four default configurations (option buttons)
// and the list of custom configurations.
#define IDC_AXV_SETTINGS_TYPE       1261
#define IDC_AXV_OPEN_LOOP_STEPPER   1270
#define IDC_AXV_CLOSED_LOOP_STEPPER 1271
#define IDC_AXV_SERVO               1272
#define IDC_AXV_CUSTOM              1273
#define IDC_AXV_CUSTOM_LIST         1274

// The Initialization Preferences template's check boxes: one per group of settings, then "Initialize
// with all Groups", then the three other options; its two interval lists.
#define IDC_AXV_FIRST_GROUP    1301
#define IDC_AXV_ALL_GROUPS     1309
#define IDC_AXV_FIRST_OPTION   1310
#define IDC_AXV_FIRST_INTERVAL 1313

// The status and CANopen templates: the board's model name, the seven status lines and their
// indicators, the buttons; the CANopen lists and the extended-frame option buttons.
#define IDC_AXV_MODEL_NAME             1249
#define IDC_AXV_FIRST_STATUS_LINE      1241
#define IDC_AXV_FIRST_STATUS_INDICATOR 1529
#define IDC_AXV_TEST_RESOURCES         1206
#define IDC_AXV_RESET_DEVICE           1250
#define IDC_AXV_MOVE_COMPLETE          1228
#define IDC_AXV_STATUS_TEXT            1233
#define IDC_AXV_DRIVE_VENDOR           1527
#define IDC_AXV_BAUD_RATE              1523
#define IDC_AXV_INTERFACE              1526
#define IDC_AXV_EXTENDED_YES           1524
#define IDC_AXV_EXTENDED_NO            1525
#define IDC_AXV_SAVE_TO_CONTROLLER     1264
