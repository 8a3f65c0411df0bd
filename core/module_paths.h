// The module's own folder and the folder one level up.
#pragma once

#include <windows.h>

#include <string>

// The folder of the module's file, with a trailing backslash; empty when the path has none.
std::string GetModuleDirectory(HMODULE module);
// The folder of this module's own file, with a trailing backslash.
std::string GetOwnModuleDirectory();
// Goes one folder up: "C:\a\b\" and "C:\a\b" both become "C:\a\"; "C:\" and "abc" become "".
void StripLastPathComponent(std::string& path);
