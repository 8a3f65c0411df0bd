// The registry's table: one line per item class and group of item types, in the order of the rows.
// A class joins the registry with its line here, between the lines of the rows before and after it.
#include "core/item_type_table.h"
#include "core/item_type_registry.h"
#include "core/motion_provider.h"
#include "core/root_item.h"
#include "pages/create_new_wizard.h"
#include "tree/device_category.h"
#include "tree/motion_device.h"
#include "tree/secondary_items.h"

namespace {

const GUID kRootNode[] = {ItemType::Root};
const GUID kProviderNode[] = {ItemType::Provider};
const GUID kBindableDevice[] = {ItemType::BindableDevice};
const GUID kDeviceCategory[] = {ItemType::DeviceCategory};
const GUID kCreateNewWizard[] = {ItemType::CreateNewWizard};

const ItemTypeRows kItemTypeTable[] = {
    {kRootNode, obItemUIRow<CAxivaneUIProviderItem>, 1, false, ItemSystem::Any, kAxivaneProviderId},
    {ItemType::Devices, obItemUIRow<CMotionDevice>, 1, true, ItemSystem::Local, GUID_NULL},
    {ItemType::Devices, obItemUIRow<CMotionDevice>, 1, true, ItemSystem::Remote, GUID_NULL},
    {kBindableDevice, obItemUIRow<CMotionDevice>, 1, true, ItemSystem::Local, GUID_NULL},
    {kProviderNode, obProviderRow, 1, false, ItemSystem::Any, kAxivaneProviderId},
    {kDeviceCategory, obItemUIRow<CMotionDevAndInterSecondaryItem>, 0, false, ItemSystem::Any,
     ItemType::LocalDevicesOwner},
    {kDeviceCategory, obItemUIRow<CMotionRemoteDevAndInterSecondaryItem>, 0, false, ItemSystem::Any,
     ItemType::RemoteDevicesOwner},
    {kDeviceCategory, obItemUIRow<CMotionDeviceCategory>, 1, false, ItemSystem::Any,
     ItemType::DeviceCategoryOwner},
    {kCreateNewWizard, obBindableItemRow<CMotionDeviceCreateNewWizard>, 1, false, ItemSystem::Local,
     GUID_NULL},
};

} // namespace

std::span<const ItemTypeRows> obItemTypeTable() {
    return kItemTypeTable;
}
