// The names of a board's settings sets as the initialization library lists them: collected when the
// device's context menu is built, each entry of its "Copy settings from..." submenu naming one by its
// position, and used up by the command.
#pragma once

#include <windows.h>

#include <AXVInit.h>

#include <optional>
#include <string>
#include <vector>

class CSettingsNameList {
public:
    // The most names, and the longest name, taken from the library; a board that reports a longer name
    // gets no list, since its names would not fit the buffers.
    static constexpr ULONG kMostNames = 1000;
    static constexpr ULONG kLongestName = 4096;

    // Asks the service for the board's names in place of those collected before. Without the service,
    // when a call fails or when the board reports no name, there is no list.
    void Collect(IAXVInitServices* services, ULONG board);
    // Whether names were collected since the list was last used up.
    bool Exists() const { return m_names.has_value(); }
    // The names in the library's order; empty without a list.
    const std::vector<std::string>& Names() const;
    // The name at the position, or none past the end or without a list.
    std::optional<std::string> NameAt(ULONG index) const;
    void Clear() { m_names.reset(); }

private:
    std::optional<std::vector<std::string>> m_names;
};
