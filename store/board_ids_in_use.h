// The board IDs that the devices of a configuration hold: each motion controller its board ID, each
// device mapped from a remote system its local board ID. A new board ID is chosen among the others.
#pragma once

#include "store/obs_pointers.h"

#include <bitset>

inline constexpr ULONG kHighestBoardId = 32;
// Indexed by board ID, 1 to kHighestBoardId.
using BoardIdsInUse = std::bitset<kHighestBoardId + 1>;

// What a device whose board ID cannot be read does to the search: it marks nothing, or it fails the
// search, as its ID may be any.
enum class UnreadBoardId { MarksNothing, FailsTheSearch };

// Raises CobsException when the devices cannot be enumerated, or a device or its board ID cannot be read
// and `unread` fails the search then; an ID outside 1 to kHighestBoardId marks nothing.
BoardIdsInUse FindBoardIdsInUse(const IobsConfigurationPtr& configuration, UnreadBoardId unread);
