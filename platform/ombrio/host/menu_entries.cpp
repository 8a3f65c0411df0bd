#include "menu_entries.h"

#include "write_text.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <cwchar>

namespace ombrio {

namespace {

// Compared word by word inline: two keys are compared for every entry of every submenu.
bool SameKey(const OBCOMMANDKEY& a, const OBCOMMANDKEY& b) {
    static_assert(sizeof a == 5 * sizeof(uint32_t));
    uint32_t left[5], right[5];
    std::memcpy(left, &a, sizeof left);
    std::memcpy(right, &b, sizeof right);
    return ((left[0] ^ right[0]) | (left[1] ^ right[1]) | (left[2] ^ right[2]) | (left[3] ^ right[3]) |
            (left[4] ^ right[4])) == 0;
}

// Submenus nest at most this deep; an entry list that claims more is printed flat from there on.
constexpr int kDeepestSubmenu = 16;

// Each line starts with the indent, the label and two spaces a level, which stay in `line` while the
// level's lines are printed.
void PrintLevel(std::ostream& out, EntryStates& states, std::span<const MenuEntry> entries,
                const std::vector<bool>& nested, const OBCOMMANDKEY* parent, int level,
                const std::string& indent, const char* label, std::string& line) {
    line.assign(indent).append(label).append(static_cast<size_t>(level) * 2, ' ');
    const size_t start = line.size();
    for (size_t i = 0; i < entries.size(); ++i) {
        const MenuEntry& entry = entries[i];
        if (parent ? !SameKey(entry.parent, *parent) : nested[i])
            continue;
        line.resize(start);
        if (entry.kind == OBCEK_SEPARATOR) {
            WriteText(out, line.append("----\n"));
        } else if (entry.kind == OBCEK_SUBMENU) {
            WriteText(out, line.append("\"").append(entry.text).append("\" >\n"));
            if (level < kDeepestSubmenu) {
                PrintLevel(out, states, entries, nested, &entry.key, level + 1, indent, label, line);
                line.assign(indent).append(label).append(static_cast<size_t>(level) * 2, ' ');
                WriteText(out, line.append("< \"").append(entry.text).append("\"\n"));
            }
        } else {
            const bool enabled = states.Enabled(entry.key);
            WriteText(
                out, line.append("\"").append(entry.text).append(enabled ? "\" enabled\n" : "\" disabled\n"));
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
    const wchar_t* text = entry->bstrText;
    const size_t length = text ? std::wcslen(text) : 0;
    kept.text.resize(length);
    char* narrow = kept.text.data();
    for (size_t i = 0; i < length; ++i)
        narrow[i] = static_cast<char>(text[i] < 0x80 ? text[i] : '?');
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
