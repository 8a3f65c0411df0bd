// The settings-set item: the device's current set of initialization settings. It binds itself to the
// settings set the device names as current and follows it, lists the set's axis objects, saves,
// refreshes and resets its pages, renames the set through the initialization library, copies another
// settings set of the board into it, and hands Initialize Device, Change Current Settings, Import
// and Export to the device item.
#pragma once

#include "tree/item_commands.h"
#include "tree/settings_item.h"
#include "tree/settings_names.h"

#include <atlbase.h>
#include <AXVInit.h>

#include <span>

class CMenuBuilder;
class CMotionDevice;

class CLogicalDevice : public CItemCommandDispatch<CLogicalDevice, CSettingsItem> {
public:
    CLogicalDevice();
    ~CLogicalDevice() override;

    // The set's name in the initialization library (saved), then in the store; the pages learn it.
    STDMETHOD(Rename)(LPCWSTR name) override;
    // The set's axis objects, exactly as many as the initialization library reports axes; none
    // without a bound set.
    STDMETHOD(EnumChildren)(IEnumBVIM** children) override;
    // The local configuration when the host gives none; the item then observes the store.
    HRESULT Initialize(const GUID* objectId, IobsObject* object, IobsConfiguration* configuration,
                       IobHost* host, CobProvider* provider) override;
    // The board ID the device handed down; no parent is asked.
    ULONG GetBoardID() override { return m_boardId; }
    void OnRenamed(LPCSTR name, HWND pageWindow) override { RelayRename(name, pageWindow); }
    // Binds the item to the current settings set of the device item of the record; answers the
    // read's result, E_FAIL when the device has no stored object, S_FALSE without a live device item.
    ULONG SetParentRecord(CBVIM record) override;
    // The device's current settings set changed: the item binds itself to the new one.
    void OnHostChange(GUID objectId, ULONG count, const ULONG* attributes) override;
    std::vector<ItemViewRow> OfferedViews() override;

    // The commands.
    static bool BuildCommandTable();
    static std::span<const ItemCommand<CLogicalDevice>> Commands();
    HRESULT BuildPopupMenu(DWORD flags, IobEntryList* list, DWORD* counter) override;
    HRESULT BuildToolbar(DWORD flags, IobEntryList* list, DWORD* counter) override;
    // The pages of the item's node save, reload or load their defaults.
    void OnSave() override;
    void OnRefresh() override;
    void OnResetToDefaults() override;
    // Ombrio starts the in-place rename of the node.
    void OnRename() override;
    // Save (Initialize Device: only while modified), then the first device item on the command's
    // path runs the operation.
    void OnInitializeDevice() override;
    void OnChangeCurrentSettings() override;
    void OnImportSettings() override;
    void OnExportSettings() override;
    // Copies the settings set at the place of the last "Copy settings from..." list into this one;
    // the list is used up.
    void OnCopySettingsFrom(ULONG index);

    // The item's own interface, without a reference.
    IobItemUI* GetItemInterface() const { return m_ownerItem; }
    const CSettingsNames& CopySources() const { return m_copySources; }
    IAXVInitServices* InitServices() const { return m_initServices; }
    const GUID& DeviceObjectId() const { return m_deviceObjectId; }

private:
    void AdviseObserver();
    // The item's record as its own interface answers it; false without one.
    bool OwnRecord(CBVIM& record) const;
    void SendToNodePages(UINT message, WPARAM wParam = 0);
    // The first device item among the items on the command's path, or null.
    static CComPtr<CMotionDevice> FindDeviceItem();
    template <class Operation> void SaveAndRunOnDevice(Operation operation);
    void BuildCopySettingsMenu(CMenuBuilder& menu);

    GUID m_deviceObjectId = GUID_NULL;
    CComPtr<IobChangeNotify> m_observer;
    CComPtr<IAXVInitServices> m_initServices;
    CSettingsNames m_copySources;

    static const bool s_commandTableBuilt;
};
