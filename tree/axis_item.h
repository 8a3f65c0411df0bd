// The axis item: one axis or drive device in the settings set of a software controller. It shows
// its General page (and, for a drive device, its IO Mapping page), carries the settings items'
// commands without Save to All Axes, and for an axis follows whether the driver still knows it:
// error icons while the driver reports a problem, Reconnect Axis while it is missing, and a silent
// reconnect whenever the controller is in its power-up reset state. Remove Axis removes it from the
// controller.
#pragma once

#include "tree/item_commands.h"
#include "tree/settings_item.h"

#include <span>

class CPluggableDevice : public CItemCommandDispatch<CPluggableDevice, CSettingsItem> {
public:
    CPluggableDevice();

    // The store class, and the axis number as sub-id and settings number (0 when it cannot be read);
    // a store failure reading the class raises.
    HRESULT Initialize(const GUID* objectId, IobsObject* object, IobsConfiguration* configuration,
                       IobHost* host, CobProvider* provider) override;
    // Notification 0: marked modified, then the state and the silent reconnect.
    void SetModified(DWORD) override;
    // Notification 5: the silent reconnect.
    void OnRefreshItem(DWORD) override { CheckReconnect(); }
    // The parent handed the board down: the silent reconnect, then the state.
    void OnBoardChanged() override;
    void OnRenamed(LPCSTR name, HWND pageWindow) override { RelayRename(name, pageWindow); }
    std::vector<ItemViewRow> OfferedViews() override;

    static bool BuildCommandTable();
    static std::span<const ItemCommand<CPluggableDevice>> Commands();
    // The reduced menu of a missing axis: Reconnect Axis and Remove Axis (a drive device: nothing).
    HRESULT BuildPopupMenu(DWORD flags, IobEntryList* list, DWORD* counter) override;
    HRESULT BuildToolbar(DWORD flags, IobEntryList* list, DWORD* counter) override;
    // The pages save, named by the item's object id.
    void OnSave() override;
    // Removes the axis from the controller, after the question about the reset unless the controller
    // is in its power-up reset state; a driver failure is reported and nothing else happens.
    void OnRemoveAxis();
    // Lets the user bind a drive device to the axis number in the add-axis wizard, then applies the
    // board configuration and shows the axis's state, whatever the wizard's outcome.
    void OnBindAxis();
    // Adds the axis to the controller again, after the question about the reset; a driver failure is
    // reported.
    void OnReconnectAxis();

    // One of the two axis classes, which the driver knows as axes.
    bool IsAxisClass() const;
    // The icons of the axis's status; the host redraws the node and the pages refresh.
    void UpdateState();
    // Reconnects a missing axis while the controller is in its power-up reset state; reports nothing.
    void CheckReconnect();
    // The driver's answer to adding the axis's drive device again.
    LONG ReconnectAxis();

private:
    // The driver's answer to reading the axis's status.
    LONG ReadAxisStatus(ULONG axisNumber) const;
    // Whether the controller's status register shows the power-up reset state; false when the
    // register cannot be read.
    bool InResetState() const;
    BYTE DriverBoard() const { return static_cast<BYTE>(m_boardId); }
    void ApplyBoardConfiguration() const;

    GUID m_classId = GUID_NULL;

    static const bool s_commandTableBuilt;
};
