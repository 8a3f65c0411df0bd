#include "tree/settings_names.h"

#include <algorithm>
#include <cstring>

namespace {

// What the module accepts of the library's counts: this many names of this many characters at most.
constexpr ULONG kMostNames = 1000;
constexpr ULONG kLongestName = 4096;
// The current name is read into a buffer of this size, the whole of which is offered to the library:
// a name of up to 255 characters comes whole, as the set is named.
constexpr ULONG kCurrentNameBuffer = 256;

} // namespace

// Every buffer is zeroed and sized for the longest name the library reported, so a name is always
// terminated; a count beyond the buffers handed in is never believed.
bool CSettingsNames::Collect(IAXVInitServices* services, ULONG boardId) {
    Clear();
    if (!services)
        return false;
    ULONG count = 0;
    ULONG longest = 0;
    if (services->GetSettingsNameCount(boardId, &count, &longest) != 0 || count == 0 ||
        longest > kLongestName)
        return false;
    count = std::min(count, kMostNames);
    std::vector<std::vector<char>> buffers(count, std::vector<char>(longest + 1, '\0'));
    std::vector<LPSTR> pointers;
    for (std::vector<char>& buffer : buffers)
        pointers.push_back(buffer.data());
    ULONG filled = count;
    if (services->GetSettingsNames(boardId, 0, 0, pointers.data(), &filled) != 0)
        return false;
    filled = std::min(filled, count);
    for (ULONG i = 0; i < filled; ++i)
        m_names.emplace_back(buffers[i].data(), strnlen(buffers[i].data(), longest));
    // The library's second pass over the list; the names are already taken.
    ULONG scratch = 0;
    services->GetSettingsNames(boardId, count, 0, pointers.data(), &scratch);
    return true;
}

std::optional<std::string> CSettingsNames::CurrentName(IAXVInitServices* services, ULONG boardId) {
    char name[kCurrentNameBuffer] = {};
    ULONG size = kCurrentNameBuffer;
    if (!services || services->GetStringAttribute(boardId, 0, 0, AXVINIT_SETTINGS_NAME, name, &size) != 0)
        return std::nullopt;
    name[kCurrentNameBuffer - 1] = '\0';
    return name;
}
