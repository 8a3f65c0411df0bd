// The demo machine the host shows by default, built through the store's host interface.
#pragma once

#include <obprovider.h>
#include <obs.h>

#include "node_tree.h"

#include <standin/driver.h>

#include <string>
#include <vector>

namespace ombrio {

// Opens the local configuration (one reference), or null: the file's when a path is given (every
// commit then writes it), else an empty one. An empty configuration receives the machine's
// controllers; the remote systems receive theirs at every start.
IobsConfiguration* OpenLocalConfiguration(const std::string& filePath,
                                          const standin::driver::Machine& machine);
// Ombrio's own "Devices and Interfaces" node of the local system, and that of a remote system.
NodeRecord LocalDevicesNode();
NodeRecord RemoteDevicesNode(const std::wstring& system);
// Ombrio's own node of each item type the provider serves, owned by the provider.
std::vector<NodeRecord> ProviderNodes(IobProvider* provider, const std::vector<GUID>& types);

} // namespace ombrio
