#include "xml_format.h"

#include <cctype>
#include <cstdio>

namespace obs {

namespace {

struct TypeName {
    ValueType type;
    const char* element;
};
constexpr TypeName kTypeNames[] = {
    {ValueType::U32, "u32"},       {ValueType::I32, "i32"},
    {ValueType::F64, "f64"},       {ValueType::String, "string"},
    {ValueType::Guid, "guid"},     {ValueType::Reference, "ref"},
    {ValueType::U32Array, "u32s"}, {ValueType::ReferenceArray, "refs"},
};

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The value of `digits` hex digits, or none.
std::optional<uint32_t> HexNumber(std::string_view digits) {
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

const char* ElementOf(ValueType type) {
    for (const TypeName& entry : kTypeNames)
        if (entry.type == type)
            return entry.element;
    return "";
}

std::string AttributeText(ULONG attribute) {
    std::string text = "0x00000000";
    for (size_t i = text.size(); attribute; attribute >>= 4)
        text[--i] = "0123456789ABCDEF"[attribute & 0xF];
    return text;
}

std::optional<ULONG> ParseAttributeId(std::string_view text) {
    if (text.size() != 10 || text[0] != '0' || (text[1] != 'x' && text[1] != 'X'))
        return std::nullopt;
    auto value = HexNumber(text.substr(2));
    return value ? std::optional<ULONG>(*value) : std::nullopt;
}

std::string ComponentText(const GUID& id) {
    std::string text = GuidText(id);
    return text.substr(1, text.size() - 2);
}

bool XmlSafe(const std::wstring& text) {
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
    char unit[9];
    for (wchar_t c : text) {
        std::snprintf(unit, sizeof unit, "%08X", static_cast<unsigned>(c));
        hex += unit;
    }
    return hex;
}

std::optional<std::wstring> FromHex(std::string_view hex) {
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
