#include "tree/menu_builder.h"

#include "framework/command_key.h"

namespace {

constexpr LONG kNone = -1;

} // namespace

CMenuBuilder::CMenuBuilder(DWORD flags, IobEntryList* list, DWORD* counter)
    : m_flags(flags), m_list(list), m_counter(counter) {}

void CMenuBuilder::AddCommand(const GUID& command, LONG textId, LONG helpId, LONG iconId) {
    Describe({command, 0}, textId, OBCEK_COMMAND, iconId, helpId);
    Append(m_counter);
}

void CMenuBuilder::AddNamedCommand(const GUID& command, ULONG word, const std::string& text, LONG textId) {
    Describe({command, word}, textId, OBCEK_COMMAND, kNone, kNone);
    m_item.text = text;
    Append(m_counter);
    m_item.text.clear();
}

void CMenuBuilder::AddSeparator() {
    Describe({}, kNone, OBCEK_SEPARATOR, kNone, kNone);
    Append(m_counter);
}

// A top-level submenu reaches Ombrio at the position it was given: it is appended with its own
// counter, which then starts its entries at 1. A nested one starts its entries at 0.
void CMenuBuilder::BeginSubMenu(LONG textId) {
    OBCOMMANDKEY key;
    obNewCommandKey(&key);
    const bool topLevel = m_subMenus.empty();
    Describe(key, textId, OBCEK_SUBMENU, kNone, kNone);
    m_subMenus.push_back({key, 0});
    Append(topLevel ? &m_subMenus.back().counter : m_counter);
}

void CMenuBuilder::EndSubMenu() {
    m_subMenus.pop_back();
}

// Only the fields that differ between the builder's entries are set: the descriptor's own strings,
// icon, extra values and flags stay empty.
void CMenuBuilder::Describe(const OBCOMMANDKEY& key, LONG textId, ULONG kind, LONG iconId, LONG helpId) {
    m_item.key = key;
    m_item.textId = textId;
    m_item.kind = kind;
    m_item.iconId = iconId;
    m_item.helpId = helpId;
    if (m_subMenus.empty()) {
        m_item.parentKey = {};
        m_item.position = (*m_counter)++;
    } else {
        SubMenu& subMenu = m_subMenus.back();
        m_item.parentKey = subMenu.key;
        m_item.position = subMenu.counter++;
    }
}

void CMenuBuilder::Append(DWORD* counter) {
    CmdMenuItem* item = &m_item;
    obAppendCommandEntry(m_flags, &item, m_list, counter);
}
