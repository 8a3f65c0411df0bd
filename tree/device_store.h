// The store access the device's operations share: texts of stored objects, the configurations of the
// local and the remote systems, and the revert that ends a failed change.
#pragma once

#include "store/obs_pointers.h"

#include <string>

// A string attribute; the store's text is freed. A failure raises CobsException.
std::wstring ReadStoredString(const IobsObjectPtr& object, ULONG attribute);
// The configuration of the system through the host's store services, or none.
IobsConfigurationPtr OpenHostConfiguration(LPCWSTR system);
// The local configuration; when it cannot be opened, CobsException.
IobsConfigurationPtr OpenLocalConfiguration();
// Drops every uncommitted change of the configuration (when there is one); a failure of the revert
// itself is left to the store.
void RevertChanges(const IobsConfigurationPtr& configuration);
