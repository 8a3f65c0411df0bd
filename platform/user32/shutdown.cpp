// ExitWindowsEx: the restart or shut-down is shown to the responder; the system is never restarted.
#include <standin/privileges.h>
#include <standin/responder.h>
#include <winnt.h>

extern "C" BOOL WINAPI ExitWindowsEx(UINT uFlags, DWORD dwReason) {
    if (uFlags & (EWX_SHUTDOWN | EWX_REBOOT | EWX_POWEROFF))
        if (!standin::ShutdownPrivilegeEnabled()) {
            SetLastError(ERROR_PRIVILEGE_NOT_HELD);
            return FALSE;
        }
    if (!standin::AskReboot(uFlags, dwReason)) {
        SetLastError(ERROR_CANCELLED);
        return FALSE;
    }
    return TRUE;
}
