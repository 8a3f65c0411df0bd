// Where the maker's libraries are looked for when they are bound on first use: the module's own
// folder first, then a list of further folders, then the system's search order.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

// The preferred folder, without a trailing backslash; empty until set.
const char* GetDelayLoadDirectory();
const std::vector<std::string>& GetDelayLoadSearchDirectories();

// Makes the folder of that module's file the preferred folder (empty when the path can't be read).
void SetDelayLoadDirectoryFromModule(HMODULE module);
void AddDelayLoadSearchDirectory(const std::string& folder);
