/*
 * Presents an axis or drive device of a software controller: its icons, pages and menu follow from
 * the device's class and from the axis status that the driver reports. Initialize stores the class
 * and axis number that the other methods rely on, so it has to run first. Changes of the item or
 * board lead to UpdateState, which sets the icons and tells host and pages, and to CheckReconnect,
 * which may add a missing axis back to the driver. Driver calls take DriverBoard(), while the
 * AXVInit library takes m_boardId.
 */
#include "tree/axis_item.h"

#include "core/help_topics.h"
#include "core/item_types.h"
#include "core/page_messages.h"
#include "delay_load/axvinit.h"
#include "delay_load/quellant32.h"
#include "framework/provider.h"
#include "operation_dialogs/add_axis_wizard.h"
#include "store/obs_pointers.h"
#include "store/store_ids.h"
#include "tree/board_types.h"
#include "tree/message_boxes.h"
#include "tree/settings_commands.h"
#include "tree/shared_views.h"
#include "utility/guid_text.h"

#include <afxwin.h>

namespace {

// Of the axis and drive devices of a software controller, the axes.
constexpr GUID kAxisClasses[] = {StoreClass::AxisDevices[0], StoreClass::AxisDevices[1]};
constexpr LONG kClosedIcon = 116;
constexpr LONG kOpenIcon = 122;
constexpr LONG kClosedErrorIcon = 107;
constexpr LONG kOpenErrorIcon = 108;
constexpr USHORT kPowerUpResetState = 0x20;
// The host's notification that an item's icons changed.
constexpr ULONG kNotifyIconsChanged = 4;
// The axis resource class of the driver's resource IDs.
constexpr ULONG kAxisResource = 0;
// The axis's questions, messages and captions.
enum : UINT {
    IDS_REMOVE_AXIS_ERROR = 509,
    IDS_RECONNECT_AXIS_QUESTION = 535,
    IDS_RECONNECT_AXIS_CAPTION = 536,
    IDS_RECONNECT_AXIS_ERROR = 537,
    IDS_REMOVE_AXIS_QUESTION = 540,
};
// The axis name buffer of the reconnect record.
constexpr ULONG kAxisNameSize = 256;

const ItemViewRow kIOMappingView = {
    .page = PageClass::CIOMappingDisplay,
    .viewId = GuidFromText("{F824BBB4-9988-4B0E-B817-692EC9434279}"),
    .titleId = 307,
    .iconId = 790,
};

// An axis that is merely not initialized still gets the normal icons; any other code, such as
// QUEL_E_AXIS_MISSING, gets the error icons.
bool Good(LONG axisStatus) {
    return axisStatus == QUEL_SUCCESS || axisStatus == QUEL_W_AXIS_NOT_INITIALIZED;
}

} // namespace

// Exists for its initializer, which registers the commands when the module loads, before any item
// needs them.
const bool CPluggableDevice::s_commandTableBuilt = CPluggableDevice::BuildCommandTable();

CPluggableDevice::CPluggableDevice() : CItemCommandDispatch(kTopicPWMSettings) {}

HRESULT CPluggableDevice::Initialize(const GUID* objectId, IobsObject* object,
                                     IobsConfiguration* configuration, IobHost* host, CobProvider* provider) {
    if (!object)
        return E_POINTER;
    // The temporary pointer holds its own reference for the length of the statement. The wrappers
    // throw CobsException when the store fails, and then the base class is not initialized.
    m_classId = IobsObjectPtr(object).GetClass().GetID();
    // Both members hold the axis number: BuildPopupMenu reads m_subId, the other driver calls
    // m_settingsNumber.
    m_settingsNumber = m_subId = ReadNumber(object, StoreAttribute::AxisNumber);
    return CMotionItemUI::Initialize(objectId, object, configuration, host, provider);
}

// Tells the two axis classes from the four other entries of StoreClass::AxisDevices. Only axes get
// status icons, reconnecting and the Remove command in the menu; the others get the I/O mapping
// page.
bool CPluggableDevice::IsAxisClass() const {
    return m_classId == kAxisClasses[0] || m_classId == kAxisClasses[1];
}

void CPluggableDevice::SetModified(DWORD) {
    m_modified = 1;
    UpdateState();
    CheckReconnect();
}

// Reconnects first, so that the icons are chosen from the status after an axis was added back.
void CPluggableDevice::OnBoardChanged() {
    CheckReconnect();
    UpdateState();
}

