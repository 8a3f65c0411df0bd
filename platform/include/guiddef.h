// GUIDs: the 16-byte record, comparison, and a compile-time constant form written as braced text.
#pragma once

#include <windef.h>

typedef struct _GUID {
    unsigned long Data1;
    unsigned short Data2;
    unsigned short Data3;
    unsigned char Data4[8];
} GUID;
typedef GUID IID;
typedef GUID CLSID;
typedef GUID* LPGUID;
typedef IID* LPIID;
typedef CLSID* LPCLSID;
typedef const GUID& REFGUID;
typedef const IID& REFIID;
typedef const CLSID& REFCLSID;

static_assert(sizeof(GUID) == 16);

inline bool IsEqualGUID(REFGUID a, REFGUID b) {
    if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3)
        return false;
    for (int i = 0; i < 8; ++i)
        if (a.Data4[i] != b.Data4[i])
            return false;
    return true;
}
#define IsEqualIID(a, b)   IsEqualGUID(a, b)
#define IsEqualCLSID(a, b) IsEqualGUID(a, b)
inline bool operator==(REFGUID a, REFGUID b) {
    return IsEqualGUID(a, b);
}
inline bool operator!=(REFGUID a, REFGUID b) {
    return !IsEqualGUID(a, b);
}

#define DEFINE_GUID(name, l, w1, w2, b1, b2, b3, b4, b5, b6, b7, b8)                                         \
    inline constexpr GUID name = {l, w1, w2, {b1, b2, b3, b4, b5, b6, b7, b8}}

namespace guid_text_detail {
constexpr unsigned HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return unsigned(c - '0');
    if (c >= 'a' && c <= 'f')
        return unsigned(c - 'a' + 10);
    if (c >= 'A' && c <= 'F')
        return unsigned(c - 'A' + 10);
    throw "GUID text: not a hexadecimal digit";
}
constexpr unsigned long Hex(const char* s, int digits) {
    unsigned long v = 0;
    for (int i = 0; i < digits; ++i)
        v = (v << 4) | HexDigit(s[i]);
    return v;
}
} // namespace guid_text_detail

// "{0AF1E969-324F-404C-B5A7-ACD4DE2BFC9D}" (braces optional) as a constant GUID.
constexpr GUID GuidFromText(const char* text) {
    using guid_text_detail::Hex;
    const char* s = text[0] == '{' ? text + 1 : text;
    if (s[8] != '-' || s[13] != '-' || s[18] != '-' || s[23] != '-')
        throw "GUID text: misplaced dash";
    GUID g{Hex(s, 8), (unsigned short)Hex(s + 9, 4), (unsigned short)Hex(s + 14, 4), {}};
    g.Data4[0] = (unsigned char)Hex(s + 19, 2);
    g.Data4[1] = (unsigned char)Hex(s + 21, 2);
    for (int i = 0; i < 6; ++i)
        g.Data4[2 + i] = (unsigned char)Hex(s + 24 + 2 * i, 2);
    return g;
}

inline constexpr GUID GUID_NULL = {0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};
#define IID_NULL   GUID_NULL
#define CLSID_NULL GUID_NULL

// Interface ids by type: __uuidof(IFoo) answers the id declared with DECLARE_INTERFACE_ID, found by
// argument-dependent lookup in the interface's own namespace.
#define __uuidof(Interface) (InterfaceIdOf(static_cast<Interface*>(nullptr)))
#define DECLARE_INTERFACE_ID(Interface, text)                                                                \
    struct Interface;                                                                                        \
    inline constexpr IID IID_##Interface = GuidFromText(text);                                               \
    constexpr const IID& InterfaceIdOf(Interface*) {                                                         \
        return IID_##Interface;                                                                              \
    }
