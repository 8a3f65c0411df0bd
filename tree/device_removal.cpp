// Removing a device from the configuration: a controller of the local or of a remote system, a mapped
// device together with the remote controller it stands for, or only the mapping (unmapping). A store
// failure leaves nothing pending: what a configuration's last commit did not make durable is reverted.
#include "tree/motion_device.h"

#include "delay_load/quellant32.h"
#include "store/object_graph.h"
#include "store/store_ids.h"
#include "tree/ansi_text.h"
#include "tree/device_store.h"
#include "tree/message_boxes.h"
#include "tree/remote_observer.h"

#include <afxwin.h>

namespace {

// Texts of the string table.
constexpr UINT kErrorDeletingDevice = 61;
constexpr UINT kDeviceNotDeleted = 62;
constexpr UINT kDeleteDevice = 63;
constexpr UINT kUnmapRemoteDevice = 314;

// Removes a controller object and what it contains, except its current settings set, which stays in
// the store unlinked from it. The configuration is not committed.
void RemoveControllerObject(const IobsConfigurationPtr& configuration, const IobsObjectPtr& controller) {
    const IobsObjectPtr current = controller.GetReference(StoreAttribute::CurrentSettings);
    controller.SetReference(StoreAttribute::CurrentSettings, nullptr);
    if (current)
        UnlinkObjectFromOwners(controller, current, TRUE, TRUE);
    RemoveObjectTree(configuration, controller, TRUE);
}

} // namespace

bool CMotionDevice::ConfirmRemoval(UINT textId) {
    BSTR name = nullptr;
    GetName(&name);
    const std::string question = LoadMessageText(textId) + " " + ToAnsi(name) + "?";
    SysFreeString(name);
    return MessageBoxA(nullptr, question.c_str(), LoadMessageText(kCaptionQuestion).c_str(),
                       MB_YESNO | MB_ICONQUESTION) == IDYES;
}

void CMotionDevice::OnRemoveDevice() {
    CWaitCursor wait;
    if (!ConfirmRemoval(kDeleteDevice))
        return;
    if (IsMappedDevice())
        RemoveMappedDevice();
    else
        RemoveController();
}

// One commit makes the whole removal durable, so that a failure on the way leaves the device as it
// was.
void CMotionDevice::RemoveController() {
    if (!IsRemoteDevice())
        quel_remove_board(DriverBoard());
    const IobsConfigurationPtr configuration(m_configuration);
    try {
        RemoveControllerObject(configuration, IobsObjectPtr(m_object));
        configuration.Commit(0);
    } catch (const CobsException&) {
        RevertChanges(configuration);
        ShowInfoMessage(kErrorDeletingDevice, kCaptionError);
        return;
    }
    ApplyBoardConfiguration(m_boardId);
    RefreshDeviceLists();
}

// The mapping goes first; the remote controller follows in a commit of its own configuration. When
// the remote part fails (or its system cannot be reached) the user is told, and the mapping stays
// removed and the lists show it.
void CMotionDevice::RemoveMappedDevice() {
    quel_remove_board(DriverBoard());
    const IobsConfigurationPtr local(m_configuration);
    IobsConfigurationPtr remote;
    bool mappingRemoved = false;
    bool remoteRemoved = false;
    try {
        const IobsObjectPtr mapped(m_object);
        const std::wstring machine = ReadStoredString(mapped, StoreAttribute::RemoteMachineName);
        const ULONG remoteBoardId = mapped.GetU32(StoreAttribute::RemoteBoardId);
        RemoveObjectTree(local, mapped, TRUE);
        local.Commit(0);
        mappingRemoved = true;
        UnadviseRemoteObserver();
        remote = OpenHostConfiguration(machine.c_str());
        if (remote) {
            if (const IobsObjectPtr controller = FindControllerObjectByBoard(remote, remoteBoardId)) {
                RemoveControllerObject(remote, controller);
                remote.Commit(0);
            }
            remoteRemoved = true;
        }
    } catch (const CobsException&) {
        RevertChanges(local);
        RevertChanges(remote);
    }
    if (!remoteRemoved)
        ShowInfoMessage(kDeviceNotDeleted, kCaptionError);
    if (!mappingRemoved)
        return;
    ApplyBoardConfiguration(m_boardId);
    RefreshDeviceLists();
}

// The driver is told twice that the board is gone.
void CMotionDevice::OnUnmapRemoteDevice() {
    CWaitCursor wait;
    if (!ConfirmRemoval(kUnmapRemoteDevice))
        return;
    quel_remove_board(DriverBoard());
    quel_remove_board(DriverBoard());
    const IobsConfigurationPtr configuration(m_configuration);
    try {
        RemoveObjectTree(configuration, IobsObjectPtr(m_object), TRUE);
        configuration.Commit(0);
    } catch (const CobsException&) {
        RevertChanges(configuration);
        ShowInfoMessage(kDeviceNotDeleted, kCaptionError);
        return;
    }
    UnadviseRemoteObserver();
    ApplyBoardConfiguration(m_boardId);
    RefreshDeviceLists();
}

void CMotionDevice::UnadviseRemoteObserver() {
    if (!m_observer)
        return;
    m_observer->Unadvise();
    m_observer.Release();
}
