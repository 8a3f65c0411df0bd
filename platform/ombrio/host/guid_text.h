// GUIDs in their braced text form, for the host's listings.
#pragma once

#include <guiddef.h>

#include <string>

namespace ombrio {
std::string GuidText(const GUID& guid);
}
