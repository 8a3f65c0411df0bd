/*
 * Checks the command entries that obAppendCommandEntry makes of descriptors: their fields and mask
 * bits, their place by the running counter, and the cases in which nothing is appended. A provider
 * with two texts and one icon stands behind the resource ids, and a recording list keeps the
 * entries for comparison. The fixture owns provider, list and counter, and after each test it
 * compares the count of live strings with the one taken at the start. The last test needs no
 * provider and covers the descriptor alone.
 */
#include "framework/command_menu_item.h"
#include "utility/guid_text.h"

#include "framework/provider.h"
#include "framework/testing/ansi_text.h"
#include "framework/testing/fake_commands.h"

#include <standin/com.h>

#include <gtest/gtest.h>

#include <cstring>

namespace {

using testing_support::RecordedEntry;
using testing_support::RecordingEntryList;

constexpr OBCOMMANDKEY kSave{GuidFromText("{2B9D0C11-7A65-4F1E-9C3B-0D8E6A5F4B21}"), 0};
constexpr OBCOMMANDKEY kSubMenu{GuidFromText("{A1B2C3D4-0000-4000-8000-00000000000A}"), 0};
constexpr LONG kSaveText = 301;
constexpr LONG kSaveHelp = 302;
constexpr LONG kMissingText = 399;
constexpr LONG kSaveIcon = 116;
constexpr LONG kMissingIcon = 117;
// Made-up handle values; they are only compared, so no image has to exist behind them.
const HICON kProviderIcon = reinterpret_cast<HICON>(0x5116);
const HICON kOwnIcon = reinterpret_cast<HICON>(0x7000);

// A provider whose module resources are the save command's text, help and icon.
class ResourceProvider : public CobProvider {
public:
    // An unknown id such as kMissingText gives an empty text and length 0, which reaches the entry
    // as an empty string and not as null.
    int LoadString(UINT id, LPSTR buffer, int size) override {
        const char* text = id == UINT(kSaveText)   ? "&Save"
                           : id == UINT(kSaveHelp) ? "Saves the settings"
                                                   : "";
        std::strncpy(buffer, text, size_t(size));
        return int(std::strlen(text));
    }
    HICON LoadImage(WORD id) override { return id == kSaveIcon ? kProviderIcon : nullptr; }
};

class AppendCommandEntry : public ::testing::Test {
protected:
    void SetUp() override {
        CComObject<ResourceProvider>::CreateInstance(&provider);
        // CreateInstance hands out an object with no references, so this one is the fixture's and
        // keeps the provider alive until TearDown.
        provider->AddRef();
        liveStrings = standin::LiveBStrings();
    }
    // The provider keeps the texts of its resources; every other string is freed after the append.
    void TearDown() override {
        // Released before the count, since the provider holds the strings of its resources until
        // it goes.
        provider->Release();
        EXPECT_EQ(standin::LiveBStrings(), liveStrings) << "a string outlives the append and the provider";
    }
    // Appends a copy of the descriptor; answers the entry.
    RecordedEntry Append(const CmdMenuItem& descriptor, DWORD flags = 0) {
        // The append sets its pointer to null, so it gets a pointer to a local copy and the case's
        // descriptor stays available for comparison. Not for descriptors that are left out, as
        // both checks below would fail.
        CmdMenuItem copy = descriptor;
        CmdMenuItem* pointer = &copy;
        size_t before = list.entries.size();
        obAppendCommandEntry(flags, &pointer, &list, &counter);
        EXPECT_EQ(pointer, nullptr);
        EXPECT_EQ(list.entries.size(), before + 1);
        return list.entries.empty() ? RecordedEntry{} : list.entries.back();
    }

