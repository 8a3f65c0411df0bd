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
    Add({command, word}, textId, OBCEK_COMMAND, kNone, kNone, text);
}

void CMenuBuilder::AddSeparator() {
    Add({}, kNone, OBCEK_SEPARATOR, kNone, kNone);
}

// A top-level submenu reaches Ombrio at the position it was given: it is appended with its own
// counter, which then starts its entries at 1. A nested one starts its entries at 0.
void CMenuBuilder::BeginSubMenu(LONG textId) {
    OBCOMMANDKEY key;
    obNewCommandKey(&key);
    if (m_subMenus.empty()) {
        m_item.Set(key, textId, OBCEK_SUBMENU, kNone, {}, (*m_counter)++, kNone, 0, 0, 0);
        m_subMenus.push_back({key, 0});
        Append(&m_subMenus.back().counter);
    } else {
        SubMenu& parent = m_subMenus.back();
        m_item.Set(key, textId, OBCEK_SUBMENU, kNone, parent.key, parent.counter++, kNone, 0, 0, 0);
        Append(m_counter);
        m_subMenus.push_back({key, 0});
    }
}

void CMenuBuilder::EndSubMenu() {
    m_subMenus.pop_back();
}

void CMenuBuilder::Add(const OBCOMMANDKEY& key, LONG textId, ULONG kind, LONG iconId, LONG helpId,
                       const std::string& text) {
    if (m_subMenus.empty()) {
        m_item.Set(key, textId, kind, iconId, {}, (*m_counter)++, helpId, 0, 0, 0);
    } else {
        SubMenu& subMenu = m_subMenus.back();
        m_item.Set(key, textId, kind, iconId, subMenu.key, subMenu.counter++, helpId, 0, 0, 0);
    }
    m_item.text = text;
    Append(m_counter);
}

void CMenuBuilder::Append(DWORD* counter) {
    CmdMenuItem* item = &m_item;
    obAppendCommandEntry(m_flags, &item, m_list, counter);
}
