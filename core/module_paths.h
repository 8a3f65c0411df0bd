// The module's own folder and the folder one level up.
#pragma once

#include <windows.h>

#include <string>

// The module's own file name.
inline constexpr char kModuleFileName[] = "AxivaneUI.obx";
// Ombrio's registry key, below HKEY_LOCAL_MACHINE or HKEY_CURRENT_USER.
inline constexpr char kHostRegistryKey[] = "Software\\Brevantis\\Ombrio";

// The folder of the module's file, with a trailing backslash; empty when the path has none.
std::string GetModuleDirectory(HMODULE module);
// The folder of this module's own file, with a trailing backslash.
std::string GetOwnModuleDirectory();
// Goes one folder up: "C:\a\b\" and "C:\a\b" both become "C:\a\"; "C:\" and "abc" become "".
void StripLastPathComponent(std::string& path);
// The module's help file: in the folder above the module's own, "Help\axivane.chm".
const std::string& GetModuleHelpFile();
