// Ombrio's store services: obs.dll and obsutils.dll, loaded once from Ombrio's install folder, and
// the one function through which the module opens a configuration.
#pragma once

#include <windows.h>

#include <atlbase.h>
#include <obs.h>

// Reads Ombrio's install folder from the registry ("SelfRegisteredPath", else "CurrentPath"), once
// per process.
void GetHostInstallPath();

// Loads obs.dll and obsutils.dll from Ombrio's install folder, once per process; they stay loaded.
void LoadHostServices();

// Opens the configuration of a system (L"local", a remote system's name, or null) with the install
// folder as the current directory, which is restored afterwards. Answers the configuration, or null.
// When `result` is not null it receives obsGetConfiguration's result, or E_FAIL when the store library
// is not available.
CComPtr<IobsConfiguration> __cdecl GetHostConfiguration(DWORD flags, LPCWSTR systemName, HRESULT* result);
