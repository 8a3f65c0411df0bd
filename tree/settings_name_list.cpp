/*
 * Asks the service for the number of names and the longest length, then has it fill one zeroed
 * buffer per name and keeps copies in an optional list. The old list is dropped before the first
 * check, so an early return leaves none and the lookups then find nothing.
 */
#include "tree/settings_name_list.h"

#include <algorithm>

void CSettingsNameList::Collect(IAXVInitServices* services, ULONG board) {
    m_names.reset();
    ULONG count = 0;
    ULONG longest = 0;
    if (!services || services->GetSettingsNameCount(board, &count, &longest) != 0 || count == 0 ||
        longest > kLongestName)
        return;
    count = std::min(count, kMostNames);
    // The extra character holds the terminator: a longest name of 7 gets buffers of 8.
    std::vector<std::vector<char>> buffers(count, std::vector<char>(longest + 1, '\0'));
    std::vector<LPSTR> pointers;
    for (std::vector<char>& buffer : buffers)
        pointers.push_back(buffer.data());
    ULONG filled = count;
    if (services->GetSettingsNames(board, 0, 0, pointers.data(), &filled) != 0)
        return;
    // The library's listing ends with a call from past the last name, which writes nothing.
    ULONG rest = 0;
    services->GetSettingsNames(board, count, 0, pointers.data(), &rest);
    std::vector<std::string> names;
    // Bounded by the buffers handed in, even if the service reports more names filled.
    for (ULONG i = 0; i < std::min(filled, count); ++i) {
        buffers[i].back() = '\0';
        names.emplace_back(buffers[i].data());
    }
    m_names = std::move(names);
}

const std::vector<std::string>& CSettingsNameList::Names() const {
    // Static, so the reference returned without a list outlives the call.
    static const std::vector<std::string> none;
    return m_names ? *m_names : none;
}

std::optional<std::string> CSettingsNameList::NameAt(ULONG index) const {
    if (!m_names || index >= m_names->size())
        return std::nullopt;
    return (*m_names)[index];
}
