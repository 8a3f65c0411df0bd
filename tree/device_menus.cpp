// The device's context menu and toolbar: the commands of its table, chosen by the kind of device.
#include "tree/device_commands.h"
#include "tree/menu_builder.h"
#include "tree/motion_device.h"

#include "framework/exception_result.h"

#include <afxwin.h>

namespace {

constexpr LONG kInitializationSettingsMenu = 38;
constexpr LONG kCopySettingsMenu = 513;
// The help of Save Initialization Settings as Controller Defaults on a Lumora controller.
constexpr LONG kSaveDefaultsLumoraHelp = 541;
constexpr LONG kRemoveFromRemoteSystemText = 532;
constexpr LONG kNone = -1;
// The highest sub-command number the Copy settings from command accepts.
constexpr ULONG kLastCopySource = 100;
// Device kind 0, whose mapped devices do not offer the removal from their remote system.
constexpr ULONG kUnknownDeviceKind = 0;

void Add(CMenuBuilder& menu, DeviceCommand command) {
    const ItemCommand<CMotionDevice>& row = DeviceCommandRow(command);
    menu.AddCommand(row.id, row.textId, row.helpId, row.iconId);
}

// The command with other texts than its row's.
void AddAs(CMenuBuilder& menu, DeviceCommand command, LONG textId, LONG helpId) {
    const ItemCommand<CMotionDevice>& row = DeviceCommandRow(command);
    menu.AddCommand(row.id, textId, helpId, row.iconId);
}

// The command as a toolbar button, under its toolbar text.
void AddButton(CMenuBuilder& toolbar, DeviceCommand command) {
    const ItemCommand<CMotionDevice>& row = DeviceCommandRow(command);
    toolbar.AddCommand(row.id, row.toolbarTextId, row.helpId, row.iconId);
}

} // namespace

HRESULT CMotionDevice::BuildPopupMenu(DWORD flags, IobEntryList* list, DWORD* counter) {
    CMotionItemUI::BuildPopupMenu(flags, list, counter);
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    obGuardedCall([&] {
        CMenuBuilder menu(flags, list, counter);
        if (IsRemoteDevice()) {
            Add(menu, DeviceCommand::MapToLocalMachine);
            Add(menu, DeviceCommand::ChangeBoardId);
            Add(menu, DeviceCommand::RemoveDevice);
        } else {
            ResolveDeviceObject();
            BuildLocalPopupMenu(menu);
        }
        return S_OK;
    });
    return S_FALSE;
}

void CMotionDevice::BuildLocalPopupMenu(CMenuBuilder& menu) {
    const bool lumora = m_deviceKind == AXVINIT_KIND_LUMORA;
    Add(menu, DeviceCommand::InitializeDevice);
    menu.BeginSubMenu(kInitializationSettingsMenu);
    Add(menu, DeviceCommand::ChangeCurrentSettings);
    Add(menu, DeviceCommand::ImportSettings);
    Add(menu, DeviceCommand::ExportSettings);
    BuildCopySettingsMenu(menu);
    menu.EndSubMenu();
    menu.AddSeparator();
    if (lumora) {
        Add(menu, DeviceCommand::AddAxis);
        menu.AddSeparator();
        Add(menu, IsControllerEnabled() ? DeviceCommand::DisableController : DeviceCommand::EnableController);
    }
    Add(menu, DeviceCommand::ChangeBoardId);
    menu.AddSeparator();
    const ItemCommand<CMotionDevice>& saveDefaults = DeviceCommandRow(DeviceCommand::SaveDefaults);
    AddAs(menu, DeviceCommand::SaveDefaults, saveDefaults.textId,
          lumora ? kSaveDefaultsLumoraHelp : saveDefaults.helpId);
    Add(menu, DeviceCommand::RestoreFactoryDefaults);
    menu.AddSeparator();
    if (!IsMappedDevice()) {
        if (!lumora)
            Add(menu, DeviceCommand::RemoveDevice);
        return;
    }
    if (!lumora && m_deviceKind != kUnknownDeviceKind)
        AddAs(menu, DeviceCommand::RemoveDevice, kRemoveFromRemoteSystemText,
              DeviceCommandRow(DeviceCommand::RemoveDevice).helpId);
    Add(menu, DeviceCommand::UnmapRemoteDevice);
}

// One entry per settings set of the board but the current one, keyed by the name's place in the
// list. Names past the last sub-command number the command accepts would run nothing and are not
// offered.
void CMotionDevice::BuildCopySettingsMenu(CMenuBuilder& menu) {
    menu.BeginSubMenu(kCopySettingsMenu);
    if (m_settingsNames.Collect(m_initServices, m_boardId)) {
        const std::string current = CSettingsNames::CurrentName(m_initServices, m_boardId).value_or("");
        const GUID& copy = DeviceCommandRow(DeviceCommand::CopySettingsFrom).id;
        for (ULONG i = 0; i < m_settingsNames.Count() && i <= kLastCopySource; ++i)
            if (current != m_settingsNames.Name(i))
                menu.AddNamedCommand(copy, i, m_settingsNames.Name(i), kNone);
    }
    menu.EndSubMenu();
}

HRESULT CMotionDevice::BuildToolbar(DWORD flags, IobEntryList* list, DWORD* counter) {
    CMotionItemUI::BuildToolbar(flags, list, counter);
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    CMenuBuilder toolbar(flags, list, counter);
    if (IsRemoteDevice()) {
        Add(toolbar, DeviceCommand::MapToLocalMachine);
        return S_FALSE;
    }
    AddButton(toolbar, DeviceCommand::InitializeDevice);
    AddButton(toolbar, DeviceCommand::ChangeCurrentSettings);
    toolbar.AddSeparator();
    if (IsMappedDevice()) {
        Add(toolbar, DeviceCommand::UnmapRemoteDevice);
        toolbar.AddSeparator();
    }
    return S_FALSE;
}
