/*
 * Drives the root item through the COM interfaces that Ombrio would use and checks the menu
 * entries, command results and help calls that come back. The base fixture sets up a provider with
 * a one-row item-type table and lets it create the item, so the tests reach the item the way the
 * module does. Recording objects stand in for the host, its site and its entry list. The derived
 * fixture adds a registry and a temporary folder tree, from which the help commands work out their
 * paths. Prompts are scripted in the responder before a command runs and read back afterwards.
 */
#include "core/root_item.h"
#include "utility/guid_text.h"

#include "core/item_types.h"
#include "core/motion_provider.h"
#include "framework/module_handles.h"
#include "framework/testing/fake_commands.h"
#include "framework/testing/fake_host.h"

#include <htmlhelp.h>
#include <standin/advapi32.h>
#include <standin/kernel32.h>
#include <standin/mfc.h>
#include <standin/responder_testing.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <unistd.h>

namespace {

using standin::PromptKind;
using standin::ScriptedResponder;
using testing_support::RecordedEntry;
using testing_support::RecordingEntryList;

// Registry key under HKEY_LOCAL_MACHINE whose "Path" value names the driver's install folder; the
// reference help is looked up in the Documentation folder below it.
constexpr char kDriverKey[] = "SOFTWARE\\Brevantis\\Axivane\\CurrentVersion";
constexpr char kHelpControlKey[] = "CLSID\\{ADB880A6-D8FF-11CF-9377-00AA003B7A11}\\InprocServer32";

// The root item's line of the module's item-type table.
const GUID kRootNode[] = {ItemType::Root};
// The row ties the node type to the item class and to its owner. The owner is what makes creation
// succeed for kAxivaneProviderId and decline any other object.
const ItemTypeRows kRootItemTable[] = {
    {.types = kRootNode,
     .makeRow = obItemUIRow<CAxivaneUIProviderItem>,
     .primary = 1,
     .owner = kAxivaneProviderId},
};

// The provider of a test, initialised with recording host objects; its registry creates the root item.
class RootItemTest : public ::testing::Test {
protected:
    // The item-type table goes in before CreateRootItem, because the provider picks the class to
    // create from it. The ASSERT ends only SetUp and the test body; TearDown still runs, which is
    // why it tests the item for null.
    void SetUp() override {
        standin::ClearRegistry();
        obModuleHandles().resourceInstance = GetModuleHandleA(nullptr);
        CComObject<CAxivaneUIProvider>::CreateInstance(&provider);
        provider->AddRef();
        provider->SetItemTypeTable(kRootItemTable);
        provider->Initialize(static_cast<IUnknown*>(&site), 0, static_cast<IUnknown*>(&host), 0);
        item = CreateRootItem(kAxivaneProviderId);
        ASSERT_NE(item, nullptr);
    }
    // References go back from the inside out: the cached interfaces, then the item, then the
    // provider. Left to their destructors, the two smart pointers would let go of the item only
    // after the provider had been terminated and released.
    void TearDown() override {
        menu.Release();
        command.Release();
        if (item)
            item->Release();
        provider->Terminate();
        provider->Release();
    }

    // Returns the new item with a reference that the caller owns, or null when the provider
    // declines. The HRESULT is kept in lastCreation, since S_FALSE and a failure would both look
    // like null to the caller.
    IUnknown* CreateRootItem(const GUID& object) {
        CBVIM record;
        record.guidType = ItemType::Root;
        record.guidObject = object;
        IUnknown* created = nullptr;
        lastCreation = provider->CreateItemUI(&record, nullptr, &created);
        return created;
    }
    // Queried once and then cached for the test. The null test also matters because CComPtr
    // asserts in operator& when it already holds a pointer.
    IobCommand2* Commands() {
        if (!command)
            item->QueryInterface(__uuidof(IobCommand2), reinterpret_cast<void**>(&command));
        return command;
    }
    IobMenu* Menu() {
        if (!menu)
            item->QueryInterface(__uuidof(IobMenu), reinterpret_cast<void**>(&menu));
        return menu;
    }
    // A command key is the pair of GUID and word; the root item's own commands all use word 0.
    HRESULT Exec(const GUID& id, ULONG word = 0) { return Commands()->ExecCommand({id, word}); }

