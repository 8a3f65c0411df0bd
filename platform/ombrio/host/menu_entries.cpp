#include "menu_entries.h"

#include <algorithm>
#include <cstring>
#include <cwchar>

namespace ombrio {

namespace {

bool SameKey(const OBCOMMANDKEY& a, const OBCOMMANDKEY& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Submenus nest at most this deep; an entry list that claims more is printed flat from there on.
constexpr int kDeepestSubmenu = 16;

void PrintLevel(std::ostream& out, EntryStates& states, std::span<const MenuEntry> entries,
                const std::vector<bool>& nested, const OBCOMMANDKEY* parent, int level,
                const std::string& indent, const char* label, std::string& line) {
    for (size_t i = 0; i < entries.size(); ++i) {
        const MenuEntry& entry = entries[i];
        if (parent ? !SameKey(entry.parent, *parent) : nested[i])
            continue;
        line.assign(indent).append(label).append(static_cast<size_t>(level) * 2, ' ');
        if (entry.kind == OBCEK_SEPARATOR) {
            out << line.append("----\n");
        } else if (entry.kind == OBCEK_SUBMENU) {
            out << line.append("\"").append(entry.text).append("\" >\n");
            if (level < kDeepestSubmenu) {
                PrintLevel(out, states, entries, nested, &entry.key, level + 1, indent, label, line);
                line.assign(indent).append(label).append(static_cast<size_t>(level) * 2, ' ');
                out << line.append("< \"").append(entry.text).append("\"\n");
            }
        } else {
            out << line.append("\"")
                       .append(entry.text)
                       .append(states.Enabled(entry.key) ? "\" enabled\n" : "\" disabled\n");
        }
    }
}

} // namespace

STDMETHODIMP MenuEntries::QueryInterface(REFIID riid, void** ppv) {
    *ppv = riid == IID_IUnknown ? static_cast<IUnknown*>(this) : nullptr;
    return *ppv ? S_OK : E_NOINTERFACE;
}

STDMETHODIMP MenuEntries::AppendEntry(OBCOMMANDENTRY* entry) {
    if (!entry)
        return E_POINTER;
    if (count_ == entries_.size())
        entries_.emplace_back();
    MenuEntry& kept = entries_[count_++];
    kept.kind = entry->dwKind;
    kept.key = entry->key;
    kept.parent = entry->keyParent;
    const size_t length = entry->bstrText ? std::wcslen(entry->bstrText) : 0;
    kept.text.resize(length);
    for (size_t i = 0; i < length; ++i)
        kept.text[i] = static_cast<char>(entry->bstrText[i] < 0x80 ? entry->bstrText[i] : '?');
    return S_OK;
}

void FillMenus(IobItemUI* item, ItemMenus& menus) {
    menus.main.Clear();
    menus.popup.Clear();
    menus.toolbar.Clear();
    item->FillMenu(0, &menus.main);
    item->FillPopupMenu(0, &menus.popup);
    item->FillToolbar(0, &menus.toolbar);
}

void PrintEntries(std::ostream& out, EntryStates& states, const MenuEntries& entries,
                  const std::string& indent, const char* label, std::string& line) {
    // An entry is nested when a submenu of the list is its parent; any other is at the top level.
    const std::span<const MenuEntry> all = entries.Entries();
    std::vector<size_t> submenus;
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i].kind == OBCEK_SUBMENU)
            submenus.push_back(i);
    std::vector<bool> nested(all.size(), false);
    if (!submenus.empty())
        for (size_t i = 0; i < all.size(); ++i)
            nested[i] = std::any_of(submenus.begin(), submenus.end(), [&](size_t submenu) {
                return submenu != i && SameKey(all[i].parent, all[submenu].key);
            });
    PrintLevel(out, states, all, nested, nullptr, 0, indent, label, line);
}

const MenuEntry* FindEntry(const ItemMenus& menus, const std::string& typed) {
    for (const MenuEntries* list : {&menus.main, &menus.popup, &menus.toolbar})
        for (const MenuEntry& entry : list->Entries())
            if (entry.kind != OBCEK_SEPARATOR && entry.kind != OBCEK_SUBMENU && Typed(entry.text) == typed)
                return &entry;
    return nullptr;
}

EntryStates::EntryStates(IobItemUI* item) : item_(item) {
    if (FAILED(item->QueryInterface(IID_IobCommand2, reinterpret_cast<void**>(&command_))))
        command_ = nullptr;
}

EntryStates::~EntryStates() {
    if (command_)
        command_->Release();
}

bool EntryStates::Enabled(const OBCOMMANDKEY& key) {
    OBCOMMANDSTATUS status{};
    status.key = key;
    status.dwFlags = OBCS_ENABLED;
    if (command_) {
        DWORD state = OBCS_ENABLED;
        if (command_->GetCommandState(key, &state) == S_OK)
            status.dwFlags = state;
    }
    item_->QueryItemStatus(&status);
    return (status.dwFlags & OBCS_ENABLED) != 0;
}

bool EntryEnabled(IobItemUI* item, const OBCOMMANDKEY& key) {
    return EntryStates(item).Enabled(key);
}

std::string Typed(const std::string& text) {
    std::string typed;
    typed.reserve(text.size());
    for (char c : text)
        if (c != '&')
            typed += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    return typed;
}

} // namespace ombrio
