// The context menu or toolbar an item contributes, as lines of text: a submenu's entries indented
// below it, separators as "----", a submenu's title followed by " >"; optionally with the position
// each entry reached the host with and its command's word.
#pragma once

#include "framework/testing/fake_commands.h"

#include <obitem.h>

#include <cstring>
#include <string>
#include <vector>

namespace tree_fixture {

enum class Shown { Texts, Positions };

inline std::string Narrow(const std::wstring& text) {
    return std::string(text.begin(), text.end());
}

inline std::vector<std::string> Listing(const std::vector<testing_support::RecordedEntry>& entries,
                                        Shown shown = Shown::Texts) {
    std::vector<OBCOMMANDKEY> subMenus;
    std::vector<size_t> depths;
    std::vector<std::string> lines;
    for (const testing_support::RecordedEntry& recorded : entries) {
        const OBCOMMANDENTRY& entry = recorded.entry;
        size_t depth = 0;
        for (size_t i = 0; i < subMenus.size(); ++i)
            if (std::memcmp(&subMenus[i], &entry.keyParent, sizeof(OBCOMMANDKEY)) == 0)
                depth = depths[i] + 1;
        std::string line(2 * depth, ' ');
        if (entry.dwKind == OBCEK_SEPARATOR)
            line += "----";
        else
            line += Narrow(recorded.text.value_or(L"")) + (entry.dwKind == OBCEK_SUBMENU ? " >" : "");
        if (shown == Shown::Positions)
            line += " @" + std::to_string(entry.dwPosition) +
                    (entry.key.ulWord ? " #" + std::to_string(entry.key.ulWord) : "");
        if (entry.dwKind == OBCEK_SUBMENU) {
            subMenus.push_back(entry.key);
            depths.push_back(depth);
        }
        lines.push_back(line);
    }
    return lines;
}

inline std::vector<std::string> PopupMenu(IobItemUI* item, Shown shown = Shown::Texts, DWORD flags = 0) {
    testing_support::RecordingEntryList list;
    item->FillPopupMenu(flags, &list);
    return Listing(list.entries, shown);
}

inline std::vector<std::string> Toolbar(IobItemUI* item, Shown shown = Shown::Texts) {
    testing_support::RecordingEntryList list;
    item->FillToolbar(0, &list);
    return Listing(list.entries, shown);
}

} // namespace tree_fixture
