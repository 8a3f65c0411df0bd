/*
 * Parses fault texts for the driver, the initialization library and the store, and injects the
 * result into the one concerned. The driver and the initialization library share LibraryFault and
 * differ in the function check and the name used in messages; the store has its own parser,
 * because its faults carry an HRESULT and an object id. Both paths use Number for values and
 * ReadOptions for the comma-separated rest, and a fault is injected only once its whole text has
 * been read.
 */
#include "fault_options.h"

#include <standin/axvinit.h>
#include <standin/driver.h>
#include <standin/guid_text.h>
#include <standin/store.h>

#include <cctype>
#include <climits>
#include <cstdint>
#include <functional>
#include <optional>
#include <sstream>

namespace ombrio {

namespace {

// A decimal number, or a hexadecimal one after "0x".
bool Number(const std::string& text, long long lowest, long long highest, long long& value) {
    // Sign and prefix are taken off before the digits are checked: "-0x10" leaves "10", read in
    // base 16, and gives -16. A leading plus or a space is refused as a non-digit.
    const bool negative = !text.empty() && text[0] == '-';
    const std::string digits = text.substr(negative ? 1 : 0);
    const bool hexadecimal = digits.rfind("0x", 0) == 0 || digits.rfind("0X", 0) == 0;
    const std::string body = hexadecimal ? digits.substr(2) : digits;
    // Sixteen digits fit an unsigned 64-bit value in either base, so stoull below cannot throw for
    // range, and the digit check keeps it from throwing for form.
    if (body.empty() || body.size() > 16 ||
        body.find_first_not_of(hexadecimal ? "0123456789abcdefABCDEF" : "0123456789") != std::string::npos)
        return false;
    const long long magnitude = static_cast<long long>(std::stoull(body, nullptr, hexadecimal ? 16 : 10));
    value = negative ? -magnitude : magnitude;
    return value >= lowest && value <= highest;
}

bool Refuse(std::string* error, const std::string& what) {
    if (error)
        *error = what;
    return false;
}

// "{0AF1E969-324F-404C-B5A7-ACD4DE2BFC9D}"
std::optional<GUID> GuidOf(const std::string& text) {
    // The pattern is 38 characters long; sizeof also counts the terminator, hence the 1 taken off
    // below.
    constexpr char kForm[] = "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}";
    if (text.size() != sizeof kForm - 1)
        return std::nullopt;
    // An X in the pattern takes any hexadecimal digit, and every other character must match
    // exactly, so only text of this shape reaches GuidFromText.
    for (size_t i = 0; i < text.size(); ++i)
        if (kForm[i] == 'X' ? !std::isxdigit(static_cast<unsigned char>(text[i])) : text[i] != kForm[i])
            return std::nullopt;
    return standin::GuidFromText(text.c_str());
}

// The text's options after FUNCTION=RESULT: each part is `every` or one that `option` takes.
template <class Option>
bool ReadOptions(std::istringstream& rest, bool& every, const Option& option, std::string* error,
                 const std::string& expected) {
    std::string part;
    // A trailing comma adds no part and is accepted, while two commas in a row give an empty part,
    // which is refused unless the callback takes it.
    while (std::getline(rest, part, ','))
        if (part == "every")
            every = true;
        else if (!option(part))
            return Refuse(error, "\"" + part + "\" is none of " + expected);
    return true;
}

// FUNCTION=STATUS[,board=ID][,call=N][,every] of a library of the maker.
std::optional<standin::Fault> LibraryFault(const std::string& text, const char* library,
                                           const std::function<bool(const std::string&)>& isFunction,
                                           std::string* error) {
    const size_t equals = text.find('=');
    if (equals == std::string::npos) {
        Refuse(error, "\"" + text + "\" is not FUNCTION=STATUS[,board=ID][,call=N][,every]");
        return std::nullopt;
    }
    standin::Fault fault;
    fault.function = text.substr(0, equals);
    if (!isFunction(fault.function)) {
        Refuse(error, "\"" + fault.function + "\" is no function of the " + library);
        return std::nullopt;
    }
    std::istringstream rest(text.substr(equals + 1));
    std::string part;
    std::getline(rest, part, ',');
    long long value = 0;
    if (!Number(part, LONG_MIN, -1, value)) {
        Refuse(error, "\"" + part + "\" is no " + library + " error status (a negative number)");
        return std::nullopt;
    }
    fault.status = static_cast<LONG>(value);
    // Returning false covers both an unknown name and a value out of range, so ReadOptions gives
    // the same message for "board=300" and "bord=3".
    const auto option = [&](const std::string& given) {
        if (given.rfind("board=", 0) == 0 && Number(given.substr(6), 0, 255, value))
            fault.board = static_cast<int>(value);
        else if (given.rfind("call=", 0) == 0 && Number(given.substr(5), 1, INT_MAX, value))
            fault.call = static_cast<int>(value);
        else
            return false;
        return true;
    };
    if (!ReadOptions(rest, fault.persistent, option, error, "board=ID (0 to 255), call=N (1 or more), every"))
        return std::nullopt;
    return fault;
}

} // namespace

bool InjectDriverFault(const std::string& text, std::string* error) {
    std::optional<standin::Fault> fault = LibraryFault(text, "driver", standin::driver::IsFunction, error);
    // A text refused at its last option has injected nothing, even if its function and status were
    // good.
    if (fault)
        standin::driver::InjectFault(*fault);
    return fault.has_value();
}

bool InjectInitFault(const std::string& text, std::string* error) {
    std::optional<standin::Fault> fault =
        LibraryFault(text, "initialization library", standin::axvinit::IsFunction, error);
    if (fault)
        standin::axvinit::InjectFault(*fault);
    return fault.has_value();
}

bool InjectStoreFault(const std::string& text, std::string* error) {
    const size_t equals = text.find('=');
    if (equals == std::string::npos)
        return Refuse(error, "\"" + text + "\" is not OPERATION=HRESULT[,object=ID][,call=N][,every]");
    standin::store::Fault fault;
    fault.method = text.substr(0, equals);
    if (!standin::store::IsMethod(fault.method))
        return Refuse(error, "\"" + fault.method + "\" is no operation of the store");
    std::istringstream rest(text.substr(equals + 1));
    std::string part;
    std::getline(rest, part, ',');
    long long value = 0;
    // The same failure can be written in two ways: "0x80004005" is 2147500037, outside the first
    // range but inside the second, and "-2147467259" falls in the first.
    if (!Number(part, INT_MIN, -1, value) && !(Number(part, 0x80000000ll, 0xFFFFFFFFll, value)))
        return Refuse(error,
                      "\"" + part + "\" is no failure HRESULT (0x80000000 to 0xFFFFFFFF, or negative)");
    // Going through 32 unsigned bits brings both spellings to the same HRESULT.
    fault.result = static_cast<HRESULT>(static_cast<uint32_t>(value));
    fault.description = L"Injected failure";
    bool every = false;
    const auto option = [&](const std::string& given) {
        if (given.rfind("object=", 0) == 0 && GuidOf(given.substr(7)))
            fault.object = GuidOf(given.substr(7));
        else if (given.rfind("call=", 0) == 0 && Number(given.substr(5), 1, INT_MAX, value))
            fault.nth = static_cast<ULONG>(value);
        else
            return false;
        return true;
    };
    if (!ReadOptions(rest, every, option, error, "object={GUID}, call=N (1 or more), every"))
        return false;
    // The store's fault has no flag for repetition; "every" becomes a count of 0, and without it
    // the fault has a count of 1.
    fault.count = every ? 0 : 1;
    standin::store::InjectFault(fault);
    return true;
}

} // namespace ombrio
