// Kernel functions: errors, interlocked operations, locks and kernel objects, waits, modules,
// the current directory, debugger output, code pages and the locale.
#pragma once

#include <windef.h>
#include <winerror.h>

// Interlocked operations (compiler intrinsics on the real platform).
inline LONG InterlockedIncrement(LONG volatile* p) {
    return __atomic_add_fetch(p, 1, __ATOMIC_SEQ_CST);
}
// Returns the value after the subtraction, so when several threads drop a shared count to zero
// exactly one of them sees 0 and can do the cleanup.
inline LONG InterlockedDecrement(LONG volatile* p) {
    return __atomic_sub_fetch(p, 1, __ATOMIC_SEQ_CST);
}
inline LONG InterlockedExchange(LONG volatile* p, LONG v) {
    return __atomic_exchange_n(p, v, __ATOMIC_SEQ_CST);
}
// Unlike InterlockedIncrement this returns the value before the addition: with 5 stored and v 3,
// the variable becomes 8 and the result is 5.
inline LONG InterlockedExchangeAdd(LONG volatile* p, LONG v) {
    return __atomic_fetch_add(p, v, __ATOMIC_SEQ_CST);
}
// Returns the value found, whether or not it was replaced; the exchange happened exactly when the
// result equals the comparand passed in.
inline LONG InterlockedCompareExchange(LONG volatile* p, LONG exchange, LONG comparand) {
    // On a mismatch the builtin writes the value it found into comparand, and on a match comparand
    // already equals it, so returning comparand is right both ways: 7 stored, comparand 0 and
    // exchange 1 leave 7 and return 7. The false asks for the strong form, because a spurious
    // failure would look like a successful exchange to the caller.
    __atomic_compare_exchange_n(p, &comparand, exchange, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST);
    return comparand;
}
inline PVOID InterlockedExchangePointer(PVOID volatile* p, PVOID v) {
    return __atomic_exchange_n(p, v, __ATOMIC_SEQ_CST);
}
// Suits one-time setup: with a null comparand the first thread stores its pointer and gets null
// back, while a later one gets the pointer already stored and can discard its own.
inline PVOID InterlockedCompareExchangePointer(PVOID volatile* p, PVOID exchange, PVOID comparand) {
    __atomic_compare_exchange_n(p, &comparand, exchange, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST);
    return comparand;
}

// A critical section has the 24-byte layout of the real one; DebugInfo holds the stand-in's lock.
typedef struct _RTL_CRITICAL_SECTION {
    PVOID DebugInfo;
    LONG LockCount;
    LONG RecursionCount;
    HANDLE OwningThread;
    HANDLE LockSemaphore;
    ULONG_PTR SpinCount;
} CRITICAL_SECTION, *LPCRITICAL_SECTION;
// Six fields of 4 bytes. Structures that embed a critical section would have their later members
// shifted if this size changed.
static_assert(sizeof(CRITICAL_SECTION) == 24);

// A wait for any one of several handles returns this base plus the index of the handle. Abandoned
// mutexes count from WAIT_ABANDONED_0 in the same way, so 0x82 means index 2. With at most 64
// handles the two ranges, 0 to 0x3F and 0x80 to 0xBF, cannot overlap.
#define WAIT_OBJECT_0        0x00000000L
#define WAIT_ABANDONED       0x00000080L
#define WAIT_ABANDONED_0     0x00000080L
#define WAIT_TIMEOUT         0x00000102L
#define WAIT_FAILED          ((DWORD)0xFFFFFFFF)
#define MAXIMUM_WAIT_OBJECTS 64

#define PAGE_READONLY       0x02
#define PAGE_READWRITE      0x04
#define FILE_MAP_WRITE      0x0002
#define FILE_MAP_READ       0x0004
#define FILE_MAP_ALL_ACCESS 0x000F001F

#define LOAD_WITH_ALTERED_SEARCH_PATH 0x00000008
#define DONT_RESOLVE_DLL_REFERENCES   0x00000001
#define LOAD_LIBRARY_AS_DATAFILE      0x00000002

#define DLL_PROCESS_DETACH    0
#define DLL_PROCESS_ATTACH    1
#define DLL_THREAD_ATTACH     2
#define DLL_THREAD_DETACH     3
#define ERROR_DLL_INIT_FAILED 1114L

#define CP_ACP   0
#define CP_OEMCP 1
#define CP_UTF8  65001

