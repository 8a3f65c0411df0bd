// Ombrio's entry list for a menu, context-menu, toolbar or status-text request: it keeps copies of the
// entries it receives and the level (parent key) at which they were added.
#pragma once

#include <obcommand.h>

#include <ostream>
#include <string>
#include <vector>

namespace ombrio::pages {

struct ListedEntry {
    OBCOMMANDENTRY entry; // its text and help are null in the copy
    std::wstring text;
    std::wstring help;
    OBCOMMANDKEY level; // the list's parent key when the entry arrived
};

// Lives as long as its owner; references are only counted.
class EntryList final : public IobEntryList {
public:
    EntryList() = default;
    EntryList(const EntryList&) = delete;
    EntryList& operator=(const EntryList&) = delete;

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override { return static_cast<ULONG>(++references_); }
    STDMETHODIMP_(ULONG) Release() override { return static_cast<ULONG>(--references_); }
    STDMETHODIMP AppendEntry(OBCOMMANDENTRY* entry) override;

    const std::vector<ListedEntry>& Entries() const { return entries_; }
    // The entry whose text, without its '&' marks, is `text`; null when there is none.
    const ListedEntry* Find(const std::wstring& text) const;
    // One line per entry, indented by `indent`.
    void Print(std::ostream& out, const std::string& indent) const;
    long References() const { return references_; }

private:
    // The level interfaces of menus and toolbars, one object each.
    template <class Interface> class Levels : public Interface {
    public:
        explicit Levels(EntryList& owner) : owner_(owner) {}
        STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
            return owner_.QueryInterface(riid, ppv);
        }
        STDMETHODIMP_(ULONG) AddRef() override { return owner_.AddRef(); }
        STDMETHODIMP_(ULONG) Release() override { return owner_.Release(); }
        STDMETHODIMP SetParentKey(OBCOMMANDKEY key, OBCOMMANDKEY* previous) override {
            if (previous)
                *previous = owner_.level_;
            owner_.level_ = key;
            return S_OK;
        }

    private:
        EntryList& owner_;
    };

    std::vector<ListedEntry> entries_;
    OBCOMMANDKEY level_{};
    long references_ = 1;
    Levels<IobEntryList2> menuLevels_{*this};
    Levels<IobToolbarList2> toolbarLevels_{*this};
};

} // namespace ombrio::pages
