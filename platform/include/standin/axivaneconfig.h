// Test interface of the configuration-dialog library stand-in (AxivaneConfig.dll): the operations its
// dialogs were asked for, a settings dialog's callback as the dialog raises it, the progress shown,
// and the templates and controls of the library's own dialogs (for the responder's scripts).
#pragma once

#include <windows.h>

#include <AxivaneConfigIds.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace standin::config {

// One operation of a dialog: its class ("CADCSettingsDlg", "CErrorDlg", ...), its window at the time
// (null before it is created), the operation and its arguments in text form.
struct DialogCall {
    std::string dialog;
    HWND window;
    std::string operation;
    std::string arguments;
};
std::vector<DialogCall> DialogCalls();
void ClearDialogCalls();
// Called with each operation as it is recorded; null for none.
void SetDialogCallObserver(std::function<void(const DialogCall&)> observer);

// Makes the settings dialog of that window call its registered callback with the argument and the
// code, as the dialog does when something outside it must react; the callback's result, or nothing
// when the window is no settings dialog or no callback is registered.
std::optional<int> RaiseCallback(HWND dialog, int argument, int code);

// The range and position of a progress dialog of that window.
struct Progress {
    int lower;
    int upper;
    int step;
    int position;
};
std::optional<Progress> ProgressOf(HWND dialog);

// The library's own templates and their controls.
inline constexpr UINT kErrorDialog = IDD_AXV_ERROR;
inline constexpr UINT kChangeSettingsDialog = IDD_AXV_CHANGE_SETTINGS;
inline constexpr UINT kChangeResourceDialog = IDD_AXV_CHANGE_RESOURCE;
inline constexpr int kErrorText = IDC_AXV_ERROR_TEXT;
inline constexpr int kSettingsList = IDC_AXV_SETTINGS_LIST;
inline constexpr int kIoBaseEdit = IDC_AXV_IO_BASE;
inline constexpr int kInterruptEdit = IDC_AXV_INTERRUPT;

} // namespace standin::config
