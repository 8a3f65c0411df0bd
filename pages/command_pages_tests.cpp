/*
 * Shows each command page through its view, the way a host does, and then feeds it window
 * messages, commands and store changes. What the page passes on is read back as text from a log of
 * dialog calls, so the expectations are exact lists in which order and repeats count. The log is
 * shared by the pages and has to be cleared at the right moment: before a page is shown when its
 * creation is under test, after it otherwise.
 */
#include "pages/command_pages.h"
#include "pages/testing/page_fixture.h"

#include "core/page_messages.h"
#include "framework/testing/fake_commands.h"

#include <standin/user32.h>

namespace {

using namespace page_fixture;

// Both command IDs are spelled out and not taken from the page classes' PageCommand members, so a
// changed ID in a page makes the command tests fail.
constexpr GUID kConfigureVectorSpace = GuidFromText("{46518141-9228-4718-9E8D-7FA2D32106FB}");
constexpr GUID kAddReference = GuidFromText("{8D640955-F99C-4CBE-A6A6-77567C8CA884}");
// Serves twice: as a command neither page has, and as the ID of an object that is not in the
// store.
constexpr GUID kUnknownCommand = GuidFromText("{0BADC0DE-0000-4000-8000-000000000001}");

// The settings set's two command pages, for an item of board 2's settings set.
class CommandPageTest : public PageFixture {
protected:
    void SetUp() override {
        PageFixture::SetUp();
        item = NewItem(settingsSet, 0);
    }
    // Keeps the view for Display() and Exec(), which act on the page shown last. The log is
    // cleared after creation, so calls such as SetBoardID(2) do not count in the test that
    // follows.
    HWND ShowPage(const char* pageClass) {
        view = NewView(pageClass, item);
        HWND page = Show(view);
        standin::config::ClearDialogCalls();
        return page;
    }
    CobDisplay* Display() const { return static_cast<CobpItemView*>(view)->Display(); }
    // Goes through the view's COM interface, whereas Display() reaches the page object directly.
    // Both need a ShowPage first, as the view is null until then.
    HRESULT Exec(const GUID& command) {
        CComQIPtr<IobCommand> commands(view);
        return commands->ExecCommand({command, 0});
    }

