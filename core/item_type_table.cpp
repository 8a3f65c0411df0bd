// The registry's table: one line per item class and group of item types, in the order of the rows.
// A class joins the registry with its line here, between the lines of the rows before and after it.
#include "core/item_type_table.h"
#include "core/item_type_registry.h"
#include "core/motion_provider.h"
#include "core/root_item.h"

namespace {

const GUID kRootNode[] = {ItemType::Root};
const GUID kProviderNode[] = {ItemType::Provider};

const ItemTypeRows kItemTypeTable[] = {
    {kRootNode, obItemUIRow<CAxivaneUIProviderItem>, 1, false, ItemSystem::Any, kAxivaneProviderId},
    {kProviderNode, obProviderRow, 1, false, ItemSystem::Any, kAxivaneProviderId},
};

} // namespace

std::span<const ItemTypeRows> obItemTypeTable() {
    return kItemTypeTable;
}
