// Delay loading: the import descriptor of a library bound on first use, whose fields are RVAs from
// the module's image base, the record that the failure exceptions carry, and their codes. The
// platform's linker writes the descriptors; here each library's binding table of the module does.
#pragma once

#include <windows.h>

typedef IMAGE_THUNK_DATA* PImgThunkData;
typedef const IMAGE_THUNK_DATA* PCImgThunkData;
typedef DWORD RVA;

// One library of the delay-import table: its name, the slot that receives its module handle, its
// import address table (whose entries start out at the binding stubs) and its import name table
// (entry for entry, what each imports); bound and unload tables are optional.
typedef struct ImgDelayDescr {
    DWORD grAttrs;
    RVA rvaDLLName;
    RVA rvaHmod;
    RVA rvaIAT;
    RVA rvaINT;
    RVA rvaBoundIAT;
    RVA rvaUnloadIAT;
    DWORD dwTimeStamp;
} ImgDelayDescr, *PImgDelayDescr;
typedef const ImgDelayDescr* PCImgDelayDescr;

enum DLAttr { dlattrRva = 0x1 };

// What one import imports: a function by name or by ordinal.
typedef struct DelayLoadProc {
    BOOL fImportByName;
    union {
        LPCSTR szProcName;
        DWORD dwOrdinal;
    };
} DelayLoadProc;

// The record passed with the exceptions of a failed bind.
typedef struct DelayLoadInfo {
    DWORD cb; // sizeof(DelayLoadInfo)
    PCImgDelayDescr pidd;
    FARPROC* ppfn; // the import-table entry
    LPCSTR szDll;
    DelayLoadProc dlp;
    HMODULE hmodCur;
    FARPROC pfnCur; // the address the entry receives when a handler continues
    DWORD dwLastError;
} DelayLoadInfo, *PDelayLoadInfo;
static_assert(sizeof(DelayLoadInfo) == 36);

#define FACILITY_VISUALCPP      ((LONG)0x6d)
#define VcppException(sev, err) ((sev) | (FACILITY_VISUALCPP << 16) | err)
