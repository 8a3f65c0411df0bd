// Linking a settings object to its owner: the owner's settings list 0xEEC0000C gains the settings
// object and the settings object's back-references 0xEEC001A4 gain the owner. The reverse of
// UnlinkObjectFromOwners.
#pragma once

#include <obs.h>

// Appends in that order; with `commit`, then commits the owner and the settings object. A
// CobsException is raised again when `rethrow` is set, else its HRESULT is answered; what was done
// before it stays done. S_OK when all went well.
HRESULT LinkSettings(IobsObject* owner, IobsObject* settings, BOOL commit, BOOL rethrow);
