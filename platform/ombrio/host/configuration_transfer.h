// Ombrio's whole-configuration export and import, run through the provider's configuration expert.
#pragma once

#include <obprovider.h>

#include <ostream>
#include <string>

namespace ombrio {

// Exports the local configuration's settings sets into a package file.
HRESULT ExportConfiguration(IobProvider* provider, const std::string& packagePath, std::ostream& out);
// Imports a package file into the configuration of the system (created empty when it is new):
// committed when the expert's import succeeds, reverted otherwise.
HRESULT ImportConfiguration(IobProvider* provider, const std::string& packagePath, const std::wstring& system,
                            std::ostream& out);

} // namespace ombrio
