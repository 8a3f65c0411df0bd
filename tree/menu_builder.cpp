/*
 * Appends each entry with a parent key and a position from NextPlace, which counts in the
 * innermost open submenu or, with none open, in the caller's counter. m_subMenus is the stack of
 * open submenus, so every BeginSubMenu needs its EndSubMenu before entries can go one level up
 * again.
 */
#include "tree/menu_builder.h"

#include "framework/command_key.h"

namespace {

constexpr LONG kNone = -1;

} // namespace

CMenuBuilder::CMenuBuilder(DWORD flags, IobEntryList* list, DWORD* counter)
    : m_flags(flags), m_list(list), m_counter(counter) {}

void CMenuBuilder::AddCommand(const GUID& command, LONG textId, LONG helpId, LONG iconId) {
    Add({command, 0}, textId, OBCEK_COMMAND, iconId, helpId);
}

void CMenuBuilder::AddNamedCommand(const GUID& command, ULONG word, const std::string& text, LONG textId) {
    const Place place = NextPlace();
    CmdMenuItem item;
    item.Set({command, word}, textId, OBCEK_COMMAND, kNone, place.parentKey, place.position, kNone, 0, 0, 0);
    // Add passes a text id alone, so an entry with a literal text is built here as a whole item.
    item.text = text;
    CmdMenuItem* pending = &item;
    obAppendCommandEntry(m_flags, &pending, m_list, m_counter);
}

void CMenuBuilder::AddSeparator() {
    Add({}, kNone, OBCEK_SEPARATOR, kNone, kNone);
}

// A top-level submenu reaches Ombrio at the position it was given: it is appended with its own
// counter, which then starts its entries at 1. A nested one starts its entries at 0.
void CMenuBuilder::BeginSubMenu(LONG textId) {
    OBCOMMANDKEY key;
    obNewCommandKey(&key);
    // Read before the push, as is the place: afterwards the new submenu would count as its own
    // parent.
    const bool topLevel = m_subMenus.empty();
    const Place place = NextPlace();
    m_subMenus.push_back({key, 0});
    obAppendIdEntry(m_list, topLevel ? &m_subMenus.back().counter : m_counter, key, place.parentKey,
                    place.position, OBCEK_SUBMENU, textId, kNone, kNone);
}

void CMenuBuilder::EndSubMenu() {
    // Valid only with an open submenu, since the stack must not be empty.
    m_subMenus.pop_back();
}

CMenuBuilder::Place CMenuBuilder::NextPlace() {
    if (m_subMenus.empty())
        return {{}, (*m_counter)++};
    // The entry gets the old value: a counter at 3 gives position 3 and leaves 4.
    SubMenu& subMenu = m_subMenus.back();
    return {subMenu.key, subMenu.counter++};
}

void CMenuBuilder::Add(const OBCOMMANDKEY& key, LONG textId, ULONG kind, LONG iconId, LONG helpId) {
    const Place place = NextPlace();
    obAppendIdEntry(m_list, m_counter, key, place.parentKey, place.position, kind, textId, helpId, iconId);
}
