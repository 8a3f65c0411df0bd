// The module's item-type table: which item class of the tree and the pages serves each item type.
#pragma once

#include "core/item_type_registry.h"

#include <span>

std::span<const ItemTypeRows> ModuleItemTypeTable();
