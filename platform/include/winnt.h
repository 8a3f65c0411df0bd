// Security: access tokens and their privileges; the restart of the system.
#pragma once

#include <windef.h>

typedef struct _LUID {
    DWORD LowPart;
    LONG HighPart;
} LUID, *PLUID;

typedef struct _LUID_AND_ATTRIBUTES {
    LUID Luid;
    DWORD Attributes;
} LUID_AND_ATTRIBUTES, *PLUID_AND_ATTRIBUTES;

typedef HANDLE* PHANDLE;
typedef DWORD* PDWORD;

#define ANYSIZE_ARRAY 1
typedef struct _TOKEN_PRIVILEGES {
    DWORD PrivilegeCount;
    LUID_AND_ATTRIBUTES Privileges[ANYSIZE_ARRAY];
} TOKEN_PRIVILEGES, *PTOKEN_PRIVILEGES;

#define TOKEN_QUERY             0x0008
#define TOKEN_ADJUST_PRIVILEGES 0x0020

#define SE_PRIVILEGE_ENABLED_BY_DEFAULT 0x00000001L
#define SE_PRIVILEGE_ENABLED            0x00000002L
#define SE_PRIVILEGE_REMOVED            0x00000004L

#define SE_SHUTDOWN_NAME "SeShutdownPrivilege"

#define EWX_LOGOFF   0x00000000
#define EWX_SHUTDOWN 0x00000001
#define EWX_REBOOT   0x00000002
#define EWX_FORCE    0x00000004
#define EWX_POWEROFF 0x00000008

#define SHTDN_REASON_FLAG_PLANNED      0x80000000
#define SHTDN_REASON_MINOR_MAINTENANCE 0x00000001

extern "C" {
// The pseudo-handle of the calling process.
HANDLE WINAPI GetCurrentProcess();
// The token of the calling process (closed with CloseHandle); its privileges are the process's.
BOOL WINAPI OpenProcessToken(HANDLE ProcessHandle, DWORD DesiredAccess, PHANDLE TokenHandle);
// Only SeShutdownPrivilege is known.
BOOL WINAPI LookupPrivilegeValueA(LPCSTR lpSystemName, LPCSTR lpName, PLUID lpLuid);
// Succeeds with ERROR_NOT_ALL_ASSIGNED as the last error when a privilege is not the token's.
BOOL WINAPI AdjustTokenPrivileges(HANDLE TokenHandle, BOOL DisableAllPrivileges, PTOKEN_PRIVILEGES NewState,
                                  DWORD BufferLength, PTOKEN_PRIVILEGES PreviousState, PDWORD ReturnLength);

// (user32) Asks the responder; the system is never restarted. A restart or shut-down needs
// SeShutdownPrivilege enabled in the process token (ERROR_PRIVILEGE_NOT_HELD otherwise).
BOOL WINAPI ExitWindowsEx(UINT uFlags, DWORD dwReason);
}
