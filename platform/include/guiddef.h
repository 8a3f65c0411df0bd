// GUIDs: the 16-byte record and its comparison.
#pragma once

#include <windef.h>

#include <string.h>

// Defines the identifier that names COM interfaces and classes, and two ways to attach a value to
// a name. DEFINE_GUID makes a named constant, while __CRT_UUID_DECL ties a value to an interface
// type so that __uuidof can find it at compile time. Both yield the same plain record, and
// equality is a comparison of its bytes.
typedef struct _GUID {
    unsigned long Data1;
    unsigned short Data2;
    unsigned short Data3;
    unsigned char Data4[8];
} GUID;
// Plain aliases, so the compiler does not catch an interface id passed where a class id belongs.
typedef GUID IID;
typedef GUID CLSID;
typedef GUID* LPGUID;
typedef IID* LPIID;
typedef CLSID* LPCLSID;
typedef const GUID& REFGUID;
typedef const IID& REFIID;
typedef const CLSID& REFCLSID;

// The fields add up to 4 + 2 + 2 + 8 = 16 only where unsigned long has 4 bytes; with 8 the build
// stops here.
static_assert(sizeof(GUID) == 16);

// The 16 bytes compared at once (the record has no padding).
inline bool IsEqualGUID(REFGUID a, REFGUID b) {
    return memcmp(&a, &b, sizeof(GUID)) == 0;
}
#define IsEqualIID(a, b)   IsEqualGUID(a, b)
#define IsEqualCLSID(a, b) IsEqualGUID(a, b)
inline bool operator==(REFGUID a, REFGUID b) {
    return IsEqualGUID(a, b);
}
inline bool operator!=(REFGUID a, REFGUID b) {
    return !IsEqualGUID(a, b);
}

// Being inline, the constant can be defined in a header that many sources include and still be one
// object.
#define DEFINE_GUID(name, l, w1, w2, b1, b2, b3, b4, b5, b6, b7, b8)                                         \
    inline constexpr GUID name = {l, w1, w2, {b1, b2, b3, b4, b5, b6, b7, b8}}

inline constexpr GUID GUID_NULL = {0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};
#define IID_NULL   GUID_NULL
#define CLSID_NULL GUID_NULL

// Interface ids by type, as mingw-w64 declares them: __CRT_UUID_DECL after an interface gives
// __uuidof(IFoo), a constant expression, for the interface and for pointers to it.
template <typename T> struct __mingw_uuidof_s;
// Declared without a body, so __uuidof of a type that has no __CRT_UUID_DECL does not build into a
// program.
template <typename T> constexpr const GUID& __mingw_uuidof();
// Use it at global scope after the interface. The extern "C++" wrapper lets it stand inside an
// extern "C" block, where templates are not allowed.
#define __CRT_UUID_DECL(type, l, w1, w2, b1, b2, b3, b4, b5, b6, b7, b8)                                     \
    extern "C++" {                                                                                           \
    template <> struct __mingw_uuidof_s<type> {                                                              \
        static constexpr IID __uuid_inst = {l, w1, w2, {b1, b2, b3, b4, b5, b6, b7, b8}};                    \
    };                                                                                                       \
    template <> constexpr const GUID& __mingw_uuidof<type>() {                                               \
        return __mingw_uuidof_s<type>::__uuid_inst;                                                          \
    }                                                                                                        \
    template <> constexpr const GUID& __mingw_uuidof<type*>() {                                              \
        return __mingw_uuidof_s<type>::__uuid_inst;                                                          \
    }                                                                                                        \
    }
// __typeof takes a type or an expression, so __uuidof(IFoo) and __uuidof(p) for an IFoo pointer
// give the same id.
#define __uuidof(type) __mingw_uuidof<__typeof(type)>()
