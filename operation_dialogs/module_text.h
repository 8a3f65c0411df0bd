// Texts of the module's string table, as the dialogs show them.
#pragma once

#include <windows.h>

#include <string>

// The text of the current resource module's string table, in a buffer of 256 characters; empty when
// there is none.
std::string LoadModuleText(UINT id);
