/*
 * Converts attribute values between their text form and the Value variant, and holds the GUID and
 * Unicode helpers this needs. ParseValue picks a reader by ValueType and FormatValue writes the
 * value back. Several types share one alternative of the variant: I32 is kept as uint32_t, and a
 * Reference as a GUID, so a value can only be read together with its type. The readers answer
 * malformed text with an empty optional. Nothing here keeps state between calls; the hash and the
 * ordering at the end let GUIDs serve as keys of containers.
 */
#include "value.h"

#include <standin/guid_text.h>
#include <standin/store.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <locale>
#include <sstream>
#include <type_traits>

namespace obs {

// The codes are spelled out, so they do not depend on the order of the enumerators. There is no
// default label, which lets a compiler point out a type added without a code; 0 is left for a
// value outside the enumeration.
ULONG TypeCode(ValueType type) {
    switch (type) {
    case ValueType::I32:
        return 1;
    case ValueType::U32:
        return 2;
    case ValueType::F64:
        return 3;
    case ValueType::String:
        return 4;
    case ValueType::Reference:
        return 5;
    case ValueType::Guid:
        return 6;
    case ValueType::U32Array:
        return 9;
    case ValueType::ReferenceArray:
        return 12;
    }
    return 0;
}

// Each result must be the alternative that FormatValue asks for with std::get, which throws on any
// other. That is why zero is written as uint32_t{0} for both integer types.
Value EmptyValue(ValueType type) {
    switch (type) {
    case ValueType::U32:
    case ValueType::I32:
        return uint32_t{0};
    case ValueType::F64:
        return 0.0;
    case ValueType::Reference:
    case ValueType::Guid:
        return GUID_NULL;
    case ValueType::String:
        return std::wstring();
    case ValueType::U32Array:
        return std::vector<uint32_t>();
    case ValueType::ReferenceArray:
        return std::vector<GUID>();
    }
    return uint32_t{0};
}

// Only texts have a limit. A text of exactly kLongestText characters still fits.
bool FitsStore(const Value& value) {
    const auto* text = std::get_if<std::wstring>(&value);
    return !text || text->size() <= standin::store::kLongestText;
}

namespace {

// The white space of the C locale.
bool Space(char c) {
    // Tab, line feed, vertical tab, form feed and carriage return are neighbours in ASCII, so one
    // range covers them. The test does not depend on the global locale.
    return c == ' ' || (c >= '\t' && c <= '\r');
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && Space(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && Space(text.back()))
        text.remove_suffix(1);
    return text;
}

// Up to nine digits, the common form, read at once; anything else as from_chars reads it.
template <class T> std::optional<T> Integer(std::string_view text) {
    // The minus sign is allowed for on top of the nine digits, and there must be at least one
    // character after it. Nine digits give at most 999999999, which fits both integer types, so no
    // overflow check is needed. An unsigned type with a minus goes on to the reading below, which
    // refuses it.
    if (const bool negative = !text.empty() && text.front() == '-';
        text.size() > static_cast<size_t>(negative) && text.size() <= 9u + negative &&
        (std::is_signed_v<T> || !negative)) {
        uint32_t value = 0;
        size_t at = negative ? 1 : 0;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9')
            value = value * 10 + static_cast<uint32_t>(text[at++] - '0');
        // If the loop stopped early, as for " 42", the partial value is dropped and the text is
        // read again below. For "-10" the value is 10, 0u - 10 is 4294967286, and the cast to a
        // signed type gives -10.
        if (at == text.size())
            return static_cast<T>(negative ? 0u - value : value);
    }
    text = Trim(text);
    // from_chars does not accept a leading plus, so it is taken off here.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    T value{};
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must have been used: "0.5" stops at the point and is refused, and 4294967296
    // is refused as out of range for 32 bits.
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

// A decimal of at most 15 digits and no exponent ("-12.5"): its digits as an integer and one division
// by a power of ten, both exact, give the correctly rounded value.
std::optional<double> ShortDecimal(std::string_view text) {
    static constexpr double kPowers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    // Looks at the first character without a test, so the caller must not pass an empty text; Real
    // checks that before.
    const bool negative = text.front() == '-';
    text.remove_prefix(negative ? 1 : 0);
    // Fifteen digits and a point make 16 characters, the longest text that can pass.
    if (text.empty() || text.size() > 16)
        return std::nullopt;
    uint64_t digits = 0;
    // The count of decimals is -1 until the point is seen and grows only from then on. For "-12.5"
    // digits ends at 125, count at 3 and decimals at 1, so the result is 125 / 10 with the sign
    // put back.
    int count = 0, decimals = -1;
    for (char c : text) {
        // A second point does not enter this branch and fails the digit test below.
        if (c == '.' && decimals < 0) {
            decimals = 0;
            continue;
        }
        if (c < '0' || c > '9')
            return std::nullopt;
        digits = digits * 10 + static_cast<uint64_t>(c - '0');
        ++count;
        decimals += decimals >= 0;
    }
    // Refuses a lone point or sign, and 16 digits without a point. It also keeps decimals at 15 or
    // less, within the table of powers.
    if (count == 0 || count > 15)
        return std::nullopt;
    const double value = static_cast<double>(digits) / kPowers[decimals < 0 ? 0 : decimals];
    return negative ? -value : value;
}

// Tries the quick reading first, then from_chars, then a stream. The stream is left for forms that
// from_chars does not take, such as the leading plus in "+0.5".
std::optional<double> Real(std::string_view text) {
    text = Trim(text);
    if (text.empty())
        return std::nullopt;
    if (auto exact = ShortDecimal(text))
        return exact;
    // The other decimal forms; both readings round correctly, so they agree where both read.
    double value = 0;
    // from_chars also reads words such as "inf" and "nan"; the finite test turns those away.
    if (auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        error == std::errc() && end == text.data() + text.size())
        return std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
    std::istringstream in{std::string(text)};
    // The classic locale keeps the point as decimal separator whatever the program's global locale
    // is.
    in.imbue(std::locale::classic());
    in >> value;
    // Reading must have reached the end of the text, or trailing characters as in "+0.5x" would be
    // dropped silently.
    if (in.fail() || !in.eof() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// "{}" gives an empty list, and blanks around the numbers are allowed because Integer trims its
// part. An empty place, as in "{,1}", is refused there as well.
std::optional<std::vector<uint32_t>> Numbers(std::string_view text) {
    text = Trim(text);
    if (text.size() < 2 || text.front() != '{' || text.back() != '}')
        return std::nullopt;
    text = Trim(text.substr(1, text.size() - 2));
    std::vector<uint32_t> numbers;
    while (!text.empty()) {
        size_t comma = text.find(',');
        auto number = Integer<uint32_t>(text.substr(0, comma));
        if (!number)
            return std::nullopt;
        numbers.push_back(*number);
        if (comma == std::string_view::npos)
            break;
        text.remove_prefix(comma + 1);
        // Without this test the loop would end on the empty rest and accept "{1,}" as a list of
        // one.
        if (Trim(text).empty())
            return std::nullopt;
    }
    return numbers;
}

std::string Real(double value) {
    std::ostringstream out;
    out.imbue(std::locale::classic());
    // Seventeen significant digits are enough for any double to be read back unchanged. 0.5 is
    // still written as "0.5", while 0.1 becomes "0.10000000000000001".
    out.precision(17);
    out << value;
    return out.str();
}

// The parsed alternative as a value, constructed in place.
template <class T> std::optional<Value> AsValue(std::optional<T>&& parsed) {
    if (!parsed)
        return std::nullopt;
    return std::optional<Value>(std::in_place, std::move(*parsed));
}

// A blank text stands for a reference to nothing and gives the null GUID, whereas an attribute of
// type Guid refuses a blank text.
std::optional<GUID> Reference(std::string_view text) {
    text = Trim(text);
    return text.empty() ? GUID_NULL : ParseGuid(text);
}

// Reads GUIDs separated by white space, the form that FormatValue writes. Trimming in each round
// swallows runs of blanks, and a blank text gives an empty list. One malformed or null id refuses
// the whole text.
std::optional<std::vector<GUID>> References(std::string_view text) {
    std::vector<GUID> targets;
    for (text = Trim(text); !text.empty(); text = Trim(text)) {
        size_t end = text.find_first_of(" \t\r\n");
        auto target = ParseGuid(text.substr(0, end));
        if (!target || *target == GUID_NULL)
            return std::nullopt;
        targets.push_back(*target);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end);
    }
    return targets;
}

} // namespace

std::optional<Value> ParseValue(ValueType type, std::string_view text) {
    switch (type) {
    case ValueType::U32:
        return AsValue(Integer<uint32_t>(text));
    case ValueType::I32: {
        auto v = Integer<int32_t>(text);
        // Signed values are kept as their unsigned bit pattern, -10 as 4294967286; FormatValue
        // casts them back.
        return AsValue(v ? std::optional<uint32_t>(static_cast<uint32_t>(*v)) : std::nullopt);
    }
    case ValueType::F64:
        return AsValue(Real(text));
    case ValueType::String:
        return AsValue(Wide(text));
    case ValueType::Guid:
        return AsValue(ParseGuid(Trim(text)));
    case ValueType::U32Array:
        return AsValue(Numbers(text));
    case ValueType::Reference:
        return AsValue(Reference(text));
    case ValueType::ReferenceArray:
        return AsValue(References(text));
    }
    return std::nullopt;
}

std::string FormatValue(ValueType type, const Value& value) {
    switch (type) {
    case ValueType::U32:
        return std::to_string(std::get<uint32_t>(value));
    case ValueType::I32:
        return std::to_string(static_cast<int32_t>(std::get<uint32_t>(value)));
    case ValueType::F64:
        return Real(std::get<double>(value));
    case ValueType::String:
        return Utf8(std::get<std::wstring>(value));
    case ValueType::Guid:
    case ValueType::Reference:
        return GuidText(std::get<GUID>(value));
    case ValueType::U32Array: {
        const auto& numbers = std::get<std::vector<uint32_t>>(value);
        // Room for the longest case: ten digits and a comma for each number, and two braces. The
        // writes below therefore cannot run out of space, and to_chars needs no error check.
        // "{1,2}" starts with 24 characters and is cut to 5 at the end.
        std::string text(numbers.size() * 11 + 2, '\0');
        char* at = text.data();
        *at++ = '{';
        for (size_t i = 0; i < numbers.size(); ++i) {
            if (i)
                *at++ = ',';
            at = std::to_chars(at, text.data() + text.size(), numbers[i]).ptr;
        }
        *at++ = '}';
        text.resize(static_cast<size_t>(at - text.data()));
        return text;
    }
    case ValueType::ReferenceArray: {
        std::string text;
        for (const GUID& id : std::get<std::vector<GUID>>(value)) {
            if (!text.empty())
                text += ' ';
            text += GuidText(id);
        }
        return text;
    }
    }
    return {};
}

std::string GuidText(const GUID& id) {
    // 38 characters and the terminating zero.
    char text[39];
    standin::WriteGuidText(id, text);
    return text;
}

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", read in place.
std::optional<GUID> ParseGuid(std::string_view text) {
    // The exact length is tested first, which makes every fixed position used below valid.
    if (text.size() != 38 || text[0] != '{' || text[9] != '-' || text[14] != '-' || text[19] != '-' ||
        text[24] != '-' || text[37] != '}')
        return std::nullopt;
    // The places of the 16 bytes' first digits, in the order of the text.
    static constexpr unsigned char kPlaces[16] = {1, 3, 5, 7, 10, 12, 15, 17, 20, 22, 25, 27, 29, 31, 33, 35};
    uint8_t bytes[16];
    int invalid = 0;
    for (size_t i = 0; i < 16; ++i) {
        const int high = HexDigit(text[kPlaces[i]]), low = HexDigit(text[kPlaces[i] + 1]);
        // HexDigit marks a character that is no digit with a negative number. The sign bit
        // survives the or, so one test after the loop covers all 32 digits.
        invalid |= high | low;
        bytes[i] = static_cast<uint8_t>(high << 4 | low);
    }
    if (invalid < 0)
        return std::nullopt;
    GUID id;
    // The first three fields are put together by shifts, so the result does not depend on the
    // machine's byte order. "{0D195B04-376F-..." gives Data1 = 0x0D195B04 and Data2 = 0x376F. The
    // last eight bytes are copied in text order.
    id.Data1 = static_cast<unsigned long>(bytes[0]) << 24 | static_cast<unsigned long>(bytes[1]) << 16 |
               static_cast<unsigned long>(bytes[2]) << 8 | bytes[3];
    id.Data2 = static_cast<unsigned short>(bytes[4] << 8 | bytes[5]);
    id.Data3 = static_cast<unsigned short>(bytes[6] << 8 | bytes[7]);
    std::memcpy(id.Data4, bytes + 8, sizeof id.Data4);
    return id;
}

// Takes each wchar_t as a whole code point, so surrogates are not paired. This direction does not
// fail: a surrogate or a value above 0x10FFFF becomes U+FFFD, and such a text does not come back
// unchanged through Wide.
std::string Utf8(std::wstring_view text) {
    std::string out;
    out.reserve(text.size());
    for (wchar_t wc : text) {
        auto c = static_cast<uint32_t>(wc);
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            c = 0xFFFD;
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// Strict where Utf8 is lenient: one malformed sequence refuses the whole text, and nothing is
// replaced.
std::optional<std::wstring> Wide(std::string_view utf8) {
    std::wstring out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        auto lead = static_cast<unsigned char>(utf8[i]);
        // The number of bytes that follow, told from the leading bits. A continuation byte in the
        // lead position and bytes from 0xF8 up give -1.
        int extra = lead < 0x80         ? 0
                    : (lead >> 5) == 6  ? 1
                    : (lead >> 4) == 14 ? 2
                    : (lead >> 3) == 30 ? 3
                                        : -1;
        // The last byte of the sequence must lie inside the text. A lone 0xC3 has extra = 1 at i =
        // 0 with a size of 1, so it is refused before the loop below could read past the end.
        if (extra < 0 || i + static_cast<size_t>(extra) >= utf8.size() + (extra == 0 ? 1 : 0))
            return std::nullopt;
        // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F and 0x07 for one, two and
        // three bytes to follow.
        uint32_t c = extra == 0 ? lead : lead & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            auto next = static_cast<unsigned char>(utf8[i + k]);
            if ((next & 0xC0) != 0x80)
                return std::nullopt;
            c = (c << 6) | (next & 0x3F);
        }
        static const uint32_t smallest[] = {0, 0x80, 0x800, 0x10000};
        // Refuses sequences longer than their code point needs: 0xC0 0x80 decodes to 0, below the
        // 0x80 that two bytes must reach. Without this, one character could have several
        // encodings.
        if (c < smallest[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            return std::nullopt;
        out += static_cast<wchar_t>(c);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

namespace {

// The final mix of a 32-bit hash: every input bit reaches every output bit.
uint32_t Mix(uint32_t x) {
    // Each step can be undone, as the shifts are folded in with xor and the multipliers are odd,
    // so two different inputs do not give the same result.
    x ^= x >> 16;
    x *= 0x85EBCA6Bu;
    x ^= x >> 13;
    x *= 0xC2B2AE35u;
    return x ^ (x >> 16);
}

} // namespace

// Every byte of the GUID reaches the hash, mixed in 32-bit words that i386 multiplies in one
// instruction each, the four independently of one another.
size_t GuidHash::operator()(const GUID& id) const noexcept {
    uint32_t words[4];
    // Copied instead of read through a cast pointer, which the aliasing rules of the language
    // would not allow.
    std::memcpy(words, &id, sizeof words);
    // Each word has a multiplier of its own, so GUIDs that hold the same words in another order do
    // not simply fall together.
    return Mix(words[0] * 0x9E3779B1u ^ words[1] * 0x85EBCA77u ^ words[2] * 0xC2B2AE3Du ^
               words[3] * 0x27D4EB2Fu);
}

// Orders by the bytes in memory. On a little-endian machine that is not the order of the texts,
// since Data1 to Data3 have their low byte first; it is consistent, which is all an ordered
// container needs.
bool GuidLess::operator()(const GUID& a, const GUID& b) const noexcept {
    return std::memcmp(&a, &b, sizeof(GUID)) < 0;
}

} // namespace obs
