// Ombrio's whole-configuration export and import, run through the provider's configuration expert.
#pragma once

#include <obprovider.h>

#include <optional>
#include <ostream>
#include <string>

namespace ombrio {

// Exports the local configuration's settings sets into a package file.
HRESULT ExportConfiguration(IobProvider* provider, const std::string& packagePath, std::ostream& out);
// Imports a package file into the configuration of the system (created empty when it is new):
// committed when the expert's import succeeds, reverted otherwise. Prints the package's data version
// and, per settings set, its name and whether the import upgrades it to the installed data version
// (when that is known).
HRESULT ImportConfiguration(IobProvider* provider, const std::string& packagePath, const std::wstring& system,
                            std::ostream& out, std::optional<DWORD> installedVersion = std::nullopt);
// The data version of the data dictionary library (a Windows path), as the module reads it; nothing
// when the library or its description cannot be had.
std::optional<DWORD> DataVersionOf(const std::string& dataDictionaryPath);

} // namespace ombrio
