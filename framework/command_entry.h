// How an entry of a menu or toolbar is made for Ombrio from its key, place, kind, texts and icon.
// Inline: a menu makes one for each of its entries whenever an item's menu is shown.
#pragma once

#include "framework/command_key.h"
#include "framework/provider.h"
#include "framework/resource_loading.h"

#include <windows.h>
#include <atlbase.h>
#include <obcommand.h>

#include <optional>

// The texts an entry owns, freed after it is appended; the provider's texts are lent, not held.
struct CmdEntryTexts {
    std::optional<CComBSTR> text;
    std::optional<CComBSTR> help;
};

// The string of the id; null for -1.
inline BSTR obEntryIdText(CobProvider* provider, LONG id, std::optional<CComBSTR>& held) {
    return id == -1 ? nullptr : obLendItemString(provider, id, held);
}

// The icon of the id; false for -1.
inline bool obEntryIdIcon(CobProvider* provider, LONG id, HICON* out) {
    if (id == -1)
        return false;
    obLoadItemImage(provider, id, out);
    return true;
}

// The entry at its place, its text, icon and help from text(), icon(&hIcon) and help(), in that
// order. A top-level entry is at the position plus the counter, which grows by one.
template <class Text, class Icon, class Help>
OBCOMMANDENTRY obMakeCommandEntry(const OBCOMMANDKEY& key, const OBCOMMANDKEY& parentKey, ULONG kind,
                                  ULONG position, DWORD* counter, Text text, Icon icon, Help help) {
    OBCOMMANDENTRY entry{};
    entry.dwMask = OBCEM_STATE | OBCEM_KIND | OBCEM_POSITION;
    entry.key = key;
    if (!obIsZeroCommandKey(key)) {
        entry.dwMask |= OBCEM_KEY;
        entry.dwState = OBCS_ENABLED;
    }
    if ((entry.bstrText = text()))
        entry.dwMask |= OBCEM_TEXT;
    entry.dwKind = kind;
    if (icon(&entry.hIcon))
        entry.dwMask |= OBCEM_ICON;
    entry.keyParent = parentKey;
    if (!obIsZeroCommandKey(parentKey)) {
        entry.dwMask |= OBCEM_PARENT;
        entry.dwPosition = position;
    } else {
        entry.dwPosition = position + (*counter)++;
    }
    if ((entry.bstrHelp = help()))
        entry.dwMask |= OBCEM_HELP;
    return entry;
}

// The entry obAppendCommandEntry makes of a descriptor with these fields and no texts, icon, extra
// values or flags of its own, appended without a descriptor (the resource ids are -1 for none).
inline void obAppendIdEntry(IobEntryList* list, DWORD* counter, const OBCOMMANDKEY& key,
                            const OBCOMMANDKEY& parentKey, ULONG position, ULONG kind, LONG textId,
                            LONG helpId, LONG iconId) {
    CobProvider* provider = CobProvider::GetInstance();
    CmdEntryTexts texts;
    OBCOMMANDENTRY entry = obMakeCommandEntry(
        key, parentKey, kind, position, counter, [&] { return obEntryIdText(provider, textId, texts.text); },
        [&](HICON* icon) { return obEntryIdIcon(provider, iconId, icon); },
        [&] { return obEntryIdText(provider, helpId, texts.help); });
    list->AppendEntry(&entry);
}
