// The window messages by which items talk to their pages. An item sends them through the host, which
// delivers them to every open page of the item before the call returns; every page answers 0.
#pragma once

#include <windows.h>

namespace PageMessage {
// wParam 0: save the dialog's values; 1: save them to all axes.
inline constexpr UINT ApplyChanges = WM_USER + 1;
// Reload the dialog's values from the store.
inline constexpr UINT Refresh = WM_USER + 2;
// Load the defaults of the settings into the dialog.
inline constexpr UINT ResetToDefaults = WM_USER + 3;
// wParam: the new settings name (a zero-terminated ANSI string, valid only during the call).
inline constexpr UINT SettingsNameChanged = WM_USER + 4;
// wParam: the address of a ULONG that receives the axis type (1 stepper, 2 sinusoidal commutation).
inline constexpr UINT AskAxisType = WM_USER + 0x17;
// wParam: the new feedback type.
inline constexpr UINT FeedbackTypeChanged = WM_USER + 0x19;
} // namespace PageMessage

// The host notification (IobHost::NotifyItem) that the set of views or children of an item changed.
inline constexpr ULONG kNotifyViewsChanged = 1494;
