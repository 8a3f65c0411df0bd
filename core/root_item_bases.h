// The item classes of nodes that stand for the module as a whole rather than for a stored object of
// the tree. Both add nothing to the item base; the most derived class sets up the shared COM root.
#pragma once

#include "framework/item.h"

class CobGlobalItem : public CobItemUI {
public:
    CobGlobalItem() = default;
    ~CobGlobalItem() override = default;
};

class CobProviderItem : public CobGlobalItem {
public:
    CobProviderItem() = default;
    ~CobProviderItem() override = default;
};
