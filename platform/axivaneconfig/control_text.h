// The texts of the controls of the library's dialogs: written, read whole, and a typed settings name
// checked before a dialog keeps it.
#pragma once

#include <windows.h>

#include <string>

namespace axivaneconfig {

void SetControlText(HWND dialog, int control, const std::string& text);
// The control's whole text, however long: its length is asked first.
std::string ControlText(HWND dialog, int control);
// Whether the dialog keeps a typed settings name: one longer than the store holds a text is refused
// with a message box, and the dialog keeps nothing of it.
bool KeepsTypedName(HWND dialog, const std::string& name);

} // namespace axivaneconfig
