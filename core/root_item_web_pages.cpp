/*
 * Turns a page setting into a call to the shell in three steps: read the address from the
 * registry, check its form, open it. The default stands in only for a setting that is absent; one
 * that is present but unusable opens nothing. The registry is read at every call, so a changed
 * setting takes effect at the next command.
 */
#include "core/root_item_web_pages.h"

#include <shellapi.h>

#include <cctype>
#include <cstring>

namespace {

// The longest address the setting may hold, without its terminator.
constexpr DWORD kMaxAddressLength = 2083;

bool StartsWithScheme(const std::string& address, const char* scheme) {
    const size_t length = std::strlen(scheme);
    if (address.size() <= length)
        return false;
    for (size_t i = 0; i < length; ++i)
        if (std::tolower(static_cast<unsigned char>(address[i])) != scheme[i])
            return false;
    return true;
}

// The cast matters: where char is signed, a byte of 0x80 or above would be negative and count as
// below the blank.
bool HasBlankOrControl(const std::string& address) {
    for (char c : address) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= ' ' || byte == 0x7F)
            return true;
    }
    return false;
}

} // namespace

std::optional<std::string> ReadWebPageAddress(const WebPageSetting& page) {
    HKEY key = nullptr;
    LONG status = RegOpenKeyExA(HKEY_LOCAL_MACHINE, kModuleSettingsKey, 0, KEY_QUERY_VALUE, &key);
    if (status == ERROR_FILE_NOT_FOUND)
        return page.defaultAddress;
    if (status != ERROR_SUCCESS)
        return std::nullopt;
    // For 2083 characters the buffer has 2085 bytes and the query is offered 2084, the text plus
    // its terminator. Longer data makes the query fail, and the result is no address instead of a
    // shortened one.
    char text[kMaxAddressLength + 2] = {};
    DWORD size = kMaxAddressLength + 1;
    DWORD type = 0;
    status = RegQueryValueExA(key, page.valueName, nullptr, &type, reinterpret_cast<BYTE*>(text), &size);
    RegCloseKey(key);
    if (status == ERROR_FILE_NOT_FOUND)
        return page.defaultAddress;
    if (status != ERROR_SUCCESS || type != REG_SZ)
        return std::nullopt;
    // The value need not end with a terminator; the buffer has room for one behind it.
    return std::string(text, strnlen(text, size));
}

bool IsWebAddress(const std::string& address) {
    return (StartsWithScheme(address, "http://") || StartsWithScheme(address, "https://")) &&
           !HasBlankOrControl(address);
}

void OpenWebPage(const WebPageSetting& page) {
    const std::optional<std::string> address = ReadWebPageAddress(page);
    if (!address || !IsWebAddress(*address))
        return;
    ShellExecuteA(nullptr, "open", address->c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}
