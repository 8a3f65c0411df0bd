// Mapping a controller of a remote system into the local configuration: a mapped device object that
// stands for it under a local board ID of its own.
#include "tree/motion_device.h"

#include "delay_load/axivaneconfig.h"
#include "store/board_ids_in_use.h"
#include "store/store_ids.h"
#include "tree/ansi_text.h"
#include "tree/device_store.h"
#include "tree/message_boxes.h"

#include <afxwin.h>

#include <memory>

namespace {

// Texts of the string table.
constexpr UINT kOn = 96;
constexpr UINT kAlreadyMapped = 98;
constexpr UINT kNotMapped = 99;
constexpr UINT kNoFreeBoardId = 602;

// The configuration-dialog library's error dialog with a text of the string table.
void ShowErrorDialog(UINT textId) {
    std::unique_ptr<CErrorDlg> dialog(CErrorDlg_New(nullptr));
    if (!dialog)
        return;
    const std::string text = LoadMessageText(textId);
    dialog->SetErrorMessageText(text.c_str(), static_cast<ULONG>(text.size() + 1));
    dialog->DoModal();
}

// Six two-character groups with one separator between them: every third character is a separator.
std::wstring WithoutSeparators(const std::wstring& address) {
    std::wstring kept;
    for (size_t position = 0; position < address.size() && position < 17; ++position)
        if ((position + 1) % 3 != 0)
            kept += address[position];
    return kept;
}

} // namespace

HRESULT CMotionDevice::FindFreeBoardID(ULONG* boardId) {
    *boardId = 0;
    const IobsConfigurationPtr local = OpenLocalConfiguration();
    // A board ID that cannot be read may be any: none is given out then.
    const BoardIdsInUse used = FindBoardIdsInUse(local, UnreadBoardId::FailsTheSearch);
    for (ULONG candidate = 1; candidate <= kHighestBoardId; ++candidate)
        if (!used.test(candidate)) {
            *boardId = candidate;
            return S_OK;
        }
    return E_FAIL;
}

std::wstring CMotionDevice::RemoteHardwareAddress() {
    CComPtr<IobRemoteSystem> system;
    if (GetRemoteSystem(&system) != S_OK || !system)
        return {};
    CComBSTR address;
    if (FAILED(system->GetHardwareAddress(&address)) || !address)
        return {};
    return WithoutSeparators(static_cast<LPCWSTR>(address));
}

// A remote controller whose identity cannot be read is not mapped, nor one whose stored identity names
// no board, and one mapped already is not mapped twice. When every local board ID is taken nothing is
// created. A store failure is reported.
void CMotionDevice::OnMapToLocalMachine() {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    CWaitCursor wait;
    if (m_remoteSystemName.empty() || m_deviceName.empty())
        return;
    if (!m_configuration) {
        ShowErrorDialog(kNotMapped);
        return;
    }
    ULONG boardId = 0;
    ULONG boardType = kUnreadBoardType;
    GUID controllerId = GUID_NULL;
    try {
        const IobsObjectPtr own(m_object);
        boardId = own.GetU32(StoreAttribute::BoardId);
        boardType = own.GetU32(StoreAttribute::BoardType);
        controllerId = own.GetGuid(StoreAttribute::ControllerId);
    } catch (const CobsException&) {
        ShowErrorDialog(kNotMapped);
        return;
    }
    if (boardType == kUnreadBoardType || boardId == 0)
        return;
    if (FindLocalMapping(boardId, controllerId) == 1) {
        ShowInfoMessage(kAlreadyMapped, kCaptionMessage);
        return;
    }
    IobsConfigurationPtr local;
    ULONG localBoardId = 0;
    try {
        local = OpenLocalConfiguration();
        if (FAILED(FindFreeBoardID(&localBoardId))) {
            ShowErrorDialog(kNoFreeBoardId);
            return;
        }
        const IobsObjectPtr mapped = local.CreateInstance(StoreClass::BindableController, 1);
        mapped.SetI32(StoreAttribute::RemoteState, 1);
        mapped.SetI32(StoreAttribute::Mapped, 1);
        mapped.SetU32(StoreAttribute::RemoteBoardId, boardId);
        mapped.SetU32(StoreAttribute::BindableBoardType, boardType);
        mapped.SetString(StoreAttribute::RemoteMachine, m_remoteSystemName.c_str());
        mapped.SetGuid(StoreAttribute::RemoteControllerId, controllerId);
        mapped.SetString(StoreAttribute::RemoteMachineName, m_remoteSystemName.c_str());
        const std::wstring address = RemoteHardwareAddress();
        if (!address.empty())
            mapped.SetString(StoreAttribute::HardwareAddress, address.c_str());
        mapped.SetU32(StoreAttribute::BindableBoardId, localBoardId);
        const std::wstring name = m_deviceName + L" " + FromAnsi(LoadMessageText(kOn)) + L" " +
                                  m_remoteSystemName + L" (" + std::to_wstring(localBoardId) + L")";
        mapped.SetString(StoreAttribute::Name, name.c_str());
        local.Commit(0);
    } catch (const CobsException&) {
        RevertChanges(local);
        ShowErrorDialog(kNotMapped);
        return;
    }
    // The driver learns of the mapped device under its new local board ID.
    ApplyBoardConfiguration(localBoardId);
    RefreshDeviceLists();
}
