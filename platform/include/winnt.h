// Security: access tokens and their privileges; the restart of the system; the records of a module's
// image that its own code reads.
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

#define ANYSIZE_ARRAY 1

#define ERROR_SEVERITY_ERROR 0xC0000000

// An interface's id, read by __uuidof on compilers that have __declspec(uuid); the ids come from
// __CRT_UUID_DECL here. No vtable is set up in an interface's constructor.
#define DECLSPEC_UUID(x)
#define DECLSPEC_NOVTABLE

// The first record of a module's image, at its image base.
#define IMAGE_DOS_SIGNATURE 0x5A4D
typedef struct _IMAGE_DOS_HEADER {
    WORD e_magic;
    WORD e_cblp;
    WORD e_cp;
    WORD e_crlc;
    WORD e_cparhdr;
    WORD e_minalloc;
    WORD e_maxalloc;
    WORD e_ss;
    WORD e_sp;
    WORD e_csum;
    WORD e_ip;
    WORD e_cs;
    WORD e_lfarlc;
    WORD e_ovno;
    WORD e_res[4];
    WORD e_oemid;
    WORD e_oeminfo;
    WORD e_res2[10];
    LONG e_lfanew;
} IMAGE_DOS_HEADER, *PIMAGE_DOS_HEADER;
static_assert(sizeof(IMAGE_DOS_HEADER) == 64);

// The image base of the module whose code names it, which the platform's linker provides: here the
// module's ELF header, which the linker places at the module's first byte.
extern "C" __attribute__((visibility("hidden"))) IMAGE_DOS_HEADER __ImageBase __asm__("__ehdr_start");

// Import tables: an entry imports by ordinal (the flag set) or by the RVA of a hint and name.
typedef struct _IMAGE_IMPORT_BY_NAME {
    WORD Hint;
    CHAR Name[1];
} IMAGE_IMPORT_BY_NAME, *PIMAGE_IMPORT_BY_NAME;

typedef struct _IMAGE_THUNK_DATA32 {
    union {
        DWORD ForwarderString;
        DWORD Function;
        DWORD Ordinal;
        DWORD AddressOfData;
    } u1;
} IMAGE_THUNK_DATA32, *PIMAGE_THUNK_DATA32;
typedef IMAGE_THUNK_DATA32 IMAGE_THUNK_DATA;
typedef PIMAGE_THUNK_DATA32 PIMAGE_THUNK_DATA;

#define IMAGE_ORDINAL_FLAG32             0x80000000
#define IMAGE_ORDINAL32(Ordinal)         (Ordinal & 0xffff)
#define IMAGE_SNAP_BY_ORDINAL32(Ordinal) ((Ordinal & IMAGE_ORDINAL_FLAG32) != 0)
#define IMAGE_ORDINAL_FLAG               IMAGE_ORDINAL_FLAG32
#define IMAGE_ORDINAL(Ordinal)           IMAGE_ORDINAL32(Ordinal)
#define IMAGE_SNAP_BY_ORDINAL(Ordinal)   IMAGE_SNAP_BY_ORDINAL32(Ordinal)

typedef HANDLE* PHANDLE;
typedef DWORD* PDWORD;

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

// Fills the memory with zeros in a way the compiler keeps, for secrets that must not outlive their use.
inline PVOID SecureZeroMemory(PVOID ptr, SIZE_T cnt) {
    volatile char* bytes = static_cast<volatile char*>(ptr);
    while (cnt--)
        *bytes++ = 0;
    return ptr;
}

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