std::vector<ItemViewRow> CPluggableDevice::OfferedViews() {
    if (IsAxisClass())
        return {kGeneralView};
    return {kGeneralView, kIOMappingView};
}

// Answers the driver's return code, which is what the callers compare; the status word itself is
// not used.
LONG CPluggableDevice::ReadAxisStatus(ULONG axisNumber) const {
    USHORT status = 0;
    return quel_read_axis_status_rtn(DriverBoard(), MakeResourceID(axisNumber, kAxisResource), &status);
}

bool CPluggableDevice::InResetState() const {
    // Starts at 0, so a read that fails without writing it counts as not in the reset state. A
    // value of 0x0021 has the bit set, 0x0001 does not.
    USHORT csr = 0;
    quel_read_csr_rtn(DriverBoard(), &csr);
    return (csr & kPowerUpResetState) != 0;
}

void CPluggableDevice::ApplyBoardConfiguration() const {
    AXVInit_Open();
    AXVInit_ApplyBoardConfiguration(m_boardId);
    AXVInit_Close();
}

// Devices that are not axes keep their icons, but host and open pages are told for them too.
void CPluggableDevice::UpdateState() {
    if (IsAxisClass()) {
        const bool good = Good(ReadAxisStatus(m_settingsNumber));
        m_iconIds[0] = good ? kClosedIcon : kClosedErrorIcon;
        m_iconIds[1] = good ? kOpenIcon : kOpenErrorIcon;
    }
    if (IobHost* host = CobProvider::GetHost()) {
        host->NotifyItem(&m_record, kNotifyIconsChanged, 0, 0, 0);
        host->SendViewMessageById(m_objectId, PageMessage::Refresh, 0, 0);
    }
}

// Reconnects without asking, and only while the board is in the reset state. Otherwise
// reconnecting would need a board reset, which is left to OnReconnectAxis and its question. The
// class is tested first, so the driver is not asked about other devices.
void CPluggableDevice::CheckReconnect() {
    if (IsAxisClass() && ReadAxisStatus(m_settingsNumber) == QUEL_E_AXIS_MISSING && InResetState())
        ReconnectAxis();
}

// The name buffer starts zeroed and ends with a zero, whatever the library writes into it.
LONG CPluggableDevice::ReconnectAxis() {
    const ULONG axis = m_settingsNumber;
    // Starts zeroed, so a type or ID that the library does not fill in stays 0.
    LumoraDeviceRecord record{};
    record.axis = static_cast<BYTE>(axis);
    char name[kAxisNameSize] = {};
    ULONG size = kAxisNameSize;
    // The device type, ID and name are read from the library's board data, and the library is
    // closed again before the driver is called.
    AXVInit_Open();
    AXVInit_GetBoardAttribute(m_boardId, axis, AXVINIT_AXIS_DEVICE_TYPE, &record.deviceType);
    AXVInit_GetBoardAttribute(m_boardId, axis, AXVINIT_AXIS_DEVICE_ID, &record.deviceId);
    AXVInit_GetResourceString(m_boardId, axis, AXVINIT_AXIS_NAME, name, &size);
    AXVInit_Close();
    name[kAxisNameSize - 1] = '\0';
    // The record only points at the local buffer, so it is good only until this method returns.
    record.name = name;
    return quel_add_lumora_device(DriverBoard(), &record, 1);
}

void CPluggableDevice::OnSave() {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    CWaitCursor wait;
    SendToPagesById(PageMessage::ApplyChanges);
}

