// Test and host interface of the registry stand-in: one in-memory tree per hive
// (HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER, HKEY_CLASSES_ROOT), filled by tests or from a REGEDIT4 file.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace standin {

// Empties every hive. Handles still open then refer to deleted keys.
void ClearRegistry();

// Keys are paths below a hive ("Software\Brevantis\Ombrio"); missing keys are created. An empty
// value name is the key's default value.
void SetRegistryString(HKEY hive, const std::string& key, const std::string& name, const std::string& text,
                       DWORD type = REG_SZ); // stored with its terminator
void SetRegistryDword(HKEY hive, const std::string& key, const std::string& name, DWORD value);
void SetRegistryValue(HKEY hive, const std::string& key, const std::string& name, DWORD type,
                      const std::vector<BYTE>& data); // stored byte for byte

struct RegistryValue {
    DWORD type;
    std::vector<BYTE> data;
};
std::optional<RegistryValue> GetRegistryValue(HKEY hive, const std::string& key, const std::string& name);
// The text of a REG_SZ or REG_EXPAND_SZ value, up to its terminator.
std::optional<std::string> GetRegistryString(HKEY hive, const std::string& key, const std::string& name);
bool RegistryKeyExists(HKEY hive, const std::string& key);

// Loads a REGEDIT4 text file (a Windows path) into the registry, on top of what it holds:
//   REGEDIT4
//   ; a comment
//   [HKEY_LOCAL_MACHINE\Software\Brevantis\Ombrio]
//   "CurrentPath"="Z:\\opt\\Ombrio\\"       a string; \\ and \" are the only escapes
//   @="the default value"
//   "Count"=dword:0000002a
//   "Bytes"=hex:01,02,ff                     REG_BINARY; hex(2):... gives the type in parentheses,
//                                            and a trailing backslash continues the list on the next line
// A file that cannot be read, is not a regular file of at most kLargestRegistryFile bytes, or holds a
// malformed line changes nothing and answers false; the reason ("file:line: what") goes to *error,
// or to standard error when error is null.
inline constexpr size_t kLargestRegistryFile = 1u << 20;
bool LoadRegistryFile(const std::string& windowsPath, std::string* error = nullptr);

} // namespace standin
