// Changing a board's ID: the new ID and the name that carries it are stored, then the user may reboot
// the system, which the driver needs to take the new ID over. The remote system's password is asked
// for only when the reboot without one is refused; it is handed to the reboot once and then wiped.
#include "tree/motion_device.h"

#include "operation_dialogs/change_board_id.h"
#include "store/store_ids.h"
#include "tree/device_store.h"
#include "tree/message_boxes.h"

#include <afxwin.h>

#include <optional>

namespace {

// Texts of the string table.
constexpr UINT kRebootLocalSystem = 546;
constexpr UINT kRebootRemoteSystem = 547;
constexpr UINT kMappedBoardIdFixed = 548;
constexpr UINT kWrongPassword = 549;
constexpr UINT kBoardIdNotChanged = 601;

constexpr DWORD kRebootReason = SHTDN_REASON_FLAG_PLANNED | SHTDN_REASON_MINOR_MAINTENANCE;

// The name with the text after its last "(" (past the first character) replaced by the board ID and
// ")"; none when the name has no such "(".
std::optional<std::wstring> NameWithBoardId(const std::wstring& name, ULONG boardId) {
    const size_t open = name.rfind(L'(');
    if (open == std::wstring::npos || open == 0)
        return std::nullopt;
    return name.substr(0, open + 1) + std::to_wstring(boardId) + L")";
}

// Enables the shutdown privilege of the process; false when the token refuses.
bool EnableShutdownPrivilege() {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token))
        return false;
    TOKEN_PRIVILEGES privileges = {};
    privileges.PrivilegeCount = 1;
    privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
    const bool enabled = LookupPrivilegeValueA(nullptr, SE_SHUTDOWN_NAME, &privileges.Privileges[0].Luid) &&
                         AdjustTokenPrivileges(token, FALSE, &privileges, 0, nullptr, nullptr) &&
                         GetLastError() == ERROR_SUCCESS;
    CloseHandle(token);
    return enabled;
}

} // namespace

void CMotionDevice::OnChangeBoardID() {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (IsRemoteDevice() && IsMappedToLocalSystem()) {
        AfxMessageBox(kMappedBoardIdFixed, MB_ICONWARNING);
        return;
    }
    CChangeBoardID dialog;
    dialog.SetConfiguration(m_configuration);
    dialog.DoModal();
    const ULONG newBoardId = dialog.GetNewBoardID();
    if (newBoardId == 0)
        return;
    if (!WriteNewBoardId(newBoardId)) {
        ShowInfoMessage(kBoardIdNotChanged, kCaptionError);
        return;
    }
    if (IsRemoteDevice())
        OfferRemoteReboot();
    else
        OfferLocalReboot();
}

// The ID is committed whether or not the name carries it; a name that cannot be read stays as it is.
bool CMotionDevice::WriteNewBoardId(ULONG newBoardId) {
    const IobsConfigurationPtr configuration(m_configuration);
    try {
        const IobsObjectPtr own(m_object);
        own.SetU32(IsMappedDevice() ? StoreAttribute::BindableBoardId : StoreAttribute::BoardId, newBoardId);
        LPWSTR name = nullptr;
        if (SUCCEEDED(m_object->GetString(StoreAttribute::Name, &name)) && name) {
            const std::optional<std::wstring> renamed = NameWithBoardId(name, newBoardId);
            CoTaskMemFree(name);
            if (renamed)
                own.SetString(StoreAttribute::Name, renamed->c_str());
        }
        configuration.Commit(0);
    } catch (const CobsException&) {
        RevertChanges(configuration);
        return false;
    }
    LPWSTR name = nullptr;
    m_deviceName = SUCCEEDED(m_object->GetString(StoreAttribute::Name, &name)) && name ? name : L"";
    CoTaskMemFree(name);
    return true;
}

void CMotionDevice::OfferLocalReboot() {
    if (AfxMessageBox(kRebootLocalSystem, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    if (EnableShutdownPrivilege())
        ExitWindowsEx(EWX_REBOOT | EWX_FORCE, kRebootReason);
}

void CMotionDevice::OfferRemoteReboot() {
    if (AfxMessageBox(kRebootRemoteSystem, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    CComPtr<IobRemoteSystem> system;
    if (GetRemoteSystem(&system) != S_OK || !system)
        return;
    CComQIPtr<IobRemoteSystemControl> control(system);
    if (!control)
        return;
    // A reboot the user called off (E_ABORT) is no refused password: nothing more is asked or said.
    const HRESULT first = control->Reboot(0, L"", 0, 0);
    if (SUCCEEDED(first) || first == E_ABORT)
        return;
    CComQIPtr<IobRemoteLogin> login(m_remoteBinding);
    if (!login)
        return;
    BSTR password = nullptr;
    const bool given = SUCCEEDED(login->GetPassword(system, &password)) && password;
    const HRESULT rebooted = given ? control->Reboot(0, password, 0, 0) : S_OK;
    if (password) {
        SecureZeroMemory(password, SysStringByteLen(password));
        SysFreeString(password);
    }
    if (FAILED(rebooted) && rebooted != E_ABORT)
        AfxMessageBox(kWrongPassword, MB_ICONWARNING);
}