void CPluggableDevice::OnRemoveAxis() {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    // In the reset state the axis is removed without a question; otherwise the user has to agree.
    if (!InResetState() && AfxMessageBox(IDS_REMOVE_AXIS_QUESTION, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    CWaitCursor wait;
    // If the driver refuses, the user is told and the method ends: the configuration is not
    // applied and the board is not reset.
    if (quel_remove_lumora_device(DriverBoard(), static_cast<BYTE>(m_settingsNumber)) != QUEL_SUCCESS) {
        ShowInfoMessage(IDS_REMOVE_AXIS_ERROR, kCaptionError);
        return;
    }
    ApplyBoardConfiguration();
    if (IobHost* host = CobProvider::GetHost()) {
        // The notice names the local devices category, not this item's own record, so the host
        // looks again at the list of devices.
        CBVIM localDevices;
        localDevices.guidObject = ItemType::LocalDevicesOwner;
        localDevices.guidType = ItemType::DeviceCategory;
        host->NotifyItem(&localDevices, kNotifyViewsChanged, 0, 0, 0);
    }
    // Comes last, after the configuration is applied and the host is told.
    quel_reset_Q624(DriverBoard());
}

void CPluggableDevice::OnBindAxis() {
    {
        // The inner block ends the wizard and the switched module state before the configuration
        // is applied. The wizard's result is not looked at, so the steps after it also run when
        // the user cancels.
        AFX_MANAGE_STATE(AfxGetStaticModuleState());
        CAddAxisWizard wizard;
        wizard.SetBoardID(m_boardId);
        wizard.SetBindAxisNumber(m_settingsNumber);
        wizard.SetMode(CAddAxisWizard::kBindMode);
        wizard.DoModal();
    }
    ApplyBoardConfiguration();
    UpdateState();
}

// Adding the axis requires the reset state. If the board is not in it, the user is asked first and
// the board is reset; a No changes nothing. The icons are updated only when the driver took the
// axis.
void CPluggableDevice::OnReconnectAxis() {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (!InResetState()) {
        if (AfxMessageBox(IDS_RECONNECT_AXIS_QUESTION, MB_YESNO | MB_ICONQUESTION) != IDYES)
            return;
        quel_reset_Q624(DriverBoard());
    }
    if (ReconnectAxis() != QUEL_SUCCESS)
        ShowInfoMessage(IDS_RECONNECT_AXIS_ERROR, IDS_RECONNECT_AXIS_CAPTION);
    else
        UpdateState();
}

std::span<const ItemCommand<CPluggableDevice>> CPluggableDevice::Commands() {
    using C = SettingsCommand;
    using T = CPluggableDevice;
    // Built on the first call and kept for the life of the module, so the span stays valid and
    // BuildCommandTable can use it during static initialization.
    static const std::vector<ItemCommand<T>> commands = SettingsCommandTable<T>(
        kAxisCommandIds,
        {
            SettingsRow<T>(C::RemoveAxis, GuidFromText("{00F3780D-36E0-4694-9AC0-3F2D13D91119}"),
                           &T::OnRemoveAxis),
            SettingsRow<T>(C::BindAxis, GuidFromText("{0B4C9152-5C33-42C9-8855-E7D8BF55DD67}"),
                           &T::OnBindAxis, false),
            SettingsRow<T>(C::ReconnectAxis, GuidFromText("{EC105930-E355-4B35-B99A-B9BFBEFA4724}"),
                           &T::OnReconnectAxis, false),
        });
    return commands;
}

bool CPluggableDevice::BuildCommandTable() {
    return InsertCommands(Commands());
}

HRESULT CPluggableDevice::BuildPopupMenu(DWORD flags, IobEntryList* list, DWORD* counter) {
    CSettingsItem::BuildPopupMenu(flags, list, counter);
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    CMenuBuilder menu(flags, list, counter);
    // A missing axis gets a short menu of Reconnect and Remove in place of the usual settings
    // commands; a missing device of another class gets neither.
    if (ReadAxisStatus(m_subId) == QUEL_E_AXIS_MISSING) {
        if (IsAxisClass()) {
            AddSettingsCommand(menu, Commands(), SettingsCommand::ReconnectAxis);
            AddSettingsCommand(menu, Commands(), SettingsCommand::RemoveAxis);
        }
        return S_FALSE;
    }
    ClassEntries own;
    // For an axis, Remove goes to the end of the menu behind a separator. For other classes the
    // callback stays empty.
    if (IsAxisClass())
        own.atTheEnd = [](CMenuBuilder& builder) {
            builder.AddSeparator();
            AddSettingsCommand(builder, Commands(), SettingsCommand::RemoveAxis);
        };
    BuildSettingsPopupMenu(menu, Commands(), own);
    return S_FALSE;
}

// Unlike the popup menu, the toolbar does not depend on the axis status or the device's class.
HRESULT CPluggableDevice::BuildToolbar(DWORD flags, IobEntryList* list, DWORD* counter) {
    CSettingsItem::BuildToolbar(flags, list, counter);
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    CMenuBuilder toolbar(flags, list, counter);
    BuildSettingsToolbar(toolbar, Commands());
    return S_FALSE;
}
