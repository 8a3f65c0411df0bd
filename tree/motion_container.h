// The settings container item: a group of one kind of settings inside a settings set. It shows the
// pages of its kind, carries the settings items' nine commands with GUIDs of its own, and is the link
// through which the settings items below it reach the settings set.
#pragma once

#include "tree/item_commands.h"
#include "tree/settings_item.h"

#include <span>

class CMotionContainer : public CItemCommandDispatch<CMotionContainer, CSettingsItem> {
public:
    CMotionContainer();

    // The kind (0 when it cannot be read) chooses the pages and the help topic; the sub-id and the
    // board ID come from the parent.
    HRESULT Initialize(const GUID* objectId, IobsObject* object, IobsConfiguration* configuration,
                       IobHost* host, CobProvider* provider) override;
    // Marks the item modified and has its pages refresh, unless that refresh is the one under way.
    void SetModified(DWORD) override;
    std::vector<ItemViewRow> OfferedViews() override;
    // The host is told that the container changed.
    void RefreshItem() override;
    void OnRenamed(LPCSTR name, HWND pageWindow) override { RelayRename(name, pageWindow); }
    // The store rename; the pages learn the name once it is stored, the host is told in any case.
    STDMETHOD(Rename)(LPCWSTR name) override;

    static bool BuildCommandTable();
    static std::span<const ItemCommand<CMotionContainer>> Commands();
    HRESULT BuildPopupMenu(DWORD flags, IobEntryList* list, DWORD* counter) override;
    HRESULT BuildToolbar(DWORD flags, IobEntryList* list, DWORD* counter) override;
    // The pages reload or load their defaults, by the container's record.
    void OnRefresh() override;
    void OnResetToDefaults() override;
    // The pages save (Initialize Device: only while modified), then the settings set hands the
    // command on; a parent that is no settings set does nothing.
    void OnInitializeDevice() override;
    void OnChangeCurrentSettings() override;
    void OnImportSettings() override;
    void OnExportSettings() override;

    ULONG Kind() const { return m_kind; }

private:
    template <class Forward> void SaveAndForward(Forward forward);

    ULONG m_kind = 0;
    DWORD m_refreshInProgress = 0;

    static const bool s_commandTableBuilt;
};
