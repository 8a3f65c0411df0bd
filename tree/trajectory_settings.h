// The trajectory settings item of an axis of a software controller: its Move Constraints and
// Trajectory Settings pages; its commands that travel up the tree go to the axis.
#pragma once

#include "tree/item_commands.h"
#include "tree/settings_item.h"

#include <span>

class CTrajectorySettings : public CItemCommandDispatch<CTrajectorySettings, CSettingsItem> {
public:
    CTrajectorySettings();

    // The settings number from the stored object; the axis number from the axis.
    HRESULT Initialize(const GUID* objectId, IobsObject* object, IobsConfiguration* configuration,
                       IobHost* host, CobProvider* provider) override;
    ULONG GetSettingsCategory() override;
    std::vector<ItemViewRow> OfferedViews() override;
    void OnRenamed(LPCSTR name, HWND pageWindow) override { RelayRename(name, pageWindow); }
    // The pages save, named by the item's object id.
    void OnSave() override;

    static bool BuildCommandTable();
    static std::span<const ItemCommand<CTrajectorySettings>> Commands();
    HRESULT BuildPopupMenu(DWORD flags, IobEntryList* list, DWORD* counter) override;
    HRESULT BuildToolbar(DWORD flags, IobEntryList* list, DWORD* counter) override;

private:
    static const bool s_commandTableBuilt;
};
