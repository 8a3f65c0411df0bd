// Delay loading: the import descriptor of a library that is bound on first use, the record that the
// failure exceptions carry, and their codes. The platform's linker writes the descriptors; on this
// platform each library's binding table defines its own (see the module's delay-load helper).
#pragma once

#include <windows.h>

#define ERROR_SEVERITY_ERROR    0xC0000000
#define FACILITY_VISUALCPP      ((LONG)0x6d)
#define VcppException(sev, err) ((sev) | (FACILITY_VISUALCPP << 16) | (err))

// What one import-table entry imports: a function by name or by ordinal.
typedef struct DelayLoadProc {
    BOOL fImportByName;
    union {
        LPCSTR szProcName;
        DWORD dwOrdinal;
    };
} DelayLoadProc;

// One library of the delay-import table: its name, the slot that receives its module handle, its
// import address table (whose entries start out at the binding stubs) and, entry for entry, what
// each imports.
typedef struct DelayImportDescriptor {
    LPCSTR szDll;
    HMODULE* phmod;
    FARPROC* pIAT;
    const DelayLoadProc* pINT;
    DWORD cImports;
} DelayImportDescriptor;

// The record passed with the exceptions of a failed bind.
typedef struct DelayLoadInfo {
    DWORD cb; // sizeof(DelayLoadInfo)
    const DelayImportDescriptor* pidd;
    FARPROC* ppfn; // the import-table entry
    LPCSTR szDll;
    DelayLoadProc dlp;
    HMODULE hmodCur;
    FARPROC pfnCur; // the address the entry receives when a handler continues
    DWORD dwLastError;
} DelayLoadInfo, *PDelayLoadInfo;
static_assert(sizeof(DelayLoadInfo) == 36);
