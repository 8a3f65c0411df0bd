// The text forms of store files that their writer and their readers share: the element of each value
// type, attribute ids as "0x" and eight hex digits, and strings that XML cannot carry in hex.
#pragma once

#include "value.h"

#include <optional>
#include <string>
#include <string_view>

namespace obs {

// The element name of a value type ("u32", "refs", ...).
std::string_view ElementOf(ValueType type);
// "0x" and eight upper-case hex digits.
std::string AttributeText(ULONG attribute);
// Exactly "0x" (or "0X") and eight hex digits.
std::optional<ULONG> ParseAttributeId(std::string_view text);
// The settings component is written without braces, so that its id is followed directly by the
// quote and ` min="`.
std::string ComponentText(const GUID& id);

// Characters XML 1.0 can carry; a string of others is written as eight hex digits a character.
bool XmlSafe(const std::wstring& text);
std::string Hex(const std::wstring& text);
std::optional<std::wstring> FromHex(std::string_view hex);

} // namespace obs
