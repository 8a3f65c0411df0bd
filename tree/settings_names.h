// The names of a board's settings sets as the initialization library reports them, collected for a
// "Copy settings from..." submenu and read again by its command.
#pragma once

#include <AXVInit.h>

#include <optional>
#include <string>
#include <vector>

class CSettingsNames {
public:
    // Collects the board's names anew, in the library's order; the previous ones are dropped first.
    // False, with no names, when there is no service or the library reports none or refuses the list.
    bool Collect(IAXVInitServices* services, ULONG boardId);
    // The name of the board's current settings set; none when there is no service or the library
    // cannot tell.
    static std::optional<std::string> CurrentName(IAXVInitServices* services, ULONG boardId);

    ULONG Count() const { return static_cast<ULONG>(m_names.size()); }
    // The name at the index, or null past the end.
    LPCSTR Name(ULONG index) const { return index < m_names.size() ? m_names[index].c_str() : nullptr; }
    void Clear() { m_names.clear(); }

private:
    std::vector<std::string> m_names;
};
