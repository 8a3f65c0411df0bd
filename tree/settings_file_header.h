// The data version of settings: the version a settings file names within its first bytes, and the
// version the installed driver software keeps in a configuration.
#pragma once

#include <windows.h>

#include <obs.h>

// The version in the file's data-version marker (the settings component's id followed by `" min="`
// and the digits), read from the first 1000 bytes; -1 when the file cannot be opened or has no
// marker there. Versions are unsigned 32-bit numbers: larger digits give 4294967295.
LONGLONG ReadSettingsFileHeader(LPCSTR path);
// The settings component's version of the configuration; S_OK with the version unchanged when the
// configuration keeps no component versions.
HRESULT GetInstalledDataVersion(IobsConfiguration* configuration, ULONG* version);
