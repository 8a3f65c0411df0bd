// GUID constants written as their registry text, read at compile time.
#pragma once

#include <guiddef.h>

namespace guid_text_detail {
constexpr unsigned HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return unsigned(c - '0');
    if (c >= 'a' && c <= 'f')
        return unsigned(c - 'a' + 10);
    if (c >= 'A' && c <= 'F')
        return unsigned(c - 'A' + 10);
    // In a constant expression a throw stops compilation; at run time the caller catches a const
    // char*.
    throw "GUID text: not a hexadecimal digit";
}
// Each digit shifts the value by four bits: "324F" gives 0x3, 0x32, 0x324, 0x324F.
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
    // Skipping the brace gives both forms the same offsets below.
    const char* s = text[0] == '{' ? text + 1 : text;
    if (s[8] != '-' || s[13] != '-' || s[18] != '-' || s[23] != '-')
        throw "GUID text: misplaced dash";
    GUID g{Hex(s, 8), (unsigned short)Hex(s + 9, 4), (unsigned short)Hex(s + 14, 4), {}};
    g.Data4[0] = (unsigned char)Hex(s + 19, 2);
    g.Data4[1] = (unsigned char)Hex(s + 21, 2);
    // The last group starts after the dash at 23; i = 5 reads characters 34 and 35 into Data4[7].
    for (int i = 0; i < 6; ++i)
        g.Data4[2 + i] = (unsigned char)Hex(s + 24 + 2 * i, 2);
    return g;
}
