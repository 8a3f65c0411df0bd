// Attribute values of stored objects: the type an attribute id names, and the text forms of values.
#pragma once

#include <windows.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace obs {

// The value type is the high byte of an attribute id.
enum class ValueType : BYTE {
    Reference = 0x20,
    U32 = 0x58,
    I32 = 0x5A,
    F64 = 0x68,
    String = 0xB8,
    Guid = 0xE0,
    U32Array = 0xE2,
    ReferenceArray = 0xEE,
};

// The type of an attribute id, or none when its high byte names no type.
inline std::optional<ValueType> TypeOf(ULONG attribute) {
    const auto type = static_cast<ValueType>(attribute >> 24);
    switch (type) {
    case ValueType::Reference:
    case ValueType::U32:
    case ValueType::I32:
    case ValueType::F64:
    case ValueType::String:
    case ValueType::Guid:
    case ValueType::U32Array:
    case ValueType::ReferenceArray:
        return type;
    }
    return std::nullopt;
}
// The definition type code (IobsAttributeDefinition::GetType) of a value type.
ULONG TypeCode(ValueType type);
// The accessor family: U32 and I32 share 32-bit storage, so either accessor reads and writes both.
inline bool Accepts(ValueType stored, ValueType accessor) {
    auto integer = [](ValueType t) { return t == ValueType::U32 || t == ValueType::I32; };
    return stored == accessor || (integer(stored) && integer(accessor));
}

// 32-bit numbers, doubles, GUIDs (also references; the null GUID is no reference), strings, arrays.
using Value = std::variant<uint32_t, double, GUID, std::wstring, std::vector<uint32_t>, std::vector<GUID>>;

// The empty value of a type.
Value EmptyValue(ValueType type);
// False for a string longer than the store holds (standin::store::kLongestText).
bool FitsStore(const Value& value);

// Text forms, as settings files and default tables write them: decimal numbers ("-5", "0.5"),
// "{1,2}" for an array of numbers, "{...}" GUIDs, plain text for strings; a reference is a GUID or
// empty (none), a reference array GUIDs separated by blanks.
std::optional<Value> ParseValue(ValueType type, std::string_view text);
std::string FormatValue(ValueType type, const Value& value);

// The value of a hexadecimal digit of either case; -1 for any other character.
inline constexpr auto kHexDigitValues = [] {
    std::array<signed char, 256> values{};
    for (int c = 0; c < 256; ++c)
        values[static_cast<size_t>(c)] = static_cast<signed char>(c >= '0' && c <= '9'   ? c - '0'
                                                                  : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                                                  : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                                                         : -1);
    return values;
}();
inline int HexDigit(char c) {
    return kHexDigitValues[static_cast<unsigned char>(c)];
}

std::string GuidText(const GUID& id);
std::optional<GUID> ParseGuid(std::string_view text);
std::string Utf8(std::wstring_view text);
// Null when the text is not valid UTF-8.
std::optional<std::wstring> Wide(std::string_view utf8);

struct GuidHash {
    size_t operator()(const GUID& id) const noexcept;
};
struct GuidLess {
    bool operator()(const GUID& a, const GUID& b) const noexcept;
};

} // namespace obs
