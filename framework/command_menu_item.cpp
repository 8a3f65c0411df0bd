/*
 * Turns descriptors or plain resource ids into command entries and appends them to Ombrio's list.
 * Both public functions hand MakeEntry three callables for text, icon and help, and it sets the
 * mask bits to match what they deliver. Strings made on the way are owned by an EntryTexts on the
 * appending function's stack, while the entry holds bare pointers, so the texts must live until
 * AppendEntry has returned. The caller's counter runs through successive calls and numbers the
 * top-level entries.
 */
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
    // The parameter text hides the string member of that name, hence this->.
    this->text.clear();
    helpText.clear();
    icon = nullptr;
}

namespace {

BSTR BstrFromAnsi(const std::string& text) {
    // With a length of -1 the count includes the terminator, so "abc" gives 4. If the conversion
    // fails the length is 0, the buffer keeps its single null character and the result is an empty
    // string. The caller owns the BSTR.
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

// The string of the id; null for -1.
BSTR IdText(CobProvider* provider, LONG id, std::optional<CComBSTR>& held) {
    return id == -1 ? nullptr : obLendItemString(provider, id, held);
}

// The descriptor's own text (converted into `held`), else the string of its id.
BSTR EntryText(CobProvider* provider, const std::string& text, LONG id, std::optional<CComBSTR>& held) {
    if (!text.empty()) {
        held.emplace();
        // Put directly into m_str, the BSTR is taken over without a copy and freed with held;
        // assigning it to the CComBSTR would copy it and leak the first one.
        held->m_str = BstrFromAnsi(text);
        return *held;
    }
    return IdText(provider, id, held);
}

// The icon of the id; false for -1.
bool IdIcon(CobProvider* provider, LONG id, HICON* out) {
    if (id == -1)
        return false;
    // The result is not looked at: true means that an id was given, so the icon's bit is set even
    // when the image stays null.
    obLoadItemImage(provider, id, out);
    return true;
}

bool LoadEntryIcon(CobProvider* provider, HICON icon, LONG id, HICON* out) {
    if (icon) {
        *out = icon;
        return true;
    }
    return IdIcon(provider, id, out);
}

// The entry at its place, its text, icon and help from text(), icon(&hIcon) and help(), in that
// order. A top-level entry is at the position plus the counter, which grows by one.
template <class Text, class Icon, class Help>
OBCOMMANDENTRY MakeEntry(const OBCOMMANDKEY& key, const OBCOMMANDKEY& parentKey, ULONG kind, ULONG position,
                         DWORD* counter, Text text, Icon icon, Help help) {
    // Zeroed, so parts without a mask bit stay 0; an all-zero key leaves the state 0 as well.
    OBCOMMANDENTRY entry{};
    entry.dwMask = OBCEM_STATE | OBCEM_KIND | OBCEM_POSITION;
    entry.key = key;
    if (!obIsZeroCommandKey(key)) {
        entry.dwMask |= OBCEM_KEY;
        entry.dwState = OBCS_ENABLED;
    }
    // Null means no text; an empty string is not null and still sets the bit.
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
        // Adds the counter's old value: position 2 with the counter at 2 gives 4 and leaves the
        // counter at 3.
        entry.dwPosition = position + (*counter)++;
    }
    if ((entry.bstrHelp = help()))
        entry.dwMask |= OBCEM_HELP;
    return entry;
}

} // namespace

void obAppendCommandEntry(DWORD flags, CmdMenuItem** item, IobEntryList* list, DWORD* counter) {
    if (!item || !*item)
        return;
    // Returns before anything is loaded; *item stays set and the counter does not move.
    if ((flags & OBFILL_ROUTED) && ((*item)->flags & kCmdMenuItemOwnerOnly))
        return;
    const CmdMenuItem& descriptor = **item;
    CobProvider* provider = CobProvider::GetInstance();
    EntryTexts texts;
    OBCOMMANDENTRY entry = MakeEntry(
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

void obAppendIdEntry(IobEntryList* list, DWORD* counter, const OBCOMMANDKEY& key,
                     const OBCOMMANDKEY& parentKey, ULONG position, ULONG kind, LONG textId, LONG helpId,
                     LONG iconId) {
    CobProvider* provider = CobProvider::GetInstance();
    EntryTexts texts;
    OBCOMMANDENTRY entry = MakeEntry(
        key, parentKey, kind, position, counter, [&] { return IdText(provider, textId, texts.text); },
        [&](HICON* icon) { return IdIcon(provider, iconId, icon); },
        [&] { return IdText(provider, helpId, texts.help); });
    list->AppendEntry(&entry);
}
