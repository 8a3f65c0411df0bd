/*
 * Checks how entry lists are printed, in which order the command states are asked and what a
 * refilled list holds. Fixtures are small rows of numbers and texts, which Key and AppendEntry
 * turn into command entries. The printout tests send them through EntryStates and EntryPrinter,
 * with a stub item giving the states, and compare the whole text. The parameterized cases each use
 * a fresh printer, while the reuse test prints two lists with one.
 */
#include "menu_entries.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// An item that only answers the state of its commands: a command whose word is odd is disabled. It
// notes the words it is asked about, in order.
class StateItem : public IobItemUI {
public:
    std::vector<ULONG> asked;

    // Refuses IobCommand2, so EntryStates holds no command interface and an entry's state comes
    // from QueryItemStatus alone. No reference is counted, as the item lives on the test's stack.
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
        *ppv = riid == IID_IUnknown || riid == IID_IobItemUI ? this : nullptr;
        return *ppv ? S_OK : E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    STDMETHODIMP QueryItemStatus(OBCOMMANDSTATUS* status) override {
        asked.push_back(status->key.ulWord);
        // An even word leaves the flags as EntryStates set them, enabled: word 2 stays enabled,
        // word 3 comes back disabled.
        if (status->key.ulWord % 2)
            status->dwFlags = OBCS_DISABLED;
        return S_OK;
    }
    // The printout calls none of the members from here on; they refuse, and are there so that the
    // class can be instantiated.
    STDMETHODIMP GetName(BSTR*) override { return E_NOTIMPL; }
    STDMETHODIMP Rename(LPCWSTR) override { return E_NOTIMPL; }
    STDMETHODIMP GetImage(ULONG, HICON*) override { return E_NOTIMPL; }
    STDMETHODIMP GetID(GUID*) override { return E_NOTIMPL; }
    STDMETHODIMP CollectChildRecords(DWORD, BVIM**, ULONG*) override { return E_NOTIMPL; }
    STDMETHODIMP QueryKeyedValue(OBCOMMANDKEY, DWORD, DWORD*) override { return E_NOTIMPL; }
    STDMETHODIMP GetData(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
    STDMETHODIMP EnumFormatEtc(DWORD, IEnumFORMATETC**) override { return E_NOTIMPL; }
    STDMETHODIMP QueryGetData(FORMATETC*) override { return E_NOTIMPL; }
    STDMETHODIMP ExecCommand(OBCOMMANDKEY) override { return E_NOTIMPL; }
    STDMETHODIMP FillPopupMenu(DWORD, IobEntryList*) override { return E_NOTIMPL; }
    STDMETHODIMP FillMenu(DWORD, IobEntryList*) override { return E_NOTIMPL; }
    STDMETHODIMP FillStatusbar(DWORD, IobEntryList*) override { return E_NOTIMPL; }
    STDMETHODIMP FillToolbar(DWORD, IobEntryList*) override { return E_NOTIMPL; }
    STDMETHODIMP GetState(DWORD*) override { return E_NOTIMPL; }
    STDMETHODIMP SetState(DWORD) override { return E_NOTIMPL; }
    STDMETHODIMP OnNotify(ULONG, DWORD) override { return E_NOTIMPL; }
    STDMETHODIMP OnKey(UINT, WPARAM, LPARAM) override { return E_NOTIMPL; }
    STDMETHODIMP GetHelpInfo(ULONG, BSTR*, DWORD*) override { return E_NOTIMPL; }
    STDMETHODIMP ReservedA(DWORD_PTR) override { return E_NOTIMPL; }
    STDMETHODIMP Delete(BOOL) override { return E_NOTIMPL; }
    STDMETHODIMP GetBoundObject(IobsObject**) override { return E_NOTIMPL; }
    STDMETHODIMP ReservedB(DWORD*, DWORD*) override { return E_NOTIMPL; }
    STDMETHODIMP GetDriverIdentity(DWORD*, DWORD*) override { return E_NOTIMPL; }
    STDMETHODIMP ReservedC(DWORD_PTR, DWORD_PTR, DWORD_PTR) override { return E_NOTIMPL; }
    STDMETHODIMP GetViews(ULONG, IUnknown***, ULONG*) override { return E_NOTIMPL; }
    STDMETHODIMP GetMoniker(BVIM*) override { return E_NOTIMPL; }
    STDMETHODIMP EnumLinked(IEnumBVIM**) override { return E_NOTIMPL; }
    STDMETHODIMP EnumChildren(IEnumBVIM**) override { return E_NOTIMPL; }
};

// An entry as a fixture writes it: its kind, its key's word, its parent's word (0: the top level, an
// all-zero key) and its text (null: none).
struct Entry {
    DWORD kind;
    ULONG word;
    ULONG parent;
    const wchar_t* text;
};

// Keys of different non-zero words share their GUID, so telling them apart takes the comparison of
// ulWord as well.
OBCOMMANDKEY Key(ULONG word) {
    OBCOMMANDKEY key{};
    if (word) {
        key.guidCommand.Data1 = 0x5EED;
        key.ulWord = word;
    }
    return key;
}

struct Case {
    const char* name;
    std::vector<Entry> entries;
    std::string printed;
    std::vector<ULONG> asked; // the commands whose states are asked, in order
};

class EntryPrintout : public ::testing::TestWithParam<Case> {};

TEST_P(EntryPrintout, ListsEachEntryOnceAtItsSubmenusLevelAskingEachCommandsStateInOrder) {
    const Case& c = GetParam();
    ombrio::MenuEntries entries;
    for (const Entry& entry : c.entries) {
        BSTR text = entry.text ? SysAllocString(entry.text) : nullptr;
        OBCOMMANDENTRY appended{};
        appended.dwKind = entry.kind;
        appended.key = Key(entry.word);
        appended.keyParent = Key(entry.parent);
        appended.bstrText = text;
        ASSERT_EQ(entries.AppendEntry(&appended), S_OK);
        // The text is freed before anything is printed, so the printout is right only if
        // AppendEntry made its own copy.
        SysFreeString(text);
    }
    // The item is declared before the states, which keep a plain pointer to it and are destroyed
    // first.
    StateItem item;
    ombrio::EntryStates states(&item);
    std::ostringstream out;
    ombrio::EntryPrinter().Print(out, states, entries, "  ", "menu: ");
    EXPECT_EQ(out.str(), c.printed) << c.name;
    // A submenu or a separator must not be asked about, and a command printed twice is asked about
    // twice.
    EXPECT_EQ(item.asked, c.asked) << c.name;
}

constexpr DWORD kCommand = OBCEK_COMMAND, kSeparator = OBCEK_SEPARATOR, kSubmenu = OBCEK_SUBMENU;

// In the nested case Early stands before its submenu in the list but has parent 10, so it is
// printed inside Tools, ahead of Check; the states are asked in print order: 6, 2, 5, 8. Parent 40
// matches no submenu, which leaves Stray at the top level. The two submenus with key 10 both list
// Shared, so word 3 is asked twice. A character beyond ASCII becomes one question mark, three of
// them in the second case.
INSTANTIATE_TEST_SUITE_P(
    Lists, EntryPrintout,
    ::testing::Values(
        Case{"Flat",
             {{kCommand, 2, 0, L"&Open"}, {kSeparator, 0, 0, nullptr}, {kCommand, 3, 0, L"Close"}},
             "  menu: \"&Open\" enabled\n  menu: ----\n  menu: \"Close\" disabled\n",
             {2, 3}},
        Case{"NoTextAndTextBeyondAscii",
             {{kCommand, 2, 0, nullptr}, {kCommand, 4, 0, L"Gr\u00FC\u00DFe \u65E5"}},
             "  menu: \"\" enabled\n  menu: \"Gr??e ?\" enabled\n",
             {2, 4}},
        Case{"NestedSubmenusWithEntriesBeforeAndAfterThem",
             {{kCommand, 6, 10, L"Early"},
              {kSubmenu, 10, 0, L"Tools"},
              {kCommand, 2, 10, L"Check"},
              {kSubmenu, 12, 10, L"More"},
              {kCommand, 5, 12, L"Deep"},
              {kCommand, 8, 0, L"Last"}},
             "  menu: \"Tools\" >\n"
             "  menu:   \"Early\" enabled\n"
             "  menu:   \"Check\" enabled\n"
             "  menu:   \"More\" >\n"
             "  menu:     \"Deep\" disabled\n"
             "  menu:   < \"More\"\n"
             "  menu: < \"Tools\"\n"
             "  menu: \"Last\" enabled\n",
             {6, 2, 5, 8}},
        Case{"ParentThatIsNoSubmenuOfTheList",
             {{kCommand, 2, 40, L"Stray"}, {kSubmenu, 10, 0, L"Empty"}},
             "  menu: \"Stray\" enabled\n  menu: \"Empty\" >\n  menu: < \"Empty\"\n",
             {2}},
        Case{"TwoSubmenusOfOneKey",
             {{kSubmenu, 10, 0, L"A"}, {kSubmenu, 10, 0, L"B"}, {kCommand, 3, 10, L"Shared"}},
             "  menu: \"A\" >\n  menu:   \"Shared\" disabled\n  menu: < \"A\"\n"
             "  menu: \"B\" >\n  menu:   \"Shared\" disabled\n  menu: < \"B\"\n",
             {3, 3}}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// A submenu that names itself its parent is at the top level (no other submenu holds it) and in its
// own list, level after level, until the deepest level is printed without its entries.
TEST(EntryPrintoutDepth, ASubmenuThatHoldsItselfIsPrintedDownToTheDeepestLevel) {
    ombrio::MenuEntries entries;
    BSTR text = SysAllocString(L"Loop");
    OBCOMMANDENTRY appended{};
    appended.dwKind = OBCEK_SUBMENU;
    appended.key = Key(10);
    // The entry is its own parent: its group becomes index 0, itself, while nested_ stays 0. It is
    // thus printed at the top level and found again in the list of the level below, and so on.
    appended.keyParent = Key(10);
    appended.bstrText = text;
    entries.AppendEntry(&appended);
    SysFreeString(text);
    StateItem item;
    ombrio::EntryStates states(&item);
    std::ostringstream out;
    ombrio::EntryPrinter().Print(out, states, entries, "", "m: ");
    std::string expected;
    // Levels 0 to 16 print the opening line, 17 in all. Level 16 does not descend and so prints no
    // closing line, which is why the closings run back from 15 to 0.
    for (int level = 0; level <= 16; ++level)
        expected += "m: " + std::string(level * 2, ' ') + "\"Loop\" >\n";
    for (int level = 15; level >= 0; --level)
        expected += "m: " + std::string(level * 2, ' ') + "< \"Loop\"\n";
    EXPECT_EQ(out.str(), expected);
}

// A printer keeps its working storage between lists, and each list is printed as if it were its first.
TEST(EntryPrintoutReuse, AListPrintedAfterOneWithSubmenusIsPrintedWhole) {
    // The text stays null, which is printed as an empty text, so the lists differ only in kinds,
    // keys and parents.
    auto fill = [](ombrio::MenuEntries& entries, std::initializer_list<Entry> list) {
        for (const Entry& entry : list) {
            OBCOMMANDENTRY appended{};
            appended.dwKind = entry.kind;
            appended.key = Key(entry.word);
            appended.keyParent = Key(entry.parent);
            entries.AppendEntry(&appended);
        }
    };
    ombrio::MenuEntries nested, flat;
    fill(nested, {{kSubmenu, 10, 0, nullptr}, {kCommand, 2, 10, nullptr}, {kCommand, 4, 10, nullptr}});
    // Key 10 belongs to a submenu in the first list only. If the printer still held that list's
    // submenus or groups, entries 6 and 8 could be taken for nested and vanish from the top level.
    fill(flat, {{kCommand, 6, 10, nullptr}, {kCommand, 8, 10, nullptr}, {kCommand, 12, 0, nullptr}});
    StateItem item;
    ombrio::EntryStates states(&item);
    ombrio::EntryPrinter printer;
    std::ostringstream first, second;
    printer.Print(first, states, nested, "", "");
    printer.Print(second, states, flat, "", "");
    EXPECT_EQ(first.str(), "\"\" >\n  \"\" enabled\n  \"\" enabled\n< \"\"\n");
    EXPECT_EQ(second.str(), "\"\" enabled\n\"\" enabled\n\"\" enabled\n");
}

// The list keeps its storage between fills, but a fill shows only its own entries.
TEST(MenuEntriesFill, AListEmptiedAndFilledAgainHoldsOnlyTheNewEntries) {
    ombrio::MenuEntries entries;
    for (const wchar_t* text : {L"A long first text, longer than any buffer kept inline", L"Second"}) {
        BSTR copy = SysAllocString(text);
        OBCOMMANDENTRY appended{};
        appended.bstrText = copy;
        entries.AppendEntry(&appended);
        SysFreeString(copy);
    }
    // Entries and texts are emptied together, so the new text starts again at place 0 of the kept
    // buffer.
    entries.Clear();
    BSTR copy = SysAllocString(L"Now");
    OBCOMMANDENTRY appended{};
    appended.key = Key(4);
    appended.bstrText = copy;
    entries.AppendEntry(&appended);
    SysFreeString(copy);
    // Asserted and not just expected, because the lines below index the first entry.
    ASSERT_EQ(entries.Entries().size(), 1u);
    EXPECT_EQ(entries.Text(entries.Entries()[0]), "Now");
    EXPECT_EQ(entries.Entries()[0].key.ulWord, 4u);
}

} // namespace
