// The tree item of one motion controller below the device category: a plug-in or virtual controller
// board, a software controller, a controller of a remote system, or a mapped device (a local object
// that stands for a controller of a remote system). It reads its identity from its stored object and
// the driver, picks its icons from the driver's answers, and carries the operations that the device's
// commands, its settings set and its pages share.
#pragma once

#include "framework/remote_binding.h"
#include "store/back_references.h"
#include "store/obs_pointers.h"
#include "tree/item_commands.h"
#include "tree/item_views.h"
#include "tree/motion_item.h"
#include "tree/settings_names.h"

#include <atlbase.h>
#include <AXVInit.h>
#include <obcommand.h>
#include <obremote.h>

#include <string>
#include <vector>

class CMenuBuilder;
class CProgressDialog;
class CRemoteMotionObserver;

class CMotionDevice : public CobRmBindable,
                      public IobRemoteBindable,
                      public CItemCommandDispatch<CMotionDevice, CMotionItemUI> {
public:
    BEGIN_COM_MAP(CMotionDevice)
    COM_INTERFACE_ENTRY_CHAIN(CobItemUI)
    COM_INTERFACE_ENTRY(IobRmBindable)
    COM_INTERFACE_ENTRY(IobRemoteBindable)
    END_COM_MAP()

    // The icon pairs (image kinds 0 and 1) of the device's states.
    struct IconPair {
        LONG closed;
        LONG open;
    };
    enum class Health { Normal, Warning, Error };

    CMotionDevice();
    ~CMotionDevice() override;

    // Reads the device's identity, its initialization-library attributes and its status; answers the
    // result of reading its name, so a device without a readable name yields no item.
    HRESULT Initialize(const GUID* objectId, IobsObject* object, IobsConfiguration* configuration,
                       IobHost* host, CobProvider* provider) override;
    // Reads board ID, board type code and virtual-board flag from the stored object; 0 (and the type
    // code of an unread board) when a read fails.
    ULONG GetBoardID() override;
    // A mapped device is read-only.
    STDMETHOD(GetState)(DWORD* state) override;
    // S_FALSE for a local controller whose initialization library reports axes, else S_OK; both
    // outputs are 0.
    STDMETHOD(GetDriverIdentity)(DWORD* a, DWORD* b) override;
    // A store failure of a reaction answers its HRESULT.
    STDMETHOD(OnNotify)(ULONG code, DWORD argument) override;
    // Only the stored name changes: the device has no settings of its own in the initialization
    // library.
    STDMETHOD(Rename)(LPCWSTR name) override;
    // Keeps the host's binding object, without a reference.
    STDMETHOD(SetRemoteBinding)(IUnknown* binding) override;

    // The device's pages: only for the property views' kind mask (device_views.cpp).
    HRESULT CreateViews(ULONG kind, std::vector<CComPtr<IUnknown>>& views) override;
    // The views the device offers, in creation order: a remote system's device its network page, a
    // local device its general and status pages and those of its board's features.
    std::vector<ItemViewRow> OfferedViews();
    // The settings set and the device's further objects, after a status update (device_children.cpp).
    // No enumerator without a stored object or a settings set; an empty one for a device without axes
    // or of a remote system. A store failure answers its HRESULT.
    STDMETHOD(EnumChildren)(IEnumBVIM** children) override;

    // The command table, filled once at load, and the context menu and toolbar (device_commands.cpp,
    // device_menus.cpp). Both builders answer S_FALSE.
    static bool BuildCommandTable();
    HRESULT BuildPopupMenu(DWORD flags, IobEntryList* list, DWORD* counter) override;
    HRESULT BuildToolbar(DWORD flags, IobEntryList* list, DWORD* counter) override;
    // The state handlers: enabled (2) or disabled (0), else the state Ombrio passed stays.
    void OnUpdateMapToLocalMachine(OBCOMMANDSTATUS* status);
    void OnUpdateRemoveDevice(OBCOMMANDSTATUS* status);
    void OnUpdateSettingsCommands(OBCOMMANDSTATUS* status);
    void OnUpdateInitializeDevice(OBCOMMANDSTATUS* status);
    void OnUpdateAddAxis(OBCOMMANDSTATUS* status);

    // Notification 0: reads the identity and the axes again, re-links a mapped device whose board
    // does not answer, and updates the status unless an update of its own is already running.
    void SetModified(DWORD) override { Refresh(); }
    // Notification 5: the same driver checks, then the status update.
    void OnRefreshItem(DWORD) override;
    void Refresh();
    // Picks the icons and the firmware-current flag from the device's situation; with `notify` the
    // device's pages reread the driver and the host redraws the node.
    void UpdateStatus(bool notify);

    // The device's operations shared with its commands, its settings set and its pages.
    // The driver's description of a status in the configuration-dialog library's error dialog, with a
    // warning beep; only controller boards have descriptions.
    void ReportDriverError(LONG status);
    void ReportModalError(LONG errorCode, USHORT commandId, USHORT resourceId);
    // The stored object that stands for the device, with a reference: its own, or for a mapped device
    // the controller object of its remote system (and that system's configuration when asked for).
    // 1 when a mapped device's remote controller does not exist, else 0.
    ULONG FindDeviceObjectByBoard(IobsObjectPtr& object, IobsConfigurationPtr* configuration);
    // Looks the device's object up (reaching a mapped device's remote system) and lets it go.
    void ResolveDeviceObject();
    // The configuration's motion controller with the board ID, or none.
    static IobsObjectPtr FindControllerObjectByBoard(IobsConfiguration* configuration, ULONG boardId);
    // 1 when the local configuration has a mapping of this remote system's controller (or the query
    // fails), else 0.
    ULONG FindLocalMapping(ULONG remoteBoardId, const GUID& remoteControllerId);
    // Whether this device of a remote system is mapped into the local configuration.
    bool IsMappedToLocalSystem();
    // Ombrio rebuilds the children of the devices-and-interfaces nodes and of the category node.
    static void RefreshDeviceLists();
    // The initialization library brings the board's configuration in line with the store (between its
    // open and close calls).
    static void ApplyBoardConfiguration(ULONG boardId);
    // Points a mapped device at its remote controller object again, when exactly one controller of its
    // remote system has its board ID and type code.
    void RelinkMappedDevice();
    bool IsVirtualBoard() const { return m_virtualBoard != 0; }
    void RefreshStatus() { UpdateStatus(true); }

    // The controller operations (device_controller_operations.cpp).
    // Initializes the controller with its current settings set, after asking when its firmware is out
    // of date; a driver failure is shown.
    void OnInitializeDevice();
    // Saves the controller's settings as its power-up defaults, optionally initializing it first, and
    // waits for the controller while the progress display advances per poll.
    void OnSaveDefaults();
    // Restores the controller's factory defaults as its power-up defaults, waiting as for saving.
    void OnRestoreFactoryDefaults();
    // Runs the add-axis wizard on a software controller, after putting it into its reset state when
    // the user wants that, then applies the board's configuration and reads the axis count again.
    void OnAddAxis();
    // Copies the settings set of the context menu's entry `index` into the current one; the names the
    // menu collected are used up.
    void OnCopySettingsFrom(ULONG index);
    void OnDisableController();
    void OnEnableController();

    // Removal, mapping and the board ID (device_removal.cpp, device_mapping.cpp, device_board_id.cpp).
    // Removes the device from the configuration (a mapped device also from its remote system) after
    // the user confirms; the store is changed whole or not at all.
    void OnRemoveDevice();
    // Removes a mapped device from the local configuration only.
    void OnUnmapRemoteDevice();
    // Maps this controller of a remote system into the local configuration under a free board ID.
    void OnMapToLocalMachine();
    // Gives the board the ID the user chooses, renames the device after it and offers the reboot the
    // driver needs to take it over.
    void OnChangeBoardID();
    // The lowest board ID from 1 to 32 that no controller or mapped device of the local configuration
    // uses; E_FAIL, with 0, when every one is taken. A store failure raises CobsException.
    static HRESULT FindFreeBoardID(ULONG* boardId);

    // Settings files (device_settings_files.cpp).
    // Writes the current settings set to an XML file the user chooses.
    void OnExportSettings();
    // Reads a settings set from an XML file, names it after the file, upgrades it to the installed data
    // version and lets the user make it current when it fits the device; nothing stays pending when the
    // file cannot be imported.
    void OnImportSettings();
    // Lets the user choose the settings set the controller uses.
    void OnChangeCurrentSettings();

    bool IsMappedDevice() const;
    bool IsRemoteDevice() const;
    ULONG BoardInformationLevel() const { return m_boardInfoLevel; }
    bool IsFirmwareCurrent() const { return m_firmwareCurrent != 0; }
    ULONG AxisCount() const { return m_axisCount; }
    ULONG AxisLimit() const { return m_axisLimit; }
    ULONG DeviceKind() const { return m_deviceKind; }
    ULONG DriverFamily() const { return m_driverFamily; }
    bool IsControllerEnabled() const { return m_controllerEnabled != 0; }
    bool IsRefreshing() const { return m_refreshInProgress != 0; }
    IUnknown* RemoteBinding() const { return m_remoteBinding; }
    const std::wstring& RemoteSystemName() const { return m_remoteSystemName; }
    const std::wstring& DeviceName() const { return m_deviceName; }
    IAXVInitServices* InitServices() const { return m_initServices; }
    // The settings set's item (its own interface) and record, as the last listing of the children
    // found them.
    IobItemUI* SettingsSetItem() const { return m_settingsSetItem; }
    const CBVIM& SettingsSetRecord() const { return m_settingsSetRecord; }
    // The names the last context menu offered under "Copy settings from...".
    CSettingsNames& SettingsNames() { return m_settingsNames; }

private:
    // The driver's view of the board: the low byte of the board ID.
    BYTE DriverBoard() const { return static_cast<BYTE>(m_boardId); }
    // The board ID from the stored object's attribute of its class; false when it cannot be read.
    bool ReadStoredBoardId(ULONG& boardId) const;
    // An attribute of the board from the initialization library's service object; false without one
    // or when the library refuses.
    bool ReadServiceAttribute(ULONG attribute, ULONG& value) const;
    void ReadMappedIdentity(IobsObject* object);
    void ReadLibraryAttributes();
    void ReadDriverAttributes();
    ULONG DriverInformation(ULONG infoId) const;
    // The driver's status read, with the return buffer emptied when data is waiting.
    LONG ReadStatusRegister(USHORT& status) const;
    // Re-links a mapped device whose board does not answer.
    void CheckMappedBoard();
    // The device's situation as a health, or none when nothing is to be shown.
    bool ControllerHealth(Health& health);
    bool SoftwareControllerHealth(Health& health);
    void SetIcons(const IconPair& icons);
    // The steps of saving or restoring the controller defaults once the driver call started them: the
    // polls of the controller (stepping the progress display, when there is one) and the report of its
    // pending error.
    void WaitForDefaults(CProgressDialog* progress, LONG started);
    // Enables or disables a software controller in the initialization library and the driver.
    void SwitchController(bool enable);
    // The user's Yes to removing or unmapping the device named in the question.
    bool ConfirmRemoval(UINT textId);
    void RemoveController();
    void RemoveMappedDevice();
    void UnadviseRemoteObserver();
    // The remote system's hardware address without its separators; empty without a remote system.
    std::wstring RemoteHardwareAddress();
    // Writes the new ID, and the name that follows it, and commits; false (with nothing pending) when
    // the store refuses.
    bool WriteNewBoardId(ULONG newBoardId);
    void OfferLocalReboot();
    void OfferRemoteReboot();
    // The configuration that holds the device's settings sets: its own, or for a mapped device that of
    // its remote system (none when that cannot be opened).
    IobsConfigurationPtr SettingsConfiguration();
    void RememberSettingsFolder(const std::string& path, const std::string& fileName);
    void SetHelpTopic();
    void AdviseRemoteObserver();
    // The axis count the initialization library reports; a mapped device's board configuration is
    // applied once when the first read fails.
    ULONG ReadChildAxisCount();
    // Builds the settings set's record and hands the settings set's live item the device's record and
    // board; answers the record.
    CBVIM AdoptSettingsSet(IobsObject* settingsSet);
    void BuildLocalPopupMenu(CMenuBuilder& menu);
    void BuildCopySettingsMenu(CMenuBuilder& menu);

    static const bool s_commandTableBuilt;

    GUID m_classId = GUID_NULL;
    DWORD m_refreshInProgress = 0;
    ULONG m_boardInfoLevel = 0;
    CComPtr<CRemoteMotionObserver> m_observer;
    DWORD m_firmwareCurrent = 0;
    ULONG m_axisCount = 0;
    ULONG m_axisLimit = 0;
    DWORD m_virtualBoard = 0;
    ULONG m_deviceKind = 0;
    CComPtr<IAXVInitServices> m_initServices;
    ULONG m_driverFamily = 0;
    DWORD m_controllerEnabled = 1;
    IUnknown* m_remoteBinding = nullptr;
    std::wstring m_remoteSystemName;
    std::wstring m_deviceName;
    CComPtr<IobItemUI> m_settingsSetItem;
    CBVIM m_settingsSetRecord;
    CSettingsNames m_settingsNames;
    // The folder of the last settings file chosen; the process's current folder at first.
    std::string m_settingsFolder;
    CobsBackReferenceStash m_backReferences;
};
