/*
 * Collects the entries an item offers, finds one by its typed text and prints a list as nested
 * menus with the state of its commands. FillMenus has the item append to three lists through
 * AppendEntry. Print first works out which submenu holds each entry, then PrintLevel goes through
 * the whole list for each level and calls itself for a submenu. The two share the printer's
 * working storage, so PrintLevel relies on Print having filled it for the same list.
 */
#include "menu_entries.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace ombrio {

namespace {

// Compared word by word inline: two keys are compared for every entry of every submenu.
bool SameKey(const OBCOMMANDKEY& a, const OBCOMMANDKEY& b) {
    // The keys are compared as five 32-bit words, so a key of another size must not compile: part
    // of it would be missed or read past its end.
    static_assert(sizeof a == 5 * sizeof(uint32_t));
    uint32_t left[5], right[5];
    std::memcpy(left, &a, sizeof left);
    std::memcpy(right, &b, sizeof right);
    return ((left[0] ^ right[0]) | (left[1] ^ right[1]) | (left[2] ^ right[2]) | (left[3] ^ right[3]) |
            (left[4] ^ right[4])) == 0;
}

// Submenus nest at most this deep; an entry list that claims more is printed flat from there on.
constexpr int kDeepestSubmenu = 16;

constexpr size_t kNoGroup = static_cast<size_t>(-1);
constexpr size_t kTopLevel = static_cast<size_t>(-2);

} // namespace

// Each line starts with the indent, the label and two spaces a level, which stay in the line while the
// level's lines are printed.
void EntryPrinter::PrintLevel(std::ostream& out, EntryStates& states, const MenuEntries& entries,
                              size_t group, int level, std::string_view indent, std::string_view label) {
    const std::span<const MenuEntry> all = entries.Entries();
    line_.Clear().Append(indent).Append(label).Append(static_cast<size_t>(level) * 2, ' ');
    const size_t start = line_.Size();
    for (size_t i = 0; i < all.size(); ++i) {
        const MenuEntry& entry = all[i];
        // The top level goes by nested_ and not by the group: a submenu that names itself its
        // parent has itself as group, yet must also appear at the top.
        if (group == kTopLevel ? nested_[i] != 0 : groups_[i] != group)
            continue;
        line_.Keep(start);
        if (entry.kind == OBCEK_SEPARATOR) {
            line_.Append("----\n").WriteTo(out);
        } else if (entry.kind == OBCEK_SUBMENU) {
            line_.Append("\"").Append(entries.Text(entry)).Append("\" >\n").WriteTo(out);
            if (level < kDeepestSubmenu) {
                PrintLevel(out, states, entries, GroupOf(all, entry.key), level + 1, indent, label);
                // The nested call used the same line_ and left a deeper prefix in it, so this
                // level's is rebuilt. Its length is again start, which keeps the later Keep calls
                // right.
                line_.Clear().Append(indent).Append(label).Append(static_cast<size_t>(level) * 2, ' ');
                line_.Append("< \"").Append(entries.Text(entry)).Append("\"\n").WriteTo(out);
            }
        } else {
            const bool enabled = states.Enabled(entry.key);
            line_.Append("\"").Append(entries.Text(entry));
            line_.Append(enabled ? std::string_view("\" enabled\n") : std::string_view("\" disabled\n"))
                .WriteTo(out);
        }
    }
}

// Two submenus of one key both get the first one's index, the same that Print stores in groups_,
// so each of them lists the shared entries.
size_t EntryPrinter::GroupOf(std::span<const MenuEntry> all, const OBCOMMANDKEY& key) const {
    for (size_t submenu : submenus_)
        if (SameKey(all[submenu].key, key))
            return submenu;
    return kNoGroup;
}

STDMETHODIMP MenuEntries::QueryInterface(REFIID riid, void** ppv) {
    *ppv = riid == IID_IUnknown ? static_cast<IUnknown*>(this) : nullptr;
    return *ppv ? S_OK : E_NOINTERFACE;
}

STDMETHODIMP MenuEntries::AppendEntry(OBCOMMANDENTRY* entry) {
    if (!entry)
        return E_POINTER;
    // A place and a size are kept rather than a pointer, since the texts may move as the buffer
    // grows.
    const size_t textStart = texts_.Size();
    texts_.AppendNarrow(entry->bstrText);
    entries_.push_back({entry->dwKind, entry->key, entry->keyParent, textStart, texts_.Size() - textStart});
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

void EntryPrinter::Print(std::ostream& out, EntryStates& states, const MenuEntries& entries,
                         std::string_view indent, std::string_view label) {
    const std::span<const MenuEntry> all = entries.Entries();
    submenus_.clear();
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i].kind == OBCEK_SUBMENU)
            submenus_.push_back(i);
    // An entry's group is the first submenu of its parent's key; it is nested when a submenu other
    // than itself has that key, and at the top level otherwise.
    groups_.assign(all.size(), kNoGroup);
    nested_.assign(all.size(), 0);
    if (!submenus_.empty())
        for (size_t i = 0; i < all.size(); ++i)
            for (size_t submenu : submenus_) {
                if (!SameKey(all[i].parent, all[submenu].key))
                    continue;
                if (groups_[i] == kNoGroup)
                    groups_[i] = submenu;
                // A submenu that is its own parent matches itself without becoming nested, and the
                // search goes on for another holder. Once one is found nothing more can change:
                // the group was set at the first match.
                if (submenu != i) {
                    nested_[i] = 1;
                    break;
                }
            }
    PrintLevel(out, states, entries, kTopLevel, 0, indent, label);
}

// The typed text must have been through Typed already, since only the entry's side is converted
// here. The pointer reaches into the lists and is good only until their next fill.
const MenuEntry* FindEntry(const ItemMenus& menus, const std::string& typed) {
    for (const MenuEntries* list : {&menus.main, &menus.popup, &menus.toolbar})
        for (const MenuEntry& entry : list->Entries())
            if (entry.kind != OBCEK_SEPARATOR && entry.kind != OBCEK_SUBMENU &&
                Typed(list->Text(entry)) == typed)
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
    // Only S_OK counts: without the interface, or with another answer, the entry goes to the
    // status handlers as enabled, and they have the last word.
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

std::string Typed(std::string_view text) {
    std::string typed;
    typed.reserve(text.size());
    // Only A to Z are changed, so the result does not depend on the locale: "&Open" gives "open".
    for (char c : text)
        if (c != '&')
            typed += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    return typed;
}

} // namespace ombrio
