/*
 * Receives the entries a view adds to its menus, toolbars and status texts, and keeps them for
 * printing and for finding one by its text. A module gets at the level interfaces through
 * QueryInterface; setting a parent key there changes the level that AppendEntry stores with the
 * entries that follow. Print and Find then read the stored copies, which do not depend on the
 * module's strings.
 */
#include "entry_list.h"

#include "text.h"

#include <algorithm>

namespace ombrio::pages {

namespace {

// The length comes from the BSTR itself, so embedded nulls are kept; a null BSTR becomes an empty
// text.
std::wstring Copy(BSTR text) {
    return text ? std::wstring(text, SysStringLen(text)) : std::wstring();
}

bool IsTopLevel(const OBCOMMANDKEY& key) {
    return key.guidCommand == GUID_NULL && key.ulWord == 0;
}

const char* KindName(DWORD kind) {
    switch (kind) {
    case OBCEK_SEPARATOR:
        return "separator";
    case OBCEK_SUBMENU:
        return "submenu";
    default:
        return "command";
    }
}

// Removes every '&', also a doubled one: "Save &As" becomes "Save As".
std::wstring WithoutMnemonics(std::wstring text) {
    text.erase(std::remove(text.begin(), text.end(), L'&'), text.end());
    return text;
}

} // namespace

STDMETHODIMP EntryList::QueryInterface(REFIID riid, void** ppv) {
    if (!ppv)
        return E_POINTER;
    *ppv = nullptr;
    // IUnknown is answered with the same pointer whichever interface is asked, as COM identity
    // requires; the level objects forward their calls here and share one reference count.
    if (riid == IID_IUnknown)
        *ppv = static_cast<IobEntryList*>(this);
    else if (riid == __uuidof(IobEntryList2))
        *ppv = static_cast<IobEntryList2*>(&menuLevels_);
    else if (riid == __uuidof(IobToolbarList2))
        *ppv = static_cast<IobToolbarList2*>(&toolbarLevels_);
    if (!*ppv)
        return E_NOINTERFACE;
    AddRef();
    return S_OK;
}

// The module frees the entry's strings once the call returns.
STDMETHODIMP EntryList::AppendEntry(OBCOMMANDENTRY* entry) {
    if (!entry)
        return E_POINTER;
    ListedEntry listed{*entry, Copy(entry->bstrText), Copy(entry->bstrHelp), level_};
    // The copied pointers would dangle after the call, so they are cleared; the texts live on in
    // the strings beside them.
    listed.entry.bstrText = nullptr;
    listed.entry.bstrHelp = nullptr;
    entries_.push_back(listed);
    return S_OK;
}

// Marks are dropped on both sides, but letter case counts. The first match wins, and the pointer
// holds only until another entry is appended.
const ListedEntry* EntryList::Find(const std::wstring& text) const {
    for (const ListedEntry& listed : entries_)
        if (WithoutMnemonics(listed.text) == WithoutMnemonics(text))
            return &listed;
    return nullptr;
}

void EntryList::Print(std::ostream& out, const std::string& indent) const {
    for (const ListedEntry& listed : entries_) {
        const OBCOMMANDENTRY& entry = listed.entry;
        out << indent << KindName(entry.dwKind) << " \"" << Narrow(listed.text) << "\" "
            << GuidText(entry.key.guidCommand) << "," << entry.key.ulWord << " state " << entry.dwState
            << " position " << entry.dwPosition;
        if (entry.hIcon)
            out << " icon";
        // A parent named by the entry itself takes precedence over the level at which it arrived.
        if (!IsTopLevel(entry.keyParent))
            out << " in " << GuidText(entry.keyParent.guidCommand);
        else if (!IsTopLevel(listed.level))
            out << " at level " << GuidText(listed.level.guidCommand);
        if (!listed.help.empty())
            out << " help \"" << Narrow(listed.help) << "\"";
        out << "\n";
    }
}

} // namespace ombrio::pages