    CComObject<ResourceProvider>* provider = nullptr;
    RecordingEntryList list;
    DWORD counter = 0;
    long liveStrings = 0;
};

// The help id comes before the parent here but after the position in Set, so the arguments are
// reordered; the item flags are 0.
CmdMenuItem Descriptor(const OBCOMMANDKEY& key, LONG text, ULONG kind, LONG icon, LONG help,
                       const OBCOMMANDKEY& parent = {}, ULONG position = 0, ULONG extra1 = 0,
                       ULONG extra2 = 0) {
    CmdMenuItem item;
    item.Set(key, text, kind, icon, parent, position, help, extra1, extra2, 0);
    return item;
}

TEST_F(AppendCommandEntry, FillsTheEntryFieldsAndTheirMaskBits) {
    struct Case {
        const char* name;
        CmdMenuItem descriptor;
        DWORD mask;
        DWORD state;
        DWORD kind;
        const wchar_t* text; // null: no text
        const wchar_t* help;
        HICON icon;
    };
    // Keeps the resource ids as well, so the provider's text, help and icon would show up if they
    // were taken first.
    CmdMenuItem ownStrings = Descriptor(kSave, kSaveText, OBCEK_COMMAND, kSaveIcon, kSaveHelp);
    ownStrings.text = testing_support::AnsiText(L"\u00DCber");
    ownStrings.helpText = "Own help";
    ownStrings.icon = kOwnIcon;
    // The masks build on each other. 0x04C is state, kind and position, which MakeEntry sets for
    // each entry; a key adds 0x01 (0x04D) and a text 0x02 (0x04F). Icon and help together add
    // 0x90, which gives 0x0DF. State 2 comes with the key, so the separator has 0.
    const Case cases[] = {
        {"a separator", Descriptor({}, -1, OBCEK_SEPARATOR, -1, -1), 0x04C, 0, OBCEK_SEPARATOR, nullptr,
         nullptr, nullptr},
        {"a command from resource ids", Descriptor(kSave, kSaveText, OBCEK_COMMAND, kSaveIcon, kSaveHelp),
         0x0DF, 2, OBCEK_COMMAND, L"&Save", L"Saves the settings", kProviderIcon},
        {"the descriptor's own strings and icon win", ownStrings, 0x0DF, 2, OBCEK_COMMAND, L"\u00DCber",
         L"Own help", kOwnIcon},
        {"resources that do not load still set their bits",
         Descriptor(kSave, kMissingText, OBCEK_COMMAND, kMissingIcon, kMissingText), 0x0DF, 2, OBCEK_COMMAND,
         L"", L"", nullptr},
        {"a sub-menu without icon and help", Descriptor(kSubMenu, kSaveText, OBCEK_SUBMENU, -1, -1), 0x04F, 2,
         OBCEK_SUBMENU, L"&Save", nullptr, nullptr},
        {"a zero key with a word is a key", Descriptor({GUID_NULL, 3}, -1, OBCEK_COMMAND, -1, -1), 0x04D, 2,
         OBCEK_COMMAND, nullptr, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        RecordedEntry recorded = Append(c.descriptor);
        const OBCOMMANDENTRY& entry = recorded.entry;
        EXPECT_EQ(entry.dwMask, c.mask) << c.name;
        EXPECT_EQ(std::memcmp(&entry.key, &c.descriptor.key, sizeof entry.key), 0) << c.name;
        EXPECT_EQ(entry.dwState, c.state) << c.name;
        EXPECT_EQ(entry.dwKind, c.kind) << c.name;
        EXPECT_EQ(entry.hIcon, c.icon) << c.name;
        // Presence and value are checked apart, because value_or makes a null text and an empty
        // one look the same.
        EXPECT_EQ(recorded.text.has_value(), c.text != nullptr) << c.name;
        EXPECT_EQ(recorded.text.value_or(L""), c.text ? c.text : L"") << c.name;
        EXPECT_EQ(recorded.help.has_value(), c.help != nullptr) << c.name;
        EXPECT_EQ(recorded.help.value_or(L""), c.help ? c.help : L"") << c.name;
        EXPECT_EQ(entry.dwExtra1, 0u) << c.name;
    }
}

TEST_F(AppendCommandEntry, TopLevelEntriesAddTheRunningCounterAndSubMenuEntriesKeepTheirPosition) {
    struct Case {
        ULONG position;
        bool inSubMenu;
        DWORD expected;
        DWORD counterAfter;
    };
    // From a counter of 1: 0 + 1 = 1, then 2 + 2 = 4, then two sub-menu entries that keep 7 and 0
    // and leave the counter at 3, then 5 + 3 = 8 with the counter ending at 4.
    const Case cases[] = {
        {0, false, 1, 2}, {2, false, 4, 3}, {7, true, 7, 3}, {0, true, 0, 3}, {5, false, 8, 4},
    };
    counter = 1;
    for (const Case& c : cases) {
        CmdMenuItem item =
            Descriptor(kSave, -1, OBCEK_COMMAND, -1, -1, c.inSubMenu ? kSubMenu : OBCOMMANDKEY{}, c.position);
        RecordedEntry recorded = Append(item);
        EXPECT_EQ(recorded.entry.dwPosition, c.expected) << c.position;
        EXPECT_EQ(counter, c.counterAfter) << c.position;
        EXPECT_EQ((recorded.entry.dwMask & OBCEM_PARENT) != 0, c.inSubMenu) << c.position;
        // Compared for top-level entries too: the zero parent key is copied, just without its mask
        // bit.
        EXPECT_EQ(std::memcmp(&recorded.entry.keyParent, &item.parentKey, sizeof item.parentKey), 0);
    }
}

TEST_F(AppendCommandEntry, TheExtraValuesArePassedOnOnlyWhenTheFirstIsNotZero) {
    RecordedEntry with = Append(Descriptor(kSave, -1, OBCEK_COMMAND, -1, -1, {}, 0, 4, 9));
    EXPECT_EQ(with.entry.dwMask & OBCEM_EXTRA, DWORD(OBCEM_EXTRA));
    EXPECT_EQ(with.entry.dwExtra1, 4u);
    EXPECT_EQ(with.entry.dwExtra2, 9u);
    // The second value 9 is dropped, since the first alone decides for both.
    RecordedEntry without = Append(Descriptor(kSave, -1, OBCEK_COMMAND, -1, -1, {}, 0, 0, 9));
    EXPECT_EQ(without.entry.dwMask & OBCEM_EXTRA, 0u);
    EXPECT_EQ(without.entry.dwExtra2, 0u);
}

TEST_F(AppendCommandEntry, OwnerOnlyEntriesAreLeftOutOfRequestsOnBehalfOfAnotherObject) {
    struct Case {
        DWORD flags;
        ULONG itemFlags;
        bool appended;
    };
    // Both bits are needed to leave an entry out. The second case adds an unrelated bit to each
    // side, which a comparison for equality would get wrong where a bit test does not.
    const Case cases[] = {
        {OBFILL_ROUTED, kCmdMenuItemOwnerOnly, false},
        {OBFILL_ROUTED | 0x8, kCmdMenuItemOwnerOnly | 0x1, false},
        {OBFILL_ROUTED, 0, true},
        {0, kCmdMenuItemOwnerOnly, true},
        {0x8, kCmdMenuItemOwnerOnly, true},
    };
    for (const Case& c : cases) {
        // Not through Append, which expects the descriptor to be appended and its pointer nulled.
        CmdMenuItem item;
        item.Set(kSave, -1, OBCEK_COMMAND, -1, {}, 0, -1, 0, 0, c.itemFlags);
        CmdMenuItem* pointer = &item;
        list.entries.clear();
        counter = 0;
        obAppendCommandEntry(c.flags, &pointer, &list, &counter);
        EXPECT_EQ(list.entries.size(), c.appended ? 1u : 0u) << c.flags << " " << c.itemFlags;
        EXPECT_EQ(pointer, c.appended ? nullptr : &item) << "a left-out descriptor stays with its builder";
        EXPECT_EQ(counter, c.appended ? 1u : 0u);
    }
}

TEST_F(AppendCommandEntry, ANullDescriptorAddsNothingSoTheLastOneCanBeFlushedTwice) {
    CmdMenuItem item = Descriptor(kSave, kSaveText, OBCEK_COMMAND, -1, -1);
    CmdMenuItem* pointer = &item;
    obAppendCommandEntry(0, &pointer, &list, &counter);
    // The first call nulled the pointer, so this one finds no descriptor; the next passes no
    // pointer at all.
    obAppendCommandEntry(0, &pointer, &list, &counter);
    obAppendCommandEntry(0, nullptr, &list, &counter);
    EXPECT_EQ(list.entries.size(), 1u);
    EXPECT_EQ(counter, 1u);
}

TEST(CmdMenuItem, SetEmptiesTheStringsAndIconAndCopiesKeepBoth) {
    CmdMenuItem item;
    EXPECT_TRUE(item.text.empty());
    EXPECT_TRUE(item.helpText.empty());
    item.text = "text";
    item.helpText = "help";
    item.icon = kOwnIcon;
    CmdMenuItem copy;
    copy = item;
    EXPECT_EQ(copy.text, "text");
    EXPECT_EQ(copy.helpText, "help");
    EXPECT_EQ(copy.icon, kOwnIcon);

    // The numbers all differ, so two fields swapped in Set would show.
    item.Set(kSave, 1, OBCEK_SUBMENU, 2, kSubMenu, 3, 4, 5, 6, 7);
    EXPECT_TRUE(item.text.empty());
    EXPECT_TRUE(item.helpText.empty());
    EXPECT_EQ(item.icon, nullptr);
    EXPECT_EQ(item.textId, 1);
    EXPECT_EQ(item.kind, ULONG(OBCEK_SUBMENU));
    EXPECT_EQ(item.iconId, 2);
    EXPECT_EQ(item.position, 3u);
    EXPECT_EQ(item.helpId, 4);
    EXPECT_EQ(item.extra1, 5u);
    EXPECT_EQ(item.extra2, 6u);
    EXPECT_EQ(item.flags, 7u);
    EXPECT_EQ(item.parentKey.guidCommand, kSubMenu.guidCommand);
}

} // namespace