#define EXCEPTION_NONCONTINUABLE     0x1
// Also the length of ExceptionInformation in EXCEPTION_RECORD, so the two change together.
#define EXCEPTION_MAXIMUM_PARAMETERS 15

#define LANG_NEUTRAL         0x00
#define LANG_ENGLISH         0x09
#define LANG_GERMAN          0x07
#define LANG_FRENCH          0x0c
#define LANG_JAPANESE        0x11
#define SUBLANG_NEUTRAL      0x00
#define SUBLANG_ENGLISH_US   0x01
// The sublanguage sits above the 10 bits of the primary language: English (US) is 1 << 10 | 9, or
// 0x0409, and PRIMARYLANGID masks that back to 9.
#define MAKELANGID(p, s)     ((((WORD)(s)) << 10) | (WORD)(p))
#define PRIMARYLANGID(lgid)  ((WORD)(lgid)&0x3ff)
// Keeps the low 16 bits of the locale id, which hold the language, and drops the sort order above
// them.
#define LANGIDFROMLCID(lcid) ((WORD)(lcid))

// Only a placeholder signature. A stdcall function removes its own arguments from the stack, so
// cast to the real type before calling or the stack is left unbalanced.
typedef int(WINAPI* FARPROC)();
typedef BOOL(WINAPI* PDLLMAIN)(HINSTANCE, DWORD, LPVOID);

