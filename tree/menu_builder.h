// Appends the entries of an item's context menu or toolbar to Ombrio's list in the order they are
// added. A top-level entry takes its position from Ombrio's running counter; a submenu keeps a counter
// of its own for its entries, and its key is new at every build.
#pragma once

#include "framework/command_menu_item.h"

#include <obcommand.h>

#include <string>
#include <vector>

class CMenuBuilder {
public:
    CMenuBuilder(DWORD flags, IobEntryList* list, DWORD* counter);

    // A command entry (word 0) at the current level; -1 for no help or no icon.
    void AddCommand(const GUID& command, LONG textId, LONG helpId, LONG iconId);
    // A command entry with the word and its own text (the text id when the text is empty), without
    // help or icon.
    void AddNamedCommand(const GUID& command, ULONG word, const std::string& text, LONG textId);
    void AddSeparator();
    // A submenu entry at the current level; the entries added until EndSubMenu belong to it.
    void BeginSubMenu(LONG textId);
    void EndSubMenu();

private:
    struct SubMenu {
        OBCOMMANDKEY key;
        DWORD counter;
    };

    // Where the next entry of the current level goes.
    struct Place {
        OBCOMMANDKEY parentKey;
        ULONG position;
    };
    Place NextPlace();
    void Add(const OBCOMMANDKEY& key, LONG textId, ULONG kind, LONG iconId, LONG helpId);

    DWORD m_flags;
    IobEntryList* m_list;
    DWORD* m_counter;
    std::vector<SubMenu> m_subMenus;
};
