// The item interfaces through which Ombrio asks an item of the module for its node.
#pragma once

#include <obcommon.h>

DECLARE_INTERFACE_ID(IobItemUI, "{068CEEA0-D809-11D2-954B-006097B77FC1}");
struct IobItemUI : public IUnknown {};
