// Ombrio's export and import package: the package a whole-configuration export fills and an import
// reads, and its file.
#pragma once

#include <obexpert.h>

#include <string>

namespace ombrio {

// A file that is not a whole, well-formed package (the value of STG_E_INVALIDHEADER).
inline constexpr HRESULT kNotAPackage = static_cast<HRESULT>(0x800300FB);

// An empty package. Its configuration is the store's configuration of a system name of its own
// ("package:" and a new GUID), which no other package shares.
HRESULT CreatePackage(IobpcPackage** package);

// Writes the package's streams and objects to a file (a Windows path), replacing it only when the
// whole package has been written.
HRESULT SavePackage(IobpcPackage* package, const std::string& windowsPath);

// A new package with the streams and objects of a file written by SavePackage. A file that is not a
// whole, well-formed package gives no package and the store's failure or kNotAPackage.
HRESULT LoadPackage(const std::string& windowsPath, IobpcPackage** package);

} // namespace ombrio
