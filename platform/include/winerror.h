// HRESULT and Win32 error codes with their documented values.
#pragma once

#include <windef.h>

// Encodes results in two separate number spaces and converts between them. An HRESULT carries
// failure in its top bit, so the tests below look at the sign instead of comparing with S_OK. A
// plain Win32 code is a small positive number, with zero for success. Such a code has to pass
// through HRESULT_FROM_WIN32 before the sign tests mean anything: SUCCEEDED(5L) is true although 5
// is ERROR_ACCESS_DENIED.
#define SUCCEEDED(hr) (((HRESULT)(hr)) >= 0)
#define FAILED(hr)    (((HRESULT)(hr)) < 0)
// Zero and negative values pass through, so converting an HRESULT that already failed leaves it
// unchanged. A positive code keeps its low 16 bits and gains facility 7 and the failure bit: 5
// becomes 0x80070005, which is E_ACCESSDENIED. The argument is evaluated twice on the positive
// path, so pass a stored value and not a call with side effects.
#define HRESULT_FROM_WIN32(x)                                                                                \
    ((HRESULT)(x) <= 0 ? ((HRESULT)(x)) : ((HRESULT)(((x)&0x0000FFFF) | (7 << 16) | 0x80000000)))
// The fields are shifted but not masked, so a code above 0xFFFF would spill into the facility. For
// example, (1, 4, 0x110) gives 0x80040110, the value of CLASS_E_NOAGGREGATION.
#define MAKE_HRESULT(sev, fac, code)                                                                         \
    ((HRESULT)(((unsigned long)(sev) << 31) | ((unsigned long)(fac) << 16) | ((unsigned long)(code))))

#define S_OK                      ((HRESULT)0L)
// A success value that is not S_OK: SUCCEEDED accepts it, while a comparison with S_OK rejects it.
#define S_FALSE                   ((HRESULT)1L)
#define E_NOTIMPL                 ((HRESULT)0x80004001L)
#define E_NOINTERFACE             ((HRESULT)0x80004002L)
#define E_POINTER                 ((HRESULT)0x80004003L)
#define E_ABORT                   ((HRESULT)0x80004004L)
#define E_FAIL                    ((HRESULT)0x80004005L)
#define E_UNEXPECTED              ((HRESULT)0x8000FFFFL)
#define E_ACCESSDENIED            ((HRESULT)0x80070005L)
#define E_HANDLE                  ((HRESULT)0x80070006L)
// The low word is 14, ERROR_OUTOFMEMORY. ERROR_NOT_ENOUGH_MEMORY (8) converts to 0x80070008, which
// does not compare equal to this.
#define E_OUTOFMEMORY             ((HRESULT)0x8007000EL)
#define E_INVALIDARG              ((HRESULT)0x80070057L)
#define CLASS_E_NOAGGREGATION     ((HRESULT)0x80040110L)
#define CLASS_E_CLASSNOTAVAILABLE ((HRESULT)0x80040111L)
#define CO_E_CLASSSTRING          ((HRESULT)0x800401F3L)
#define STG_E_INVALIDFUNCTION     ((HRESULT)0x80030001L)
// Shares the low word 2 with ERROR_FILE_NOT_FOUND but uses facility 3, so it differs from the
// converted Win32 code 0x80070002.
#define STG_E_FILENOTFOUND        ((HRESULT)0x80030002L)
#define STG_E_ACCESSDENIED        ((HRESULT)0x80030005L)
#define STG_E_NOMOREFILES         ((HRESULT)0x80030012L)
#define STG_E_INVALIDPOINTER      ((HRESULT)0x80030009L)
#define STG_E_MEDIUMFULL          ((HRESULT)0x80030070L)
#define STG_E_SHAREVIOLATION      ((HRESULT)0x80030020L)
#define DISP_E_EXCEPTION          ((HRESULT)0x80020009L)

#define ERROR_SUCCESS                 0L
#define NO_ERROR                      0L
#define ERROR_INVALID_FUNCTION        1L
#define ERROR_FILE_NOT_FOUND          2L
#define ERROR_PATH_NOT_FOUND          3L
#define ERROR_ACCESS_DENIED           5L
#define ERROR_INVALID_HANDLE          6L
#define ERROR_NOT_ENOUGH_MEMORY       8L
#define ERROR_BAD_FORMAT              11L
#define ERROR_OUTOFMEMORY             14L
#define ERROR_SHARING_VIOLATION       32L
#define ERROR_FILE_EXISTS             80L
#define ERROR_INVALID_PARAMETER       87L
#define ERROR_INSUFFICIENT_BUFFER     122L
#define ERROR_MOD_NOT_FOUND           126L
#define ERROR_PROC_NOT_FOUND          127L
#define ERROR_NEGATIVE_SEEK           131L
#define ERROR_DISCARDED               157L
#define ERROR_NOT_LOCKED              158L
#define ERROR_ALREADY_EXISTS          183L
#define ERROR_BAD_EXE_FORMAT          193L
#define ERROR_MORE_DATA               234L
#define ERROR_NO_MORE_ITEMS           259L
#define ERROR_NOT_OWNER               288L
#define ERROR_TOO_MANY_POSTS          298L
#define ERROR_INVALID_ADDRESS         487L
#define ERROR_NOACCESS                998L
#define ERROR_KEY_DELETED             1018L
#define ERROR_MAPPED_ALIGNMENT        1132L
#define ERROR_NO_ASSOCIATION          1155L
#define ERROR_CANCELLED               1223L
#define ERROR_NOT_ALL_ASSIGNED        1300L
#define ERROR_NO_SUCH_PRIVILEGE       1313L
#define ERROR_PRIVILEGE_NOT_HELD      1314L
#define ERROR_TIMEOUT                 1460L
#define ERROR_INVALID_WINDOW_HANDLE   1400L
#define ERROR_INVALID_CURSOR_HANDLE   1402L
#define ERROR_TLW_WITH_WSCHILD        1406L
#define ERROR_CANNOT_FIND_WND_CLASS   1407L
#define ERROR_CLASS_ALREADY_EXISTS    1410L
#define ERROR_INVALID_THREAD_ID       1444L
#define ERROR_RESOURCE_DATA_NOT_FOUND 1812L
#define ERROR_RESOURCE_TYPE_NOT_FOUND 1813L
#define ERROR_RESOURCE_NAME_NOT_FOUND 1814L
#define ERROR_RESOURCE_LANG_NOT_FOUND 1815L