    testing_support::RecordingSite site;
    testing_support::RecordingHost host;
    CComObject<CAxivaneUIProvider>* provider = nullptr;
    IUnknown* item = nullptr;
    CComPtr<IobCommand2> command;
    CComPtr<IobMenu> menu;
    HRESULT lastCreation = E_UNEXPECTED;
};

// The first check concerns the item that SetUp made. The second asks for the same node type with a
// foreign object GUID and gets S_FALSE, a refusal and not an error.
TEST_F(RootItemTest, TheRegistryCreatesItOnlyForTheProvidersOwnObject) {
    EXPECT_EQ(lastCreation, S_OK);
    EXPECT_EQ(CreateRootItem(GuidFromText("{12345678-0000-4000-8000-000000000001}")), nullptr);
    EXPECT_EQ(lastCreation, S_FALSE);
}

// An entry as Ombrio receives it, without the keys of the sub-menus, which are new at every build.
struct ExpectedEntry {
    // One of the OBCEK_ kinds. A separator is expected to have state 0, the other kinds state 2.
    DWORD kind;
    std::optional<GUID> command; // nothing for a sub-menu's new key; the null GUID for a separator
    int parent;                  // -1 and -2: Ombrio's two menus; else the index of the sub-menu entry
    // Counted within the parent for entries of a sub-menu; for the two sub-menus themselves it is
    // the caller's running counter.
    DWORD position;
    const wchar_t* text;
    const wchar_t* help;
    bool icon;
};

// The order is part of the expectation, and parents are given as indexes into this same table: the
// 3 in the last four rows means the second sub-menu. A row added before that one shifts the index,
// so those parents must change with it.
const ExpectedEntry kExpectedMenu[] = {
    {OBCEK_SUBMENU, std::nullopt, -1, 0, L"&Axivane", nullptr, false},
    {OBCEK_COMMAND, kCmdAxivaneHelp, 0, 0, L"Axivane &Configuration Help", nullptr, false},
    {OBCEK_COMMAND, kCmdAxivaneReferenceHelp, 0, 1, L"Axivane &Software Reference", nullptr, false},
    {OBCEK_SUBMENU, std::nullopt, -2, 1, L"&Axivane", nullptr, false},
    {OBCEK_COMMAND, kCmdMotionDeveloperPage, 3, 0, L"Motion &Zentrio",
     L"Opens the Motion Control Zentrio Page", true},
    {OBCEK_SEPARATOR, GUID_NULL, 3, 1, nullptr, nullptr, false},
    {OBCEK_COMMAND, kCmdMotionProductPage, 3, 2, L"Motion on the &Web", L"Opens the Motion Control Web Page",
     true},
    {OBCEK_COMMAND, kCmdMotionSupportPage, 3, 3, L"Motion &troubleshooting wizard on the web",
     L"Opens the Motion Control Troubleshooting Web Page", true},
};

// Makes a missing text comparable and readable in a failure message, and keeps it distinct from a
// text that is present but empty.
std::wstring TextOf(const std::optional<std::wstring>& text) {
    return text ? *text : L"<none>";
}

TEST_F(RootItemTest, TheMainMenuGetsTwoSubMenusWithTheirEntriesInOrder) {
    RecordingEntryList list;
    ASSERT_EQ(Menu()->FillMenu(0, &list), S_OK);
    // Must be an ASSERT: the loop below indexes the recorded list by the table's size and would
    // run past its end if entries were missing.
    ASSERT_EQ(list.entries.size(), std::size(kExpectedMenu));
    for (size_t i = 0; i < std::size(kExpectedMenu); ++i) {
        const ExpectedEntry& expected = kExpectedMenu[i];
        const OBCOMMANDENTRY& entry = list.entries[i].entry;
        SCOPED_TRACE("entry " + std::to_string(i + 1));
        EXPECT_EQ(entry.dwKind, expected.kind);
        EXPECT_EQ(entry.key.ulWord, 0u);
        // A separator also takes this branch, because its optional holds GUID_NULL, which is a
        // value to compare and not an absent one.
        if (expected.command) {
            EXPECT_EQ(entry.key.guidCommand, *expected.command);
        } else {
            EXPECT_NE(entry.key.guidCommand, GUID_NULL) << "a sub-menu has a key of its own";
        }
        EXPECT_EQ(entry.dwState, expected.kind == OBCEK_SEPARATOR ? 0u : 2u);
        // The key of a sub-menu is known only after the build, so it is taken from the recorded
        // list. For row 4 the parent is 3, hence the key of list.entries[3].
        const GUID parent = expected.parent == -1   ? kOmbrioHelpMenu
                            : expected.parent == -2 ? kOmbrioWebMenu
                                                    : list.entries[expected.parent].entry.key.guidCommand;
        EXPECT_EQ(entry.keyParent.guidCommand, parent);
        EXPECT_EQ(entry.keyParent.ulWord, 0u);
        EXPECT_EQ(entry.dwPosition, expected.position);
        EXPECT_EQ(TextOf(list.entries[i].text), expected.text ? expected.text : L"<none>");
        EXPECT_EQ(TextOf(list.entries[i].help), expected.help ? expected.help : L"<none>");
        EXPECT_EQ(entry.hIcon != nullptr, expected.icon);
        // The handle and its mask bit are checked separately, so that an icon without its bit, or
        // the bit without an icon, is noticed.
        EXPECT_EQ((entry.dwMask & OBCEM_ICON) != 0, expected.icon);
        EXPECT_EQ(entry.dwMask & OBCEM_EXTRA, 0u);
    }
    // Both sub-menus carry the caption "&Axivane", so only their keys tell them apart.
    EXPECT_NE(list.entries[0].entry.key.guidCommand, list.entries[3].entry.key.guidCommand);
}

// Calls BuildMenu directly, because FillMenu takes no counter. The counter goes from 5 to 7 to 9:
// each build uses one position for each sub-menu, while their entries leave it alone.
TEST_F(RootItemTest, EveryBuildMakesNewSubMenuKeysAndTakesTwoPositionsOfTheCaller) {
    CComQIPtr<IobItemUI3> itemUI(item);
    // The downcast is valid only because the table's row creates this very class. The raw pointer
    // holds no reference; itemUI keeps the item alive while it is used.
    auto* root = static_cast<CAxivaneUIProviderItem*>(static_cast<CobItemUI*>(itemUI.p));
    RecordingEntryList first;
    RecordingEntryList second;
    DWORD counter = 5;
    EXPECT_EQ(root->BuildMenu(0, &first, &counter), S_FALSE);
    EXPECT_EQ(counter, 7u);
    EXPECT_EQ(root->BuildMenu(OBFILL_ROUTED, &second, &counter), S_FALSE);
    EXPECT_EQ(counter, 9u);
    ASSERT_EQ(first.entries.size(), 8u);
    ASSERT_EQ(second.entries.size(), 8u) << "no entry is left out on another object's behalf";
    EXPECT_EQ(first.entries[0].entry.dwPosition, 5u);
    EXPECT_EQ(first.entries[3].entry.dwPosition, 6u);
    EXPECT_EQ(second.entries[0].entry.dwPosition, 7u);
    EXPECT_EQ(second.entries[3].entry.dwPosition, 8u);
    EXPECT_EQ(second.entries[7].entry.dwPosition, 3u) << "entries of a sub-menu count from 0";
    // 0 and 3 are the indexes of the sub-menu entries, and the entry after each is its first
    // child. That child must name the key of its own build, not the one from the first build.
    for (size_t subMenu : {0u, 3u}) {
        EXPECT_NE(first.entries[subMenu].entry.key.guidCommand,
                  second.entries[subMenu].entry.key.guidCommand);
        EXPECT_EQ(second.entries[subMenu + 1].entry.keyParent.guidCommand,
                  second.entries[subMenu].entry.key.guidCommand);
    }
}

// An unknown GUID and a known GUID with word 1 are both declined with S_FALSE, which shows that
// both halves of the key have to match.
TEST_F(RootItemTest, CommandsOutsideTheTableFallThroughAndOpenNothing) {
    ScriptedResponder responder;
    EXPECT_EQ(Exec(GuidFromText("{12345678-0000-4000-8000-000000000002}")), S_FALSE);
    EXPECT_EQ(Exec(kCmdAxivaneHelp, 1), S_FALSE);
    EXPECT_EQ(Exec(kCmdMotionProductPage, 1), S_FALSE);
    EXPECT_TRUE(standin::Prompts().empty());
    for (const GUID& id : {kCmdAxivaneHelp, kCmdAxivaneReferenceHelp, kCmdMotionProductPage,
                           kCmdMotionSupportPage, kCmdMotionDeveloperPage}) {
        // Starts at a value no command reports, so a state left unwritten would show. The
        // reference help also gives 2 here although this fixture installs no file: this call
        // reports the starting state, not the tested one.
        DWORD state = 99;
        EXPECT_EQ(Commands()->GetCommandState({id, 0}, &state), S_OK);
        EXPECT_EQ(state, 2u) << "every command starts enabled";
    }
}

// The help commands, with the module in a folder of the test's choosing, the staged help control and a
// driver installation whose documentation folder the test fills.
class RootItemHelpTest : public RootItemTest {
protected:
    // The base SetUp has to come first, as it clears the registry and would wipe the values
    // written here.
    void SetUp() override {
        RootItemTest::SetUp();
        standin::SetRegistryString(HKEY_CLASSES_ROOT, kHelpControlKey, "",
                                   standin::ToWindowsPath(HELP_CONTROL_FILE));
        // The process id keeps test processes that run at the same time out of each other's
        // folders.
        install = std::filesystem::temp_directory_path() / ("root_item_tests_" + std::to_string(getpid()));
        // Only the path counts, and no module file is created. The main help is expected one
        // folder above Bin, so Bin\AxivaneUI.obx leads to Help\axivane.chm.
        _Module.m_hInst =
            standin::ModuleHandleForPath(standin::ToWindowsPath(install.string()) + "\\Bin\\AxivaneUI.obx");
        std::filesystem::create_directories(install / "Documentation");
        standin::SetRegistryString(HKEY_LOCAL_MACHINE, kDriverKey, "Path",
                                   standin::ToWindowsPath(install.string()) + "\\");
    }
    void TearDown() override {
        std::filesystem::remove_all(install);
        RootItemTest::TearDown();
    }
    // The temporary stream closes at the end of the statement, so the file is on disk before the
    // next query looks for it.
    void InstallReference() {
        std::ofstream(install / "Documentation" / "AxivaneCRefHelp.chm") << "reference";
    }
    std::string ReferencePath() const {
        return standin::ToWindowsPath(install.string()) + "\\Documentation\\AxivaneCRefHelp.chm";
    }
    // Sends one status record first to the item and then through the command interface. The second
    // call must return S_FALSE, and the flags are read after both, so they also show that it left
    // the answer alone.
    DWORD ReferenceState() {
        OBCOMMANDSTATUS status{0, {kCmdAxivaneReferenceHelp, 0}, 0, 0x10};
        CComQIPtr<IobItemUI3> itemUI(item);
        auto* root = static_cast<CAxivaneUIProviderItem*>(static_cast<CobItemUI*>(itemUI.p));
        EXPECT_EQ(root->QueryStatus(&status), S_OK);
        EXPECT_EQ(Commands()->QueryCommandStatus(&status), S_FALSE) << "the item answered it itself";
        return status.dwFlags;
    }

