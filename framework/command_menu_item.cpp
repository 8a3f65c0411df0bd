#include "framework/command_menu_item.h"

#include "framework/command_key.h"
#include "framework/provider.h"
#include "framework/resource_loading.h"

#include <windows.h>
#include <atlbase.h>
#include <oleauto.h>

#include <optional>
#include <vector>

void CmdMenuItem::Set(const OBCOMMANDKEY& commandKey, LONG text, ULONG entryKind, LONG iconResource,
                      const OBCOMMANDKEY& parent, ULONG order, LONG help, ULONG extraValue1,
                      ULONG extraValue2, ULONG itemFlags) {
    key = commandKey;
    textId = text;
    kind = entryKind;
    iconId = iconResource;
    parentKey = parent;
    position = order;
    helpId = help;
    extra1 = extraValue1;
    extra2 = extraValue2;
    flags = itemFlags;
    this->text.clear();
    helpText.clear();
    icon = nullptr;
}

namespace {

BSTR BstrFromAnsi(const std::string& text) {
    int length = MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, nullptr, 0);
    std::vector<wchar_t> wide(length > 0 ? length : 1, L'\0');
    MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, wide.data(), length);
    return SysAllocString(wide.data());
}

// The texts an entry owns, freed after it is appended; the provider's texts are lent, not held.
struct EntryTexts {
    std::optional<CComBSTR> text;
    std::optional<CComBSTR> help;
};

// The descriptor's own text (converted into `held`), else the string of its id; null when it names
// neither.
BSTR EntryText(CobProvider* provider, const std::string& text, LONG id, std::optional<CComBSTR>& held) {
    if (!text.empty()) {
        held.emplace();
        held->m_str = BstrFromAnsi(text);
        return *held;
    }
    return id == -1 ? nullptr : obLendItemString(provider, id, held);
}

bool LoadEntryIcon(CobProvider* provider, HICON icon, LONG id, HICON* out) {
    if (icon) {
        *out = icon;
        return true;
    }
    if (id == -1)
        return false;
    obLoadItemImage(provider, id, out);
    return true;
}

OBCOMMANDENTRY MakeEntry(const CmdMenuItem& item, DWORD* counter, EntryTexts& texts) {
    CobProvider* provider = CobProvider::GetInstance();
    OBCOMMANDENTRY entry{};
    entry.dwMask = OBCEM_STATE | OBCEM_KIND | OBCEM_POSITION;
    entry.key = item.key;
    if (!obIsZeroCommandKey(item.key)) {
        entry.dwMask |= OBCEM_KEY;
        entry.dwState = OBCS_ENABLED;
    }
    if ((entry.bstrText = EntryText(provider, item.text, item.textId, texts.text)))
        entry.dwMask |= OBCEM_TEXT;
    entry.dwKind = item.kind;
    if (LoadEntryIcon(provider, item.icon, item.iconId, &entry.hIcon))
        entry.dwMask |= OBCEM_ICON;
    entry.keyParent = item.parentKey;
    if (!obIsZeroCommandKey(item.parentKey)) {
        entry.dwMask |= OBCEM_PARENT;
        entry.dwPosition = item.position;
    } else {
        entry.dwPosition = item.position + (*counter)++;
    }
    if ((entry.bstrHelp = EntryText(provider, item.helpText, item.helpId, texts.help)))
        entry.dwMask |= OBCEM_HELP;
    if (item.extra1 != 0) {
        entry.dwMask |= OBCEM_EXTRA;
        entry.dwExtra1 = item.extra1;
        entry.dwExtra2 = item.extra2;
    }
    return entry;
}

} // namespace

void obAppendCommandEntry(DWORD flags, CmdMenuItem** item, IobEntryList* list, DWORD* counter) {
    if (!item || !*item)
        return;
    if ((flags & OBFILL_ROUTED) && ((*item)->flags & kCmdMenuItemOwnerOnly))
        return;
    EntryTexts texts;
    OBCOMMANDENTRY entry = MakeEntry(**item, counter, texts);
    list->AppendEntry(&entry);
    *item = nullptr;
}
