#include "framework/command_menu_item.h"

#include "framework/command_entry.h"
#include "framework/provider.h"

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

// The descriptor's own text (converted into `held`), else the string of its id.
BSTR EntryText(CobProvider* provider, const std::string& text, LONG id, std::optional<CComBSTR>& held) {
    if (!text.empty()) {
        held.emplace();
        held->m_str = BstrFromAnsi(text);
        return *held;
    }
    return obEntryIdText(provider, id, held);
}

bool LoadEntryIcon(CobProvider* provider, HICON icon, LONG id, HICON* out) {
    if (icon) {
        *out = icon;
        return true;
    }
    return obEntryIdIcon(provider, id, out);
}

} // namespace

void obAppendCommandEntry(DWORD flags, CmdMenuItem** item, IobEntryList* list, DWORD* counter) {
    if (!item || !*item)
        return;
    if ((flags & OBFILL_ROUTED) && ((*item)->flags & kCmdMenuItemOwnerOnly))
        return;
    const CmdMenuItem& descriptor = **item;
    CobProvider* provider = CobProvider::GetInstance();
    CmdEntryTexts texts;
    OBCOMMANDENTRY entry = obMakeCommandEntry(
        descriptor.key, descriptor.parentKey, descriptor.kind, descriptor.position, counter,
        [&] { return EntryText(provider, descriptor.text, descriptor.textId, texts.text); },
        [&](HICON* icon) { return LoadEntryIcon(provider, descriptor.icon, descriptor.iconId, icon); },
        [&] { return EntryText(provider, descriptor.helpText, descriptor.helpId, texts.help); });
    if (descriptor.extra1 != 0) {
        entry.dwMask |= OBCEM_EXTRA;
        entry.dwExtra1 = descriptor.extra1;
        entry.dwExtra2 = descriptor.extra2;
    }
    list->AppendEntry(&entry);
    *item = nullptr;
}
