/*
 * Turns value types, attribute ids, component ids and strings into the text used in store files,
 * and parses ids and hex strings back. The parsers are strict and answer none for a wrong length
 * or a character that is not a hex digit.
 */
#include "xml_format.h"

#include <cstdio>

namespace obs {

namespace {

// The value of `digits` hex digits, or none.
std::optional<uint32_t> HexNumber(std::string_view digits) {
    // Does not check the length: more than eight digits would overflow, and FromHex passes exactly
    // eight.
    uint32_t value = 0;
    for (char c : digits) {
        const int digit = HexDigit(c);
        if (digit < 0)
            return std::nullopt;
        value = value * 16 + static_cast<uint32_t>(digit);
    }
    return value;
}

} // namespace

// The views are of null-terminated literals, which the tree reader relies on when it compares
// names with strcmp.
std::string_view ElementOf(ValueType type) {
    switch (type) {
    case ValueType::U32:
        return "u32";
    case ValueType::I32:
        return "i32";
    case ValueType::F64:
        return "f64";
    case ValueType::String:
        return "string";
    case ValueType::Guid:
        return "guid";
    case ValueType::Reference:
        return "ref";
    case ValueType::U32Array:
        return "u32s";
    case ValueType::ReferenceArray:
        return "refs";
    }
    return "";
}

std::string AttributeText(ULONG attribute) {
    std::string text = "0x00000000";
    // Fills digits in from the right and stops once the rest is zero, leaving the prepared zeros:
    // 0x2A gives "0x0000002A".
    for (size_t i = text.size(); attribute; attribute >>= 4)
        text[--i] = "0123456789ABCDEF"[attribute & 0xF];
    return text;
}

std::optional<ULONG> ParseAttributeId(std::string_view text) {
    if (text.size() != 10 || text[0] != '0' || (text[1] != 'x' && text[1] != 'X'))
        return std::nullopt;
    ULONG value = 0;
    int invalid = 0;
    for (size_t i = 2; i < 10; ++i) {
        const int digit = HexDigit(text[i]);
        // HexDigit is negative for anything but a hex digit, and or-ing keeps the sign, so one
        // test after the loop covers all eight characters.
        invalid |= digit;
        value = value << 4 | static_cast<ULONG>(digit & 0xF);
    }
    return invalid < 0 ? std::nullopt : std::optional<ULONG>(value);
}

std::string ComponentText(const GUID& id) {
    // Drops the first and last character, the braces.
    std::string text = GuidText(id);
    return text.substr(1, text.size() - 2);
}

bool XmlSafe(const std::wstring& text) {
    // Treats each wchar_t as a whole code point. Surrogates, U+FFFE, U+FFFF and control characters
    // other than tab, line feed and carriage return fail; an empty string passes.
    for (wchar_t c : text) {
        auto u = static_cast<uint32_t>(c);
        bool ok = u == 0x9 || u == 0xA || u == 0xD || (u >= 0x20 && u <= 0xD7FF) ||
                  (u >= 0xE000 && u <= 0xFFFD) || (u >= 0x10000 && u <= 0x10FFFF);
        if (!ok)
            return false;
    }
    return true;
}

std::string Hex(const std::wstring& text) {
    std::string hex;
    hex.reserve(text.size() * 8);
    // Eight digits and the terminating null.
    char unit[9];
    for (wchar_t c : text) {
        std::snprintf(unit, sizeof unit, "%08X", static_cast<unsigned>(c));
        hex += unit;
    }
    return hex;
}

std::optional<std::wstring> FromHex(std::string_view hex) {
    // An incomplete last character spoils the whole text, while empty input gives an empty string
    // rather than none.
    if (hex.size() % 8)
        return std::nullopt;
    std::wstring text;
    text.reserve(hex.size() / 8);
    for (size_t i = 0; i < hex.size(); i += 8) {
        auto value = HexNumber(hex.substr(i, 8));
        if (!value)
            return std::nullopt;
        text += static_cast<wchar_t>(*value);
    }
    return text;
}

} // namespace obs
