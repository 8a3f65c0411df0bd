// Operations on the graph of stored objects: owners contain members (list 0xEEC0000C) and members
// name their owners (back-references, list 0xEEC001A4).
#pragma once

#include "store/obs_pointers.h"

#include <vector>

// Removes the member from the owner's list of contained objects and the owner from the member's
// back-references; with `commit`, commits the owner and then the member. A CobsException is rethrown
// when `rethrow` is set, else its HRESULT is answered; steps done before it stay done.
HRESULT UnlinkObjectFromOwners(IobsObjectPtr owner, IobsObjectPtr member, BOOL commit, BOOL rethrow);

// Removes the object and, depth first, everything it contains. Commits each object removed but not the
// configuration: the caller commits it, or reverts it after a failure.
HRESULT RemoveObjectTree(IobsConfigurationPtr configuration, IobsObjectPtr object, BOOL rethrow);

// Appends the objects of a reference list to `out`, each with a reference of its own. An allocation
// failure answers E_OUTOFMEMORY.
HRESULT CollectReferenceArray(IobsObjectPtr object, ULONG attributeId, std::vector<IobsObjectPtr>* out,
                              BOOL rethrow);

// The object at `index` of a reference list, with a reference of its own, into `out` (left as it is
// when the list is shorter). The list is fetched as CollectReferenceArray fetches it.
HRESULT ReferenceAt(IobsObjectPtr object, ULONG attributeId, ULONG index, IobsObjectPtr& out, BOOL rethrow);
