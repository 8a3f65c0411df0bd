// Trimming a store file to the objects one copy takes. The store exports objects with everything
// they reference; a package takes the objects and only what they reference through the attributes it
// follows.
#pragma once

#include <windows.h>
#include <objbase.h>

#include <string>
#include <vector>

namespace ombrio {

// Rewrites the store file (a POSIX path) so that it holds the roots and, with `follow`, every object
// reached from them through references that are not in `excluded`, in the order reached: the roots
// first, in their order. References to objects left out are dropped. `kept` receives the ids in file
// order. A file the store did not write fails with E_FAIL and stays as it was.
HRESULT TrimObjectFile(const std::string& posixPath, const std::vector<GUID>& roots, bool follow,
                       const std::vector<ULONG>& excluded, std::vector<GUID>& kept);

} // namespace ombrio
