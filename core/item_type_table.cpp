// The registry's table: one line per item class and group of item types, in the order of the rows.
// A class joins the registry with its line here, between the lines of the rows before and after it.
#include "core/item_type_table.h"
#include "core/item_type_registry.h"
#include "core/motion_provider.h"
#include "core/root_item.h"
#include "pages/create_new_wizard.h"
#include "tree/axis_configuration.h"
#include "tree/device_category.h"
#include "tree/logical_device.h"
#include "tree/logical_device_pure_ui.h"
#include "tree/motion_container.h"
#include "tree/motion_device.h"
#include "tree/pluggable_device.h"
#include "tree/pwm_settings.h"
#include "tree/secondary_items.h"
#include "tree/settings_categories.h"
#include "tree/trajectory_settings.h"

namespace {

// The first column of the table takes a group of ids, as ItemType::Devices shows with its eleven,
// so a type that stands alone is wrapped in an array of one. The arrays are named objects at
// namespace scope and last as long as the program, so a view of them held by a table line stays
// valid.
const GUID kRootNode[] = {ItemType::Root};
const GUID kProviderNode[] = {ItemType::Provider};
const GUID kBindableDevice[] = {ItemType::BindableDevice};
const GUID kDeviceCategory[] = {ItemType::DeviceCategory};
// The wizard is served under the id of the category kMotionDevicesCategory, so a change to that
// constant changes the item type registered here too.
const GUID kCreateNewWizard[] = {ItemType::CreateNewWizard};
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
const GUID kSettingsSet[] = {ItemType::SettingsSet};
const GUID kSettingsContainer[] = {ItemType::SettingsContainer};

// A type may stand on several lines, told apart by the later columns. Devices and
// SettingsContainer have a Local and a Remote line each, the three DeviceCategory lines name
// different owner ids in the last column, and the two SettingsSet lines differ in class and in the
// number after it, 1 for CLogicalDevicePureUI and 0 for CLogicalDevice. The provider's node uses
// obProviderRow, since its object is the provider itself, and the wizard uses obBindableItemRow.
// Devices holds eleven ids, so its two lines cover twenty-two pairs of type and system.
const ItemTypeRows kItemTypeTable[] = {
    {kRootNode, obItemUIRow<CAxivaneUIProviderItem>, 1, false, ItemSystem::Any, kAxivaneProviderId},
    {ItemType::Devices, obItemUIRow<CMotionDevice>, 1, true, ItemSystem::Local, GUID_NULL},
    {ItemType::Devices, obItemUIRow<CMotionDevice>, 1, true, ItemSystem::Remote, GUID_NULL},
    {kAxisConfiguration, obItemUIRow<CAxisConfiguration>, 1, true, ItemSystem::LocalAndRemote, GUID_NULL},
    {kAxisSettings, obItemUIRow<CAxisSettings>, 1, true, ItemSystem::LocalAndRemote, GUID_NULL},
    {kTrajectorySettings, obItemUIRow<CTrajectorySettings>, 1, true, ItemSystem::LocalAndRemote, GUID_NULL},
    {kHomeIndexSettings, obItemUIRow<CHomeIndexSettings>, 1, true, ItemSystem::LocalAndRemote, GUID_NULL},
    {kDigitalIOSettings, obItemUIRow<CDigitalIOSettings>, 1, true, ItemSystem::LocalAndRemote, GUID_NULL},
    {kGearingSettings, obItemUIRow<CGearingSettings>, 1, true, ItemSystem::LocalAndRemote, GUID_NULL},
    {kADCSettings, obItemUIRow<CADCSettings>, 1, true, ItemSystem::LocalAndRemote, GUID_NULL},
    {kEncoderSettings, obItemUIRow<CEncoderSettings>, 1, true, ItemSystem::LocalAndRemote, GUID_NULL},
    {kPWMSettings, obItemUIRow<CPWMSettings>, 1, true, ItemSystem::LocalAndRemote, GUID_NULL},
    {kControlLoopSettings, obItemUIRow<CControlLoopSettings>, 1, true, ItemSystem::LocalAndRemote, GUID_NULL},
    {kCaptureAndCompareSettings, obItemUIRow<CCaptureAndCompareSettings>, 1, true, ItemSystem::LocalAndRemote,
     GUID_NULL},
    {ItemType::AxesAndDrives, obItemUIRow<CPluggableDevice>, 1, true, ItemSystem::LocalAndRemote, GUID_NULL},
    {kBindableDevice, obItemUIRow<CMotionDevice>, 1, true, ItemSystem::Local, GUID_NULL},
    {kProviderNode, obProviderRow, 1, false, ItemSystem::Any, kAxivaneProviderId},
    {kSettingsSet, obItemUIRow<CLogicalDevicePureUI>, 1, false, ItemSystem::Any, GUID_NULL},
    {kSettingsSet, obItemUIRow<CLogicalDevice>, 0, false, ItemSystem::Any, GUID_NULL},
    {kSettingsContainer, obItemUIRow<CMotionContainer>, 1, true, ItemSystem::Local, GUID_NULL},
    {kSettingsContainer, obItemUIRow<CMotionContainer>, 1, true, ItemSystem::Remote, GUID_NULL},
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

// Hands out a view and copies nothing. The provider stores the span in SetItemTypeTable and reads
// it only when BuildItemInfoMap runs, so the storage must outlive this call; the static table
// does.
std::span<const ItemTypeRows> obItemTypeTable() {
    return kItemTypeTable;
}
