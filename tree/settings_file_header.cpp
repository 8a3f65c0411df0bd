#include "tree/settings_file_header.h"

#include "store/store_ids.h"

#include <atlbase.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>

namespace {

constexpr DWORD kHeaderSize = 1000;
constexpr char kMarker[] = "A1491D3D-D772-4226-9A6D-B5461D4A8DA3";
// From the start of the id to the version: the id and the seven characters `" min="`.
constexpr size_t kVersionOffset = 43;
constexpr size_t kLongestVersion = 10;

// The first bytes of the file up to the first zero byte; none when it cannot be opened.
bool ReadHeader(LPCSTR path, std::string& header) {
    const HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    char bytes[kHeaderSize] = {};
    DWORD read = 0;
    const BOOL done = ReadFile(file, bytes, kHeaderSize, &read, nullptr);
    CloseHandle(file);
    if (!done)
        return false;
    header.assign(bytes, strnlen(bytes, read));
    return true;
}

// The value of the leading decimal digits after blanks and a sign; 0 without digits. A value beyond
// the range of a version (an unsigned 32-bit number) stays at its end.
LONGLONG LeadingNumber(const std::string& text) {
    size_t at = text.find_first_not_of(" \t");
    if (at == std::string::npos)
        return 0;
    const bool negative = text[at] == '-';
    if (text[at] == '-' || text[at] == '+')
        ++at;
    long long value = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at)
        value = std::min<long long>(value * 10 + (text[at] - '0'), ULONG_MAX);
    return negative ? -value : value;
}

} // namespace

LONGLONG ReadSettingsFileHeader(LPCSTR path) {
    std::string header;
    if (!ReadHeader(path, header))
        return -1;
    const size_t marker = header.find(kMarker);
    if (marker == std::string::npos)
        return -1;
    const size_t start = marker + kVersionOffset;
    return start < header.size() ? LeadingNumber(header.substr(start, kLongestVersion)) : 0;
}

HRESULT GetInstalledDataVersion(IobsConfiguration* configuration, ULONG* version) {
    CComQIPtr<IobsConfigurationEx> extended(configuration);
    if (!extended)
        return S_OK;
    return extended->GetComponentVersion(StoreClass::DataVersion, version);
}
