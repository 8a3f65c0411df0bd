// Ombrio's "Create New" category of motion devices: the first category a wizard's hooks answer, and
// the item type of the module's create-new wizard.
#pragma once

#include <guiddef.h>

#include "utility/guid_text.h"

inline constexpr GUID kMotionDevicesCategory = GuidFromText("{76EBE674-97A2-4B83-98CB-387D1B9E7C56}");
