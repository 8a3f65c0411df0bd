// The board IDs that the devices of a configuration hold: each motion controller its board ID, each
// device mapped from a remote system its local board ID. A new board ID is chosen among the others.
#pragma once

#include "store/obs_pointers.h"

#include <bitset>

inline constexpr ULONG kHighestBoardId = 32;
// Indexed by board ID, 1 to kHighestBoardId.
using BoardIdsInUse = std::bitset<kHighestBoardId + 1>;

// Raises CobsException when the devices cannot be enumerated; a device or a board ID that cannot be
// read, and an ID outside 1 to kHighestBoardId, mark nothing.
BoardIdsInUse FindBoardIdsInUse(const IobsConfigurationPtr& configuration);
