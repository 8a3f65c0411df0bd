// The entries an item contributes to its main menu, its context menu and its toolbar, collected as
// Ombrio collects them before it shows a menu: each with its kind, its command key, the submenu it
// belongs to and its text. Ombrio asks the item again each time it shows a menu, so what a command
// brings is offered next.
#pragma once

#include "text_buffer.h"

#include <obitem.h>

#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ombrio {

struct MenuEntry {
    DWORD kind; // OBCEK_*
    OBCOMMANDKEY key;
    OBCOMMANDKEY parent; // the submenu the entry belongs to; all zero at the top level
    size_t textStart;    // the text's place in its list's texts
    size_t textSize;
};

class MenuEntries : public IobEntryList {
public:
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    STDMETHODIMP AppendEntry(OBCOMMANDENTRY* entry) override;

    std::span<const MenuEntry> Entries() const { return entries_; }
    // The entry's text: ASCII, '?' for any other character.
    std::string_view Text(const MenuEntry& entry) const {
        return {texts_.Data() + entry.textStart, entry.textSize};
    }
    // Empties the list; the storage of the entries and their texts is kept for the next fill.
    void Clear() {
        entries_.clear();
        texts_.Clear();
    }

private:
    std::vector<MenuEntry> entries_;
    TextBuffer texts_; // the entries' texts one after the other
};

// What the item offers at this moment, asked as Ombrio asks it.
struct ItemMenus {
    MenuEntries main;
    MenuEntries popup;
    MenuEntries toolbar;
};
// Empties the menus, then asks the item for them.
void FillMenus(IobItemUI* item, ItemMenus& menus);

// Whether the item's entries are enabled: the command's state, which the item's status handlers may
// then change, as Ombrio asks before it shows or runs an entry, for every entry.
class EntryStates {
public:
    explicit EntryStates(IobItemUI* item);
    ~EntryStates();
    EntryStates(const EntryStates&) = delete;
    EntryStates& operator=(const EntryStates&) = delete;

    bool Enabled(const OBCOMMANDKEY& key);

private:
    IobItemUI* item_;
    IobCommand2* command_ = nullptr; // the item's, when it has one
};

// Prints entry lists, keeping its working storage from list to list.
class EntryPrinter {
public:
    // Writes one line per entry, each starting with the indent and the label, with the state the item
    // reports for a command: a submenu's entries follow it one level deeper, and a line "< TEXT" at
    // the submenu's level ends them.
    void Print(std::ostream& out, EntryStates& states, const MenuEntries& entries, std::string_view indent,
               std::string_view label);

private:
    // The entries of the group's submenus (kTopLevel: those no submenu holds).
    void PrintLevel(std::ostream& out, EntryStates& states, const MenuEntries& entries, size_t group,
                    int level, std::string_view indent, std::string_view label);
    // The first submenu of that key; kNoGroup when none has it.
    size_t GroupOf(std::span<const MenuEntry> all, const OBCOMMANDKEY& key) const;

    TextBuffer line_;
    std::vector<size_t> submenus_;
    std::vector<size_t> groups_; // per entry: the first submenu of its parent's key
    std::vector<char> nested_;   // per entry: whether a submenu other than itself has its parent's key
};

// The command entry of that text as a user types it ('&' marks aside, any case), in the order of the
// main menu, the context menu and the toolbar; null when the item offers none.
const MenuEntry* FindEntry(const ItemMenus& menus, const std::string& typed);

// Whether the item's entry is enabled, asked as EntryStates asks it.
bool EntryEnabled(IobItemUI* item, const OBCOMMANDKEY& key);

// A text as a user types it: no '&' marks, lower case (the texts are ASCII).
std::string Typed(std::string_view text);

} // namespace ombrio
