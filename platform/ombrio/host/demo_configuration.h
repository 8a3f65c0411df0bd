// The demo machine the host shows by default, built through the store's host interface.
#pragma once

#include <obprovider.h>
#include <obs.h>

#include "node_tree.h"

#include <vector>

namespace ombrio {

// Builds the demo machine into the local configuration and opens it (one reference), or null.
IobsConfiguration* OpenDemoConfiguration();
// The stored objects at the top of the tree.
std::vector<GUID> DemoTopLevelObjects();
// Ombrio's own node of each item type the provider serves, owned by the provider.
std::vector<NodeRecord> ProviderNodes(IobProvider* provider, const std::vector<GUID>& types);

} // namespace ombrio
