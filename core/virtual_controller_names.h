// The virtual controllers the create-new wizard offers, as its rows 0 to 3.
#pragma once

#include <afx.h>

inline const CString kVirtualControllerNames[4] = {"Virtual Q624", "Virtual Q614", "Virtual Q658",
                                                   "Virtual Q690"};