extern "C" {
// The code belongs to the calling thread and later calls can overwrite it, so read it straight
// after the call that failed.
DWORD WINAPI GetLastError();
void WINAPI SetLastError(DWORD dwErrCode);

void WINAPI InitializeCriticalSection(LPCRITICAL_SECTION lpCriticalSection);
// The owning thread may enter again without blocking, and must then leave as many times as it
// entered.
void WINAPI EnterCriticalSection(LPCRITICAL_SECTION lpCriticalSection);
BOOL WINAPI TryEnterCriticalSection(LPCRITICAL_SECTION lpCriticalSection);
void WINAPI LeaveCriticalSection(LPCRITICAL_SECTION lpCriticalSection);
void WINAPI DeleteCriticalSection(LPCRITICAL_SECTION lpCriticalSection);

HANDLE WINAPI CreateMutexA(LPSECURITY_ATTRIBUTES lpMutexAttributes, BOOL bInitialOwner, LPCSTR lpName);
BOOL WINAPI ReleaseMutex(HANDLE hMutex);
// With bManualReset the event stays signalled until ResetEvent; without it, releasing one waiter
// resets it.
HANDLE WINAPI CreateEventA(LPSECURITY_ATTRIBUTES lpEventAttributes, BOOL bManualReset, BOOL bInitialState,
                           LPCSTR lpName);
BOOL WINAPI SetEvent(HANDLE hEvent);
BOOL WINAPI ResetEvent(HANDLE hEvent);
HANDLE WINAPI CreateSemaphoreA(LPSECURITY_ATTRIBUTES lpSemaphoreAttributes, LONG lInitialCount,
                               LONG lMaximumCount, LPCSTR lpName);
// Fails and leaves the count as it was when the release would take it past the maximum given at
// creation.
BOOL WINAPI ReleaseSemaphore(HANDLE hSemaphore, LONG lReleaseCount, LPLONG lpPreviousCount);
BOOL WINAPI CloseHandle(HANDLE hObject);
DWORD WINAPI WaitForSingleObject(HANDLE hHandle, DWORD dwMilliseconds);
DWORD WINAPI WaitForMultipleObjects(DWORD nCount, const HANDLE* lpHandles, BOOL bWaitAll,
                                    DWORD dwMilliseconds);
void WINAPI Sleep(DWORD dwMilliseconds);
// Wraps to 0 after about 49.7 days. Compare times by unsigned subtraction, which survives the
// wrap: 0x00000010 - 0xFFFFFFF0 is 0x20, or 32 ms.
DWORD WINAPI GetTickCount();
DWORD WINAPI GetCurrentThreadId();
DWORD WINAPI GetCurrentProcessId();

HANDLE WINAPI CreateFileMappingA(HANDLE hFile, LPSECURITY_ATTRIBUTES lpAttributes, DWORD flProtect,
                                 DWORD dwMaximumSizeHigh, DWORD dwMaximumSizeLow, LPCSTR lpName);
LPVOID WINAPI MapViewOfFile(HANDLE hFileMappingObject, DWORD dwDesiredAccess, DWORD dwFileOffsetHigh,
                            DWORD dwFileOffsetLow, SIZE_T dwNumberOfBytesToMap);
BOOL WINAPI UnmapViewOfFile(LPCVOID lpBaseAddress);

// Each successful load adds a reference that needs its own FreeLibrary; GetModuleHandleA adds
// none.
HMODULE WINAPI LoadLibraryA(LPCSTR lpLibFileName);
HMODULE WINAPI LoadLibraryExA(LPCSTR lpLibFileName, HANDLE hFile, DWORD dwFlags);
BOOL WINAPI FreeLibrary(HMODULE hLibModule);
FARPROC WINAPI GetProcAddress(HMODULE hModule, LPCSTR lpProcName);
HMODULE WINAPI GetModuleHandleA(LPCSTR lpModuleName);
DWORD WINAPI GetModuleFileNameA(HMODULE hModule, LPSTR lpFilename, DWORD nSize);
// A module's resources: found by type and name (MAKEINTRESOURCEA(id) or text), in the given language
// or the best there is; the data stays where the module holds it.
HRSRC WINAPI FindResourceA(HMODULE hModule, LPCSTR lpName, LPCSTR lpType);
// Type comes before name here, the reverse of FindResourceA. Both are LPCSTR, so the compiler does
// not notice a swap.
HRSRC WINAPI FindResourceExA(HMODULE hModule, LPCSTR lpType, LPCSTR lpName, WORD wLanguage);
HGLOBAL WINAPI LoadResource(HMODULE hModule, HRSRC hResInfo);
LPVOID WINAPI LockResource(HGLOBAL hResData);
DWORD WINAPI SizeofResource(HMODULE hModule, HRSRC hResInfo);
BOOL WINAPI FreeResource(HGLOBAL hResData);
BOOL WINAPI DisableThreadLibraryCalls(HMODULE hLibModule);

DWORD WINAPI GetCurrentDirectoryA(DWORD nBufferLength, LPSTR lpBuffer);
BOOL WINAPI SetCurrentDirectoryA(LPCSTR lpPathName);

void WINAPI OutputDebugStringA(LPCSTR lpOutputString);
void WINAPI RaiseException(DWORD dwExceptionCode, DWORD dwExceptionFlags, DWORD nNumberOfArguments,
                           const ULONG_PTR* lpArguments);

// A length of -1 means the source ends at its null, which is then converted and counted too. An
// output size of 0 writes nothing and returns the size needed.
int WINAPI MultiByteToWideChar(UINT CodePage, DWORD dwFlags, LPCSTR lpMultiByteStr, int cbMultiByte,
                               LPWSTR lpWideCharStr, int cchWideChar);
// For CP_UTF8 the last two arguments must be null, or the call fails.
int WINAPI WideCharToMultiByte(UINT CodePage, DWORD dwFlags, LPCWSTR lpWideCharStr, int cchWideChar,
                               LPSTR lpMultiByteStr, int cbMultiByte, LPCSTR lpDefaultChar,
                               LPBOOL lpUsedDefaultChar);
LCID WINAPI GetUserDefaultLCID();
LCID WINAPI GetSystemDefaultLCID();
LANGID WINAPI GetUserDefaultLangID();

int WINAPI lstrlenA(LPCSTR lpString);
int WINAPI lstrlenW(LPCWSTR lpString);
// iMaxLength includes the terminating null: copying "abcdef" with 4 gives "abc".
LPSTR WINAPI lstrcpynA(LPSTR lpString1, LPCSTR lpString2, int iMaxLength);
int WINAPI lstrcmpiA(LPCSTR lpString1, LPCSTR lpString2);
}

// Global memory: a fixed block's handle is its address; a moveable block is locked for its address.
#define GMEM_FIXED    0x0000
#define GMEM_MOVEABLE 0x0002
#define GMEM_ZEROINIT 0x0040

extern "C" {
HGLOBAL WINAPI GlobalAlloc(UINT uFlags, SIZE_T dwBytes);
// On failure the result is null and the old block is still allocated, so overwriting the only copy
// of its handle leaks it.
HGLOBAL WINAPI GlobalReAlloc(HGLOBAL hMem, SIZE_T dwBytes, UINT uFlags);
// Returns null on success and the handle itself on failure.
HGLOBAL WINAPI GlobalFree(HGLOBAL hMem);
LPVOID WINAPI GlobalLock(HGLOBAL hMem);
BOOL WINAPI GlobalUnlock(HGLOBAL hMem);
SIZE_T WINAPI GlobalSize(HGLOBAL hMem);
}