    CTestSettingsItem* item = nullptr;
    IobItemView2* view = nullptr;
};

TEST_F(CommandPageTest, EachPageCreatesItsDialogFromItsTemplateAndFillsThePageWithIt) {
    const struct {
        const char* pageClass;
        const char* dialogClass;
        std::vector<std::string> creation;
        int control;
    } pages[] = {
        {"CCoordinateSpaceDisplay", "CCoordinateSpaceDlg", {"SetBoardID(2)"}, IDC_AXV_VECTOR_SPACES},
        {"CFindSequenceSettingsDisplay",
         "FindReferenceSettingsDlg",
         {"SetBoardID(2)", "SetDisplayedName()"},
         IDC_AXV_SEQUENCE_TREE},
    };
    for (const auto& page : pages) {
        SCOPED_TRACE(page.pageClass);
        // Creation itself is under test, so the log is cleared before the page is shown. ShowPage
        // would clear it afterwards and lose these calls.
        standin::config::ClearDialogCalls();
        HWND window = Show(NewView(page.pageClass, item), 500, 320);
        EXPECT_EQ(DialogOperations(page.dialogClass), page.creation);
        EXPECT_EQ(GetWindowLongA(window, GWL_STYLE) & (WS_HSCROLL | WS_VSCROLL), 0);
        EXPECT_EQ(Edges(RectInParent(DialogOf(window))), Edges(CRect(0, 0, 500, 320)));
        EXPECT_EQ(Edges(RectInParent(Control(window, page.control))), Edges(CRect(0, 0, 500, 320)));
        // The count is one for the second page too, because destroying the first window at the end
        // of its round has to withdraw that page's observer.
        EXPECT_EQ(site.observers.size(), 1u);
        DestroyWindow(window);
    }
}

// Neither page scrolls: a scroll message leaves the dialog where it stands. Both paint their background.
TEST_F(CommandPageTest, NeitherPageAnswersAScrollMessageButBothPaintTheirBackground) {
    for (const char* pageClass : {"CCoordinateSpaceDisplay", "CFindSequenceSettingsDisplay"}) {
        SCOPED_TRACE(pageClass);
        HWND window = Show(NewView(pageClass, item), 500, 320);
        // Puts the dialog at an odd place, so that a page which scrolled or laid it out again
        // would move it: 7 + 100 and 9 + 100 give the edges 107 and 109.
        MoveWindow(DialogOf(window), 7, 9, 100, 100, TRUE);
        SendMessageA(window, WM_HSCROLL, SB_LINERIGHT, 0);
        SendMessageA(window, WM_VSCROLL, SB_PAGEDOWN, 0);
        EXPECT_EQ(Edges(RectInParent(DialogOf(window))), Edges(CRect(7, 9, 107, 109)));
        // Shrinks the dialog into a far corner, so that the pixel at (5, 5) belongs to the page's
        // own background.
        MoveWindow(DialogOf(window), 100, 100, 10, 10, TRUE);
        InvalidateRect(window, nullptr, TRUE);
        UpdateWindow(window);
        EXPECT_EQ(standin::WindowPixel(window, 5, 5), GetSysColor(COLOR_BTNFACE));
        EXPECT_EQ(SendMessageA(window, WM_ERASEBKGND, 0, 0), TRUE);
        DestroyWindow(window);
    }
}

TEST_F(CommandPageTest, TheToolbarHasTheCommandBetweenTwoSeparatorsAtTheRunningPositions) {
    for (auto [pageClass, text, help] :
         {std::tuple{"CCoordinateSpaceDisplay", L"Configure Vector Space",
                     L"Add or remove an axis in the currently selected vector space"},
          std::tuple{"CFindSequenceSettingsDisplay", L"Add Reference",
                     L"Add a reference to the currently selected phase in the sequence"}}) {
        SCOPED_TRACE(pageClass);
        ShowPage(pageClass);
        testing_support::RecordingEntryList list;
        // The counter is the next free position, read and advanced by the page: from 5, the three
        // entries take 5, 6 and 7, and 8 is left for whoever adds next.
        DWORD counter = 5;
        EXPECT_EQ(Display()->BuildToolbar(8, &list, &counter), S_FALSE);
        EXPECT_EQ(counter, 8u);
        ASSERT_EQ(list.entries.size(), 3u);
        for (DWORD i = 0; i < 3; ++i)
            EXPECT_EQ(list.entries[i].entry.dwPosition, 5 + i);
        EXPECT_EQ(list.entries[0].entry.dwKind, DWORD(OBCEK_SEPARATOR));
        EXPECT_EQ(list.entries[2].entry.dwKind, DWORD(OBCEK_SEPARATOR));
        EXPECT_EQ(list.entries[1].entry.dwKind, DWORD(OBCEK_COMMAND));
        EXPECT_EQ(list.entries[1].text, std::wstring(text));
        EXPECT_EQ(list.entries[1].help, std::wstring(help));
        EXPECT_NE(list.entries[1].entry.hIcon, nullptr);
    }
}

TEST_F(CommandPageTest, ACommandCallsItsDialogOperationOnceAndAnUnknownOneNothing) {
    for (auto [pageClass, dialogClass, command, operation] :
         {std::tuple{"CCoordinateSpaceDisplay", "CCoordinateSpaceDlg", kConfigureVectorSpace,
                     "AddAxisToCoordinateSpace()"},
          std::tuple{"CFindSequenceSettingsDisplay", "FindReferenceSettingsDlg", kAddReference,
                     "AddReference()"}}) {
        SCOPED_TRACE(pageClass);
        ShowPage(pageClass);
        EXPECT_EQ(Exec(command), S_OK);
        EXPECT_EQ(DialogOperations(dialogClass), std::vector<std::string>{operation});
        EXPECT_EQ(Exec(kUnknownCommand), S_FALSE);
        EXPECT_EQ(DialogOperations(dialogClass).size(), 1u);
        // The flags start at 7 as a mark. S_FALSE with the mark intact shows that the page leaves
        // the status query unanswered even for a command it does execute.
        OBCOMMANDSTATUS status{0, {command, 0}, 0, 7};
        EXPECT_EQ(Display()->QueryStatus(&status), S_FALSE);
        EXPECT_EQ(status.dwFlags, 7u) << "left as it was";
    }
}

TEST_F(CommandPageTest, ThePageKeepsItsCommandsStatesAndTellsTheHostOfAChange) {
    ShowPage("CCoordinateSpaceDisplay");
    DWORD state = 0;
    EXPECT_EQ(Display()->GetCommandState({kConfigureVectorSpace, 0}, &state), S_OK);
    EXPECT_EQ(state, DWORD(OBCS_ENABLED));
    // The 9 must be overwritten with the state that held before the call. The host hears of the
    // change once, with a null object ID and the new state as the code.
    DWORD old = 9;
    EXPECT_EQ(Display()->SetCommandState({kConfigureVectorSpace, 0}, OBCS_DISABLED, &old), S_OK);
    EXPECT_EQ(old, DWORD(OBCS_ENABLED));
    ASSERT_EQ(HostCallsAt(4).size(), 1u);
    EXPECT_EQ(HostCallsAt(4)[0].objectId, GUID_NULL);
    EXPECT_EQ(HostCallsAt(4)[0].code, ULONG(OBCS_DISABLED));
    EXPECT_EQ(Display()->GetCommandState({kAddReference, 0}, &state), S_FALSE);
}

TEST_F(CommandPageTest, SaveRefreshAndResetReachTheDialogs) {
    for (auto [pageClass, dialogClass, apply] :
         {std::tuple{"CCoordinateSpaceDisplay", "CCoordinateSpaceDlg", "OnApplyChanges()"},
          std::tuple{"CFindSequenceSettingsDisplay", "FindReferenceSettingsDlg", "OnApplyChanges(1)"}}) {
        SCOPED_TRACE(pageClass);
        HWND page = ShowPage(pageClass);
        // All three messages carry 1 as WPARAM. It shows up just in the sequence dialog's
        // OnApplyChanges(1); the vector-space dialog's call takes no argument.
        for (UINT message : {PageMessage::ApplyChanges, PageMessage::Refresh, PageMessage::ResetToDefaults})
            EXPECT_EQ(SendMessageA(page, message, 1, 0), 0);
        EXPECT_EQ(DialogOperations(dialogClass),
                  (std::vector<std::string>{apply, "Refresh()", "ResetToDefaults()"}));
    }
}

TEST_F(CommandPageTest, TheVectorSpacesPageRefreshesOnAnySettingsSetButNotOnARenameOrAnotherClass) {
    ShowPage("CCoordinateSpaceDisplay");
    // Two attributes in one notification still make a single refresh.
    site.NotifyChange(settingsSet, OBCHANGE_MODIFIED, {0x58C000A3, 0x58C000A4});
    EXPECT_EQ(DialogOperations("CCoordinateSpaceDlg"), std::vector<std::string>{"Refresh()"});
    standin::config::ClearDialogCalls();
    site.NotifyChange(settingsSet, OBCHANGE_MODIFIED, {StoreAttribute::Name});
    site.NotifyChange(SettingsObject(StoreClass::ADCSettings, 1), OBCHANGE_MODIFIED, {0x58C00A01});
    EXPECT_TRUE(DialogOperations("CCoordinateSpaceDlg").empty());
    // Adds the settings set of a second device. Its change must refresh the page as well, since
    // the filter looks at the class of the object and not at whose set it is.
    store::Builder builder;
    const GUID other = builder.Add(StoreClass::Q62xLogicalDevice, {{StoreAttribute::Name, "Other"}});
    ASSERT_EQ(builder.Commit(), S_OK);
    site.NotifyChange(other, OBCHANGE_MODIFIED, {0x58C000A3});
    EXPECT_EQ(DialogOperations("CCoordinateSpaceDlg"), std::vector<std::string>{"Refresh()"})
        << "another device's set refreshes the page too";
}

TEST_F(CommandPageTest, TheSequencePageFollowsNamesAxesAndItsOwnHomeAndIndexSettings) {
    ShowPage("CFindSequenceSettingsDisplay");
    // The attributes are handled in order. Either Name gives SetDisplayedName and Refresh, while 5
    // and 7 together add one more Refresh, which makes five calls.
    site.NotifyChange(settingsSet, OBCHANGE_MODIFIED, {StoreAttribute::Name, StoreAttribute::Name, 5, 7});
    EXPECT_EQ(DialogOperations("FindReferenceSettingsDlg"),
              (std::vector<std::string>{"SetDisplayedName()", "Refresh()", "SetDisplayedName()", "Refresh()",
                                        "Refresh()"}));
    standin::config::ClearDialogCalls();
    // A change of the axes has its own dialog call, which takes the place of the plain Refresh.
    site.NotifyChange(settingsSet, OBCHANGE_MODIFIED, {StoreAttribute::AxisObjects});
    EXPECT_EQ(DialogOperations("FindReferenceSettingsDlg"),
              std::vector<std::string>{"RefreshOnAxesChanged()"});
    standin::config::ClearDialogCalls();
    // The same attribute goes to three objects, so the object alone decides. The home-and-index
    // settings of axis 1 are not the page's own and are dropped, as are the ADC settings; the
    // trajectory settings get through.
    site.NotifyChange(SettingsObject(StoreClass::HomeIndexSettings, 1), OBCHANGE_MODIFIED, {0x58C00A01});
    site.NotifyChange(SettingsObject(StoreClass::ADCSettings, 1), OBCHANGE_MODIFIED, {0x58C00A01});
    EXPECT_TRUE(DialogOperations("FindReferenceSettingsDlg").empty());
    site.NotifyChange(SettingsObject(StoreClass::TrajectorySettings, 1), OBCHANGE_MODIFIED, {0x58C00A01});
    EXPECT_EQ(DialogOperations("FindReferenceSettingsDlg"), std::vector<std::string>{"Refresh()"});
    standin::config::ClearDialogCalls();
    site.NotifyChange(kUnknownCommand, OBCHANGE_MODIFIED, {0x58C00A01});
    EXPECT_TRUE(DialogOperations("FindReferenceSettingsDlg").empty()) << "an object the store does not have";
}

TEST_F(CommandPageTest, ANewBoardReachesTheDialogWhenTheTabIsShownAndTheSequenceAlsoWhenHidden) {
    HWND vectorSpaces = ShowPage("CCoordinateSpaceDisplay");
    HWND sequence = ShowPage("CFindSequenceSettingsDisplay");
    // The item changes its board while both pages are visible. Hiding them hands 5 to the sequence
    // dialog alone. Showing them again hands it to the vector-space dialog, and the sequence
    // dialog must not get it twice.
    item->SetNumbers(5, 0, 0);
    ShowWindow(vectorSpaces, SW_HIDE);
    ShowWindow(sequence, SW_HIDE);
    EXPECT_TRUE(DialogOperations("CCoordinateSpaceDlg").empty());
    EXPECT_EQ(DialogOperations("FindReferenceSettingsDlg"), std::vector<std::string>{"SetBoardID(5)"});
    ShowWindow(vectorSpaces, SW_SHOW);
    ShowWindow(sequence, SW_SHOW);
    EXPECT_EQ(DialogOperations("CCoordinateSpaceDlg"), std::vector<std::string>{"SetBoardID(5)"});
    EXPECT_EQ(DialogOperations("FindReferenceSettingsDlg").size(), 1u) << "already handed";
}

} // namespace