    std::filesystem::path install;
};

TEST_F(RootItemHelpTest, TheMainHelpOpensAtItsStartPageOneFolderAboveTheModule) {
    ScriptedResponder responder;
    // One answer for each call below: the first help window opens, the second does not. Both
    // commands must still return S_OK.
    responder.HelpAnswer(IDOK).HelpAnswer(IDCANCEL);
    EXPECT_EQ(Exec(kCmdAxivaneHelp), S_OK);
    EXPECT_EQ(Exec(kCmdAxivaneHelp), S_OK) << "a help that cannot open is not reported";
    const std::vector<standin::Prompt> prompts = ScriptedResponder::PromptsOf(PromptKind::Help);
    ASSERT_EQ(prompts.size(), 2u);
    // The part after "::/" is the page inside the compiled help file, in the notation of HTML
    // Help.
    EXPECT_EQ(prompts[0].path,
              standin::ToWindowsPath(install.string()) + "\\Help\\axivane.chm::/Motion_and_Ombrio.html");
    EXPECT_EQ(prompts[0].owner, GetDesktopWindow());
    EXPECT_EQ(prompts[0].style, static_cast<UINT>(HH_DISPLAY_TOPIC));
    EXPECT_EQ(prompts[0].data, 0u);
}

// Differs from the main help in three ways: no page is named, the window has no owner, and the
// contents are requested instead of a topic.
TEST_F(RootItemHelpTest, TheReferenceHelpOpensItsContentsFromTheDocumentationFolder) {
    ScriptedResponder responder;
    InstallReference();
    responder.HelpAnswer();
    EXPECT_EQ(Exec(kCmdAxivaneReferenceHelp), S_OK);
    const std::vector<standin::Prompt> prompts = ScriptedResponder::PromptsOf(PromptKind::Help);
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_EQ(prompts[0].path, ReferencePath());
    EXPECT_EQ(prompts[0].owner, nullptr);
    EXPECT_EQ(prompts[0].style, static_cast<UINT>(HH_DISPLAY_TOC));
    EXPECT_EQ(prompts[0].data, 0u);
}

// Takes one item through absent, present, removed and misplaced files. The flags follow each
// change, so no earlier answer may be cached.
TEST_F(RootItemHelpTest, TheReferenceHelpIsEnabledWhileItsFileIsInstalled) {
    EXPECT_EQ(ReferenceState(), 0u) << "not installed";
    EXPECT_FALSE(CAxivaneUIProviderItem::SecondHelpFileExists());
    InstallReference();
    EXPECT_EQ(ReferenceState(), 2u) << "tested again at the next query";
    std::filesystem::remove(install / "Documentation" / "AxivaneCRefHelp.chm");
    EXPECT_EQ(ReferenceState(), 0u);
    std::ofstream(install / "AxivaneCRefHelp.chm") << "reference";
    EXPECT_EQ(ReferenceState(), 0u) << "only the documentation folder counts";
}

// The reference file stays on disk throughout, so the disabled state can come only from the
// registry: first a folder of 250 characters, then no key at all. Running the command anyway
// succeeds without opening anything.
TEST_F(RootItemHelpTest, WithoutADocumentationFolderThereIsNoReferenceHelp) {
    ScriptedResponder responder;
    InstallReference();
    standin::SetRegistryString(HKEY_LOCAL_MACHINE, kDriverKey, "Path", std::string(250, 'a'));
    EXPECT_EQ(ReferenceState(), 0u) << "a folder too long to read";
    standin::ClearRegistry();
    EXPECT_EQ(ReferenceState(), 0u) << "no driver installation";
    EXPECT_EQ(Exec(kCmdAxivaneReferenceHelp), S_OK);
    EXPECT_TRUE(standin::Prompts().empty()) << "nothing is opened";
}

} // namespace