// Files by Windows path.
#define GENERIC_READ             0x80000000L
#define GENERIC_WRITE            0x40000000L
#define FILE_SHARE_READ          0x00000001
#define FILE_SHARE_WRITE         0x00000002
#define FILE_SHARE_DELETE        0x00000004
// CREATE_NEW fails if the file exists, and OPEN_EXISTING and TRUNCATE_EXISTING fail if it does
// not. CREATE_ALWAYS empties an existing file, where OPEN_ALWAYS keeps its contents.
#define CREATE_NEW               1
#define CREATE_ALWAYS            2
#define OPEN_EXISTING            3
#define OPEN_ALWAYS              4
#define TRUNCATE_EXISTING        5
#define FILE_ATTRIBUTE_NORMAL    0x00000080
#define FILE_BEGIN               0
#define FILE_CURRENT             1
#define FILE_END                 2
// Also a valid low half of a position when the high half is requested, so only GetLastError tells
// the two apart.
#define INVALID_SET_FILE_POINTER ((DWORD)-1)

typedef LONG* PLONG;
// The structure is declared but not defined here, so callers pass null.
typedef struct _OVERLAPPED* LPOVERLAPPED; // asynchronous file access is not offered

// Structured exceptions: a vectored handler sees a raised exception first and may continue it.
#define EXCEPTION_CONTINUE_EXECUTION (-1)
#define EXCEPTION_CONTINUE_SEARCH    0

typedef struct _EXCEPTION_RECORD {
    DWORD ExceptionCode;
    DWORD ExceptionFlags;
    struct _EXCEPTION_RECORD* ExceptionRecord;
    PVOID ExceptionAddress;
    // How many leading elements of ExceptionInformation are valid.
    DWORD NumberParameters;
    ULONG_PTR ExceptionInformation[EXCEPTION_MAXIMUM_PARAMETERS];
} EXCEPTION_RECORD, *PEXCEPTION_RECORD;

typedef struct _CONTEXT CONTEXT, *PCONTEXT; // the processor state is not offered

typedef struct _EXCEPTION_POINTERS {
    PEXCEPTION_RECORD ExceptionRecord;
    PCONTEXT ContextRecord;
} EXCEPTION_POINTERS, *PEXCEPTION_POINTERS;

typedef LONG(WINAPI* PVECTORED_EXCEPTION_HANDLER)(PEXCEPTION_POINTERS ExceptionInfo);

extern "C" {
// Failure is INVALID_HANDLE_VALUE, not null, so a null test does not catch it.
HANDLE WINAPI CreateFileA(LPCSTR lpFileName, DWORD dwDesiredAccess, DWORD dwShareMode,
                          LPSECURITY_ATTRIBUTES lpSecurityAttributes, DWORD dwCreationDisposition,
                          DWORD dwFlagsAndAttributes, HANDLE hTemplateFile);
// At the end of the file the read succeeds with 0 bytes read, so a loop must test the count as
// well as the result.
BOOL WINAPI ReadFile(HANDLE hFile, LPVOID lpBuffer, DWORD nNumberOfBytesToRead, LPDWORD lpNumberOfBytesRead,
                     LPOVERLAPPED lpOverlapped);
BOOL WINAPI WriteFile(HANDLE hFile, LPCVOID lpBuffer, DWORD nNumberOfBytesToWrite,
                      LPDWORD lpNumberOfBytesWritten, LPOVERLAPPED lpOverlapped);
DWORD WINAPI SetFilePointer(HANDLE hFile, LONG lDistanceToMove, PLONG lpDistanceToMoveHigh,
                            DWORD dwMoveMethod);
BOOL WINAPI FlushFileBuffers(HANDLE hFile);

// A nonzero First puts the handler ahead of those already registered. The returned handle, not the
// function pointer, is what removal takes.
PVOID WINAPI AddVectoredExceptionHandler(ULONG First, PVECTORED_EXCEPTION_HANDLER Handler);
ULONG WINAPI RemoveVectoredExceptionHandler(PVOID Handle);
}
