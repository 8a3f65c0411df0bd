// The registry's table: one line per item class and group of item types, in the order of the rows.
// A class joins the registry with its line here, between the lines of the rows before and after it.
#include "module/item_type_table.h"

#include "core/item_types.h"
#include "core/motion_provider.h"
#include "core/root_item.h"
#include "pages/create_new_wizard.h"
#include "tree/axis_configuration.h"
#include "tree/axis_item.h"
#include "tree/device_category.h"
#include "tree/logical_device.h"
#include "tree/logical_device_pure_ui.h"
#include "tree/motion_container.h"
#include "tree/motion_device.h"
#include "tree/pwm_settings.h"
#include "tree/secondary_items.h"
#include "tree/settings_categories.h"
#include "tree/trajectory_settings.h"

namespace {

// A row takes its item types as an array, so a type that stands alone gets an array of one here,
// while ItemType::Devices and ItemType::AxesAndDrives go into their rows directly. The rows carry
// no count beside the array. These arrays stay at namespace scope because the table is used after
// this code has run, and a local array would be gone by then.
const GUID kRootNode[] = {ItemType::Root};
// The one type whose row is made by obProviderRow instead of an item class template. Like the root
// node's row, it names kAxivaneProviderId as owner and leaves bindStoredObject out.
const GUID kProviderNode[] = {ItemType::Provider};
// Served by CMotionDevice, the class that also serves ItemType::Devices, but with a row for
// ItemSystem::Local only.
const GUID kBindableDevice[] = {ItemType::BindableDevice};
// Shared by three rows that are told apart by their owner: local devices, remote devices and the
// device category each lead to a class of their own. A further row for this type needs a different
// owner to stay distinct in the same way.
const GUID kDeviceCategory[] = {ItemType::DeviceCategory};
// Its row goes through obBindableItemRow, not obItemUIRow, and covers the local system only.
const GUID kCreateNewWizard[] = {ItemType::CreateNewWizard};
// From here to kCaptureAndCompareSettings each type has exactly one row with a class of its own,
// bound to the stored object, and a single LocalAndRemote entry covers both systems.
const GUID kAxisConfiguration[] = {ItemType::AxisConfiguration};
const GUID kAxisSettings[] = {ItemType::AxisSettings};
const GUID kTrajectorySettings[] = {ItemType::TrajectorySettings};
const GUID kHomeIndexSettings[] = {ItemType::HomeIndexSettings};
const GUID kDigitalIOSettings[] = {ItemType::DigitalIOSettings};
const GUID kGearingSettings[] = {ItemType::GearingSettings};
const GUID kADCSettings[] = {ItemType::ADCSettings};
const GUID kEncoderSettings[] = {ItemType::EncoderSettings};
const GUID kPWMSettings[] = {ItemType::PWMSettings};
const GUID kControlLoopSettings[] = {ItemType::ControlLoopSettings};
const GUID kCaptureAndCompareSettings[] = {ItemType::CaptureAndCompareSettings};
// Used by two rows that differ only in class and primary: CLogicalDevicePureUI has 1 and
// CLogicalDevice has 0. Changing one primary value alone would leave both rows with the same key
// fields.
const GUID kSettingsSet[] = {ItemType::SettingsSet};
// Two rows, one for Local and one for Remote, both made for CMotionContainer.
const GUID kSettingsContainer[] = {ItemType::SettingsContainer};

// Designated initializers must follow the member order of ItemTypeRows: types, makeRow, primary,
// bindStoredObject, system, owner. A member left out takes its default, so a row without an owner
// or bindStoredObject relies on what the struct declares.
const ItemTypeRows kItemTypeTable[] = {
    {.types = kRootNode,
     .makeRow = obItemUIRow<CAxivaneUIProviderItem>,
     .primary = 1,
     .system = ItemSystem::Any,
     .owner = kAxivaneProviderId},
    {.types = ItemType::Devices,
     .makeRow = obItemUIRow<CMotionDevice>,
     .primary = 1,
     .bindStoredObject = true,
     .system = ItemSystem::Local},
    {.types = ItemType::Devices,
     .makeRow = obItemUIRow<CMotionDevice>,
     .primary = 1,
     .bindStoredObject = true,
     .system = ItemSystem::Remote},
    {.types = kAxisConfiguration,
     .makeRow = obItemUIRow<CAxisConfiguration>,
     .primary = 1,
     .bindStoredObject = true,
     .system = ItemSystem::LocalAndRemote},
    {.types = kAxisSettings,
     .makeRow = obItemUIRow<CAxisSettings>,
     .primary = 1,
     .bindStoredObject = true,
     .system = ItemSystem::LocalAndRemote},
    {.types = kTrajectorySettings,
     .makeRow = obItemUIRow<CTrajectorySettings>,
     .primary = 1,
     .bindStoredObject = true,
     .system = ItemSystem::LocalAndRemote},
    {.types = kHomeIndexSettings,
     .makeRow = obItemUIRow<CHomeIndexSettings>,
     .primary = 1,
     .bindStoredObject = true,
     .system = ItemSystem::LocalAndRemote},
    {.types = kDigitalIOSettings,
     .makeRow = obItemUIRow<CDigitalIOSettings>,
     .primary = 1,
     .bindStoredObject = true,
     .system = ItemSystem::LocalAndRemote},
    {.types = kGearingSettings,
     .makeRow = obItemUIRow<CGearingSettings>,
     .primary = 1,
     .bindStoredObject = true,
     .system = ItemSystem::LocalAndRemote},
    {.types = kADCSettings,
     .makeRow = obItemUIRow<CADCSettings>,
     .primary = 1,
     .bindStoredObject = true,
     .system = ItemSystem::LocalAndRemote},
    {.types = kEncoderSettings,
     .makeRow = obItemUIRow<CEncoderSettings>,
     .primary = 1,
     .bindStoredObject = true,
     .system = ItemSystem::LocalAndRemote},
    {.types = kPWMSettings,
     .makeRow = obItemUIRow<CPWMSettings>,
     .primary = 1,
     .bindStoredObject = true,
     .system = ItemSystem::LocalAndRemote},
    {.types = kControlLoopSettings,
     .makeRow = obItemUIRow<CControlLoopSettings>,
     .primary = 1,
     .bindStoredObject = true,
     .system = ItemSystem::LocalAndRemote},
    {.types = kCaptureAndCompareSettings,
     .makeRow = obItemUIRow<CCaptureAndCompareSettings>,
     .primary = 1,
     .bindStoredObject = true,
     .system = ItemSystem::LocalAndRemote},
    {.types = ItemType::AxesAndDrives,
     .makeRow = obItemUIRow<CPluggableDevice>,
     .primary = 1,
     .bindStoredObject = true,
     .system = ItemSystem::LocalAndRemote},
    {.types = kBindableDevice,
     .makeRow = obItemUIRow<CMotionDevice>,
     .primary = 1,
     .bindStoredObject = true,
     .system = ItemSystem::Local},
    {.types = kProviderNode,
     .makeRow = obProviderRow,
     .primary = 1,
     .system = ItemSystem::Any,
     .owner = kAxivaneProviderId},
    {.types = kSettingsSet,
     .makeRow = obItemUIRow<CLogicalDevicePureUI>,
     .primary = 1,
     .system = ItemSystem::Any},
    {.types = kSettingsSet, .makeRow = obItemUIRow<CLogicalDevice>, .primary = 0, .system = ItemSystem::Any},
    {.types = kSettingsContainer,
     .makeRow = obItemUIRow<CMotionContainer>,
     .primary = 1,
     .bindStoredObject = true,
     .system = ItemSystem::Local},
    {.types = kSettingsContainer,
     .makeRow = obItemUIRow<CMotionContainer>,
     .primary = 1,
     .bindStoredObject = true,
     .system = ItemSystem::Remote},
    {.types = kDeviceCategory,
     .makeRow = obItemUIRow<CMotionDevAndInterSecondaryItem>,
     .primary = 0,
     .system = ItemSystem::Any,
     .owner = ItemType::LocalDevicesOwner},
    {.types = kDeviceCategory,
     .makeRow = obItemUIRow<CMotionRemoteDevAndInterSecondaryItem>,
     .primary = 0,
     .system = ItemSystem::Any,
     .owner = ItemType::RemoteDevicesOwner},
    {.types = kDeviceCategory,
     .makeRow = obItemUIRow<CMotionDeviceCategory>,
     .primary = 1,
     .system = ItemSystem::Any,
     .owner = ItemType::DeviceCategoryOwner},
    {.types = kCreateNewWizard,
     .makeRow = obBindableItemRow<CMotionDeviceCreateNewWizard>,
     .primary = 1,
     .system = ItemSystem::Local},
};

} // namespace

// Returns a view and copies nothing: the rows belong to this module, and a caller may keep the
// span as long as the module stays loaded. obGetProvider passes it to each provider it creates, so
// they all read the same constant rows.
std::span<const ItemTypeRows> ModuleItemTypeTable() {
    // The span takes its length from the array type, so a row added to the table is included
    // without a count to update.
    return kItemTypeTable;
}
