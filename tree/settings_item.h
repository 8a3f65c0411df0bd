// What the settings items (and the containers, axes and settings sets) have in common: icons 116 and
// 122, a help text of their own page, the state flag 4, the modified flag that notifications 0 and 1
// set and clear, the pages they offer, and the shared bodies of their commands: rename in the tree,
// refresh and reset their pages, and the commands that save their pages and travel up the tree.
#pragma once

#include "tree/item_views.h"
#include "tree/motion_item.h"

#include <string>
#include <vector>

class CSettingsItem : public CMotionItemUI {
public:
    // The item's help is the module's help file at the topic.
    explicit CSettingsItem(const std::string& topic);

    // Notification 0: the item is marked modified.
    void SetModified(DWORD) override { m_modified = 1; }
    // Notification 1: the mark goes and the pages save.
    void OnApply(DWORD) override;
    // The views of OfferedViews, only for the property views' kind mask.
    HRESULT CreateViews(ULONG kind, std::vector<CComPtr<IUnknown>>& views) override;
    // The item's views, in creation order.
    virtual std::vector<ItemViewRow> OfferedViews() = 0;

    // Ombrio starts the in-place rename of the item's node.
    virtual void OnRename();
    // The item's open pages reload from the store or load the defaults.
    virtual void OnRefresh();
    virtual void OnResetToDefaults();
    // The item's pages save (Initialize Device: only while the item is modified), then the parent
    // hands the command on.
    void OnInitializeDevice() override;
    void OnChangeCurrentSettings() override;
    void OnImportSettings() override;
    void OnExportSettings() override;

protected:
    // The item's help is the module's help file at the topic.
    void SetHelpTopic(const std::string& topic);
    // Reads the settings number from the attribute (0 when it cannot be read), initialises the base
    // and takes the sub-id from the parent; a failed base initialisation leaves the sub-id 0.
    HRESULT InitializeSettings(ULONG numberAttribute, const GUID* objectId, IobsObject* object,
                               IobsConfiguration* configuration, IobHost* host, CobProvider* provider);
    // The settings number read from the stored object's attribute; 0 when it cannot be read.
    static ULONG ReadNumber(IobsObject* object, ULONG attribute);
    // The sub-id of the parent item, or 0 without one.
    ULONG ParentSubId();
    // Sends the page message to the item's open pages, named by the item's object id.
    void SendToPagesById(UINT message, WPARAM wParam = 0);
    void SendToPagesByRecord(UINT message, WPARAM wParam = 0);
    // The new settings name goes to the pages of the item that owns the page window.
    static void RelayRename(LPCSTR name, HWND pageWindow);

    // Initialize Device shows the wait cursor while the item's pages save.
    bool m_waitCursorOnInitialize = false;

private:
    // Saves the item's pages, then hands the command to the parent item.
    template <class Forward> void SaveAndForward(Forward forward);
};
