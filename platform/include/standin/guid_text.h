// GUIDs as their registry text: constants of the stand-in's own code and tests, and the text of a GUID.
#pragma once

#include <guiddef.h>

namespace standin {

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
// The two digits of each byte value: the text is written a byte at a time.
struct HexPairs {
    char digits[512];
    constexpr HexPairs() : digits() {
        for (int byte = 0; byte < 256; ++byte) {
            digits[2 * byte] = "0123456789ABCDEF"[byte >> 4];
            digits[2 * byte + 1] = "0123456789ABCDEF"[byte & 0xF];
        }
    }
};
inline constexpr HexPairs kHexPairs;
// An even number of digits.
constexpr void PutHex(char* out, unsigned long value, int digits) {
    for (int i = digits - 2; i >= 0; i -= 2, value >>= 8) {
        out[i] = kHexPairs.digits[2 * (value & 0xFF)];
        out[i + 1] = kHexPairs.digits[2 * (value & 0xFF) + 1];
    }
}
} // namespace guid_text_detail

// The registry text of a GUID, "{0AF1E969-324F-404C-B5A7-ACD4DE2BFC9D}", terminated.
constexpr void WriteGuidText(const GUID& g, char (&text)[39]) {
    using guid_text_detail::PutHex;
    text[0] = '{';
    PutHex(text + 1, g.Data1, 8);
    text[9] = '-';
    PutHex(text + 10, g.Data2, 4);
    text[14] = '-';
    PutHex(text + 15, g.Data3, 4);
    text[19] = '-';
    PutHex(text + 20, g.Data4[0], 2);
    PutHex(text + 22, g.Data4[1], 2);
    text[24] = '-';
    for (int i = 0; i < 6; ++i)
        PutHex(text + 25 + 2 * i, g.Data4[2 + i], 2);
    text[37] = '}';
    text[38] = 0;
}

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

} // namespace standin
