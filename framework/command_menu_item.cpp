#include "framework/command_menu_item.h"

#include "framework/command_key.h"
#include "framework/provider.h"
#include "framework/resource_loading.h"

#include <windows.h>
#include <oleauto.h>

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

// The descriptor's own text, else the string of its id. False when it names neither.
bool LoadEntryText(const std::string& text, LONG id, BSTR* out) {
    if (!text.empty()) {
        *out = BstrFromAnsi(text);
        return true;
    }
    if (id == -1)
        return false;
    obLoadItemString(CobProvider::GetInstance(), id, out);
    return true;
}

bool LoadEntryIcon(HICON icon, LONG id, HICON* out) {
    if (icon) {
        *out = icon;
        return true;
    }
    if (id == -1)
        return false;
    obLoadItemImage(CobProvider::GetInstance(), id, out);
    return true;
}

OBCOMMANDENTRY MakeEntry(const CmdMenuItem& item, DWORD* counter) {
    OBCOMMANDENTRY entry{};
    entry.dwMask = OBCEM_STATE | OBCEM_KIND | OBCEM_POSITION;
    entry.key = item.key;
    if (!obIsZeroCommandKey(item.key)) {
        entry.dwMask |= OBCEM_KEY;
        entry.dwState = OBCS_ENABLED;
    }
    if (LoadEntryText(item.text, item.textId, &entry.bstrText))
        entry.dwMask |= OBCEM_TEXT;
    entry.dwKind = item.kind;
    if (LoadEntryIcon(item.icon, item.iconId, &entry.hIcon))
        entry.dwMask |= OBCEM_ICON;
    entry.keyParent = item.parentKey;
    if (!obIsZeroCommandKey(item.parentKey)) {
        entry.dwMask |= OBCEM_PARENT;
        entry.dwPosition = item.position;
    } else {
        entry.dwPosition = item.position + (*counter)++;
    }
    if (LoadEntryText(item.helpText, item.helpId, &entry.bstrHelp))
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
    OBCOMMANDENTRY entry = MakeEntry(**item, counter);
    list->AppendEntry(&entry);
    SysFreeString(entry.bstrText);
    SysFreeString(entry.bstrHelp);
    *item = nullptr;
}
