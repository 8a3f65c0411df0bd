/*
 * Checks the settings pages against the rows of the page table, mostly by looping over all of
 * them, so that a new row is covered without new test code. A test binds an item to a settings
 * object of axis 1, creates the page by its class name, then sends it window messages or store
 * changes. The recorded dialog operations, the host's calls, the store and the controls are
 * compared with what the row predicts. The rows of a loop share one fixture, so faults, renames
 * and recorded calls of one row have to be reset before they can disturb the next.
 */
#include "pages/settings_page_table.h"
#include "pages/testing/page_fixture.h"

#include "core/page_messages.h"

#include <standin/mfc.h>
#include <standin/user32.h>

#include <algorithm>

namespace {

using namespace page_fixture;

// The store class whose settings object a page's item is bound to: the page's first own class that
// the fixture stores below the settings set.
GUID ItemClassOf(const SettingsPageRow& row) {
    // The order of the row's own classes decides: a class the fixture does not store is passed
    // over, and the first stored one wins. GUID_NULL means that none is stored.
    for (const GUID& cls : row.ownClasses)
        if (std::find(std::begin(kSettingsClasses), std::end(kSettingsClasses), cls) !=
            std::end(kSettingsClasses))
            return cls;
    return GUID_NULL;
}

// Turns the row's setter into the operation name that the dialog's call record shows, without its
// argument.
std::string SetterOperation(NumberSetter setter) {
    switch (setter) {
    case NumberSetter::IndexNumber:
        return "SetIndexNumber";
    case NumberSetter::ResourceNumber:
        return "SetResourceNumber";
    case NumberSetter::AxisNumber:
        return "SetAxisNumber";
    case NumberSetter::NoSetter:
        break;
    }
    // NoSetter breaks out of the switch to here and gives an empty name.
    return {};
}

// Makes pages from table rows and works out the operations their dialogs should record.
// ShowNamedPage leaves the call record empty, so a test sees just what it causes itself; ShowPage
// keeps the creation calls for the test that compares them.
class SettingsPageTest : public PageFixture {
protected:
    // The page of the row whose number is 0 (named settings) or not, for an item of axis 1.
    HWND ShowNamedPage(const SettingsPageRow& row, bool named, CTestSettingsItem** made = nullptr) {
        // Which of the item's two numbers decides depends on the row. With axisNumberAtCreation
        // the sub-id stays 1 and the settings number is 0 for named or 3 for numbered settings.
        // Otherwise the settings number stays 0 and the sub-id is 0 for named or 1 for numbered
        // settings.
        CTestSettingsItem* item =
            NewItem(SettingsObject(ItemClassOf(row), 1), row.axisNumberAtCreation || !named ? 1 : 0,
                    row.axisNumberAtCreation && !named ? 3 : 0);
        if (made)
            *made = item;
        HWND page = Show(NewView(row.pageClass, item));
        // Drops the calls of the creation, such as SetBoardID, which would otherwise head every
        // later comparison.
        standin::config::ClearDialogCalls();
        return page;
    }
    static void Type(HWND page, int control, const char* text) {
        SetWindowTextA(Control(page, control), text);
    }
    static std::string ApplyOperation(const SettingsPageRow& row, WPARAM toAllAxes) {
        // For a flag of 1 the record reads OnApplyChanges(1) where the dialog takes the flag, and
        // OnApplyChanges() where it does not.
        return row.dialog.applyTakesFlag ? "OnApplyChanges(" + std::to_string(toAllAxes) + ")"
                                         : "OnApplyChanges()";
    }
    std::string StoredName(CTestSettingsItem* item) const {
        // Reads the name from the store by the item's ID, not from the edit control, so a name
        // that was typed but never committed does not count. A missing name reads as an empty
        // string.
        GUID id{};
        item->GetID(&id);
        return store::DurableValue(L"local", id, StoreAttribute::Name).value_or("");
    }
    // A settings class the page does not watch.
    static GUID UnwatchedClass(const SettingsPageRow& row) {
        // Gives the first class of the fixture that is absent from the row's own classes, or
        // GUID_NULL when the row watches them all.
        for (const GUID& cls : kSettingsClasses)
            if (std::find(row.ownClasses.begin(), row.ownClasses.end(), cls) == row.ownClasses.end())
                return cls;
        return GUID_NULL;
    }
    // The page of the row for an item of axis 1 with the settings number.
    HWND ShowPage(const SettingsPageRow& row, ULONG settingsNumber, CTestSettingsItem** made = nullptr) {
        CTestSettingsItem* item = NewItem(SettingsObject(ItemClassOf(row), 1), 1, settingsNumber);
        if (made)
            *made = item;
        return Show(NewView(row.pageClass, item));
    }
    // What the page hands its dialog when it is created, for an item of axis 1.
    static std::vector<std::string> CreationOperations(const SettingsPageRow& row, ULONG settingsNumber) {
        // The list is in call order, as the test compares whole vectors. A row with
        // axisNumberAtCreation and IndexNumber expects, for settings number 3, SetBoardID(2),
        // SetAxisNumber(1), SetIndexNumber(3), SetDisplayedName(), SetCallbackFunction(). For
        // settings number 0 it expects SetIndexNumber(0) and SetSettingsName(Axis 1) in place of
        // the third and fourth.
        std::vector<std::string> expected = {"SetBoardID(2)"};
        if (row.axisNumberAtCreation)
            expected.push_back("SetAxisNumber(1)");
        // A row without axisNumberAtCreation takes the sub-id, which ShowPage fixes at 1, so both
        // settings numbers lead to the same list.
        const ULONG number = row.axisNumberAtCreation ? settingsNumber : 1;
        if (row.setter != NumberSetter::NoSetter) {
            expected.push_back(SetterOperation(row.setter) + "(" + std::to_string(number) + ")");
            if (number == 0)
                expected.push_back("SetSettingsName(Axis 1)");
        }
        // A page without a setter gets neither name operation while it is created.
        if (row.setter != NumberSetter::NoSetter && number != 0)
            expected.push_back("SetDisplayedName()");
        expected.push_back("SetCallbackFunction()");
        return expected;
    }
};

TEST_F(SettingsPageTest, EachPageCreatesItsDialogFromItsTemplateWithTheItemsNumbers) {
    for (const SettingsPageRow& row : SettingsPages())
        for (ULONG settingsNumber : {0u, 3u}) {
            // Names the row in a failure message, since one test body serves all rows.
            SCOPED_TRACE(std::string(row.pageClass) + " with number " + std::to_string(settingsNumber));
            // The same dialog class is created twice per row, so the calls of the pass before must
            // go first.
            standin::config::ClearDialogCalls();
            HWND page = ShowPage(row, settingsNumber);
            ASSERT_TRUE(IsWindow(page));
            // The mask holds two style bits and the result must be WS_CHILD alone: the child style
            // is set and the border is not.
            EXPECT_EQ(GetWindowLongA(page, GWL_STYLE) & (WS_CHILD | WS_BORDER), WS_CHILD);
            EXPECT_NE(Control(page, IDC_AXV_SETTINGS_NAME), nullptr);
            std::vector<std::string> operations = DialogOperations(row.dialogClass);
            EXPECT_EQ(operations, CreationOperations(row, settingsNumber));
            DestroyWindow(page);
        }
}

TEST_F(SettingsPageTest, SaveAppliesTheDialogAndRenamesTheItemOnlyForANewNameOfNamedSettings) {
    // Each row is shown twice on the same settings object, first as named and then as numbered
    // settings, so the second half starts with the name the first half stored.
    for (const SettingsPageRow& row : SettingsPages()) {
        SCOPED_TRACE(row.pageClass);
        CTestSettingsItem* item = nullptr;
        HWND page = ShowNamedPage(row, true, &item);
        const std::string renamed = std::string("Renamed ") + row.pageClass;
        Type(page, IDC_AXV_SETTINGS_NAME, renamed.c_str());
        SendMessageA(page, PageMessage::ApplyChanges, 1, 0);
        // ShowNamedPage emptied the record, so this also proves that saving calls nothing else on
        // the dialog.
        EXPECT_EQ(DialogOperations(row.dialogClass), std::vector<std::string>{ApplyOperation(row, 1)});
        EXPECT_EQ(StoredName(item), renamed);
        // Saves again with the edit unchanged; the rename count has to stay at 1.
        SendMessageA(page, PageMessage::ApplyChanges, 0, 0);
        EXPECT_EQ(standin::axvinit::ResourceRenames().size(), 1u) << "no rename without a new name";

        page = ShowNamedPage(row, false, &item);
        Type(page, IDC_AXV_SETTINGS_NAME, "Numbered");
        SendMessageA(page, PageMessage::ApplyChanges, 0, 0);
        // With number 1 or 3 a typed name is ignored, and the store keeps the one from the first
        // half. A page without a setter hands its dialog no number, and its name is saved in both
        // halves.
        const bool renames = row.setter == NumberSetter::NoSetter;
        EXPECT_EQ(StoredName(item), renames ? "Numbered" : renamed);
        // Sets the rename count back, so that the check for exactly one rename holds for the next
        // row too.
        standin::axvinit::Reset();
    }
}

TEST_F(SettingsPageTest, ARenameThatIsRefusedIsReportedAndLeavesTheOldName) {
    const SettingsPageRow& row = SettingsPageRowOf(SettingsPage::ADC);
    CTestSettingsItem* item = nullptr;
    HWND page = ShowNamedPage(row, true, &item);
    Type(page, IDC_AXV_SETTINGS_NAME, "Renamed");
    // The dialog's apply commits first, the rename second.
    store::InjectFault({.method = "IobsConfiguration::Commit", .nth = 2});
    // The box opens inside the SendMessageA call below, so its answer has to be in place before
    // the message is sent.
    responder.MessageBoxAnswer(IDOK);
    SendMessageA(page, PageMessage::ApplyChanges, 0, 0);
    EXPECT_EQ(StoredName(item), "Axis 1");
    // The refused rename must be rolled back as well as reported, or a later commit would write it
    // after all.
    EXPECT_FALSE(store::HasPendingChanges(L"local"));
    const std::vector<standin::Prompt> shown = responder.PromptsOf(standin::PromptKind::MessageBox);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "The new settings name could not be saved.");
    EXPECT_EQ(shown[0].caption, "Axivane Configuration Error");
}

TEST_F(SettingsPageTest, RefreshReloadsAndResetLoadsTheDefaultsIntoTheDialog) {
    for (const SettingsPageRow& row : SettingsPages()) {
        SCOPED_TRACE(row.pageClass);
        HWND page = ShowNamedPage(row, false);
        // The value as loaded serves twice: as what Refresh must bring back, and as the default
        // that ResetToDefaults must load.
        const std::string stored = Text(Control(page, IDC_AXV_VALUE_1));
        EXPECT_FALSE(stored.empty());
        Type(page, IDC_AXV_VALUE_1, "7");
        // Nothing was applied yet, so the reload replaces the typed 7 with the stored value.
        SendMessageA(page, PageMessage::Refresh, 0, 0);
        EXPECT_EQ(Text(Control(page, IDC_AXV_VALUE_1)), stored);
        Type(page, IDC_AXV_VALUE_1, "7");
        // This time 7 is applied first, so the reload that follows brings back 7 and shows that it
        // reads the store.
        SendMessageA(page, PageMessage::ApplyChanges, 0, 0);
        SendMessageA(page, PageMessage::Refresh, 0, 0);
        EXPECT_EQ(Text(Control(page, IDC_AXV_VALUE_1)), "7");
        SendMessageA(page, PageMessage::ResetToDefaults, 0, 0);
        EXPECT_EQ(Text(Control(page, IDC_AXV_VALUE_1)), stored) << "the settings were made with the defaults";
        const std::vector<std::string> operations = DialogOperations(row.dialogClass);
        // The counts are exact: two Refresh messages give two reloads, so neither applying nor
        // resetting may reload the dialog through Refresh() as well.
        EXPECT_EQ(CountOf(operations, "Refresh()"), 2);
        EXPECT_EQ(CountOf(operations, "ResetToDefaults()"), 1);
    }
}

TEST_F(SettingsPageTest, AStoreFailureInASaveOrRefreshIsShownAndLeavesNothingPending) {
    for (const SettingsPageRow& row : SettingsPages()) {
        SCOPED_TRACE(row.pageClass);
        HWND page = ShowNamedPage(row, false);
        const std::string stored = Text(Control(page, IDC_AXV_VALUE_1));
        Type(page, IDC_AXV_VALUE_1, "7");
        const ULONG commit = store::InjectFault({.method = "IobsConfiguration::Commit"});
        responder.MessageBoxAnswer(IDOK);
        SendMessageA(page, PageMessage::ApplyChanges, 0, 0);
        // Proves that the save got as far as the commit; without a hit the checks below would pass
        // for the wrong reason.
        EXPECT_EQ(store::FaultHits(commit), 1u);
        EXPECT_FALSE(store::HasPendingChanges(L"local"));
        // The failed save left the store as it was, so a reload shows the old value and not the
        // typed 7.
        SendMessageA(page, PageMessage::Refresh, 0, 0);
        EXPECT_EQ(Text(Control(page, IDC_AXV_VALUE_1)), stored);

        // Pages differ in whether they read a 32-bit number or a floating-point value first, so
        // both reads are made to fail.
        const ULONG u32 = store::InjectFault({.method = "IobsObject::GetU32", .count = 0});
        const ULONG f64 = store::InjectFault({.method = "IobsObject::GetF64", .count = 0});
        responder.MessageBoxAnswer(IDOK);
        SendMessageA(page, PageMessage::Refresh, 0, 0);
        // The first failed read ends the reload. Whichever kind comes first, the two hit counts
        // add up to 1.
        EXPECT_EQ(store::FaultHits(u32) + store::FaultHits(f64), 1u);
        EXPECT_FALSE(store::HasPendingChanges(L"local"));
        // Faults left in place would make the next row's page fail while it loads its dialog.
        store::ClearFaults();
    }
    const std::vector<standin::Prompt> shown = responder.PromptsOf(standin::PromptKind::MessageBox);
    // Every row shows one box for the save and one for the reload, so 21 rows make 42.
    ASSERT_EQ(shown.size(), 2 * kSettingsPageCount);
    // With start position 0, rfind can match only at the beginning, so this tests the prefix and
    // leaves the store's own error text open. The first two boxes belong to the first row.
    EXPECT_EQ(shown[0].text.rfind("The settings could not be saved: ", 0), 0u) << shown[0].text;
    EXPECT_EQ(shown[1].text.rfind("The settings could not be read: ", 0), 0u) << shown[1].text;
}

TEST_F(SettingsPageTest, TheSettingsNameMessageReachesTheDialogOfThePagesThatAnswerIt) {
    for (const SettingsPageRow& row : SettingsPages()) {
        SCOPED_TRACE(row.pageClass);
        HWND page = ShowNamedPage(row, true);
        const char name[] = "Other";
        // The message carries a plain pointer to a local array. That is enough because
        // SendMessageA returns after the page has handled it.
        SendMessageA(page, PageMessage::SettingsNameChanged, reinterpret_cast<WPARAM>(name), 0);
        // Pages that do not answer must leave the record empty; a call with another name would
        // fail too.
        EXPECT_EQ(DialogOperations(row.dialogClass), row.answersSettingsName
                                                         ? std::vector<std::string>{"SetSettingsName(Other)"}
                                                         : std::vector<std::string>{});
    }
}

TEST_F(SettingsPageTest, AShownPageFollowsANewBoardIdAsItsRowSays) {
    for (const SettingsPageRow& row : SettingsPages()) {
        SCOPED_TRACE(row.pageClass);
        CTestSettingsItem* item = nullptr;
        HWND page = ShowNamedPage(row, false, &item);
        // A page that is already visible gets no show message, so it is hidden first each time.
        ShowWindow(page, SW_HIDE);
        ShowWindow(page, SW_SHOW);
        EXPECT_TRUE(DialogOperations(row.dialogClass).empty()) << "the same board";
        // Moves the item to board 5 and keeps axis 1, with settings number 3. The page learns of
        // it when it is next shown.
        item->SetNumbers(5, 1, 3);
        ShowWindow(page, SW_HIDE);
        ShowWindow(page, SW_SHOW);
        std::vector<std::string> expected;
        if (row.show != ShowForm::None)
            expected.push_back("SetBoardID(5)");
        // The number sent again comes from the same source as at creation: the settings number 3
        // for rows with axisNumberAtCreation, the sub-id 1 for the others.
        if (row.show == ShowForm::BoardAndNumber)
            expected.push_back(SetterOperation(row.setter) + (row.axisNumberAtCreation ? "(3)" : "(1)"));
        EXPECT_EQ(DialogOperations(row.dialogClass), expected);
    }
}

TEST_F(SettingsPageTest, ActivatingAPageShowsItsHelpTopic) {
    for (const SettingsPageRow& row : SettingsPages()) {
        SCOPED_TRACE(row.pageClass);
        IobItemView2* view = NewView(row.pageClass, NewItem(SettingsObject(ItemClassOf(row), 1)));
        HWND page = nullptr;
        // Creates the window without showing it, unlike the other tests, because some pages set
        // their topic only once they are shown.
        ASSERT_EQ(view->CreateViewWindow(top.m_hWnd, &page), S_OK);
        host.calls.clear();
        view->ActivateHelpTopic();
        // Rows without a topic, and rows that wait for the page to be shown, must not reach the
        // host yet.
        const bool topicAtCreation = row.topic && row.show != ShowForm::BoardThenTopic;
        ASSERT_EQ(HostCallsAt(6).size(), topicAtCreation ? 1u : 0u);
        if (row.show == ShowForm::BoardThenTopic) {
            ShowWindow(page, SW_SHOW);
            view->ActivateHelpTopic();
            ASSERT_EQ(HostCallsAt(6).size(), 1u) << "the topic of a page shown";
        }
        // By now both kinds of page have made their one call, so the address is checked in one
        // place.
        if (row.topic) {
            EXPECT_EQ(HostCallsAt(6)[0].text, HelpAddress(*row.topic));
        }
        DestroyWindow(page);
    }
}

TEST_F(SettingsPageTest, APageHearsOfChangesOfItsOwnClassesOnEveryAxis) {
    for (const SettingsPageRow& row : SettingsPages())
        for (bool named : {true, false}) {
            SCOPED_TRACE(std::string(row.pageClass) + (named ? " named" : " numbered"));
            ShowNamedPage(row, named);
            // The page is bound to axis 1 and the change is made to axis 2, so a page that
            // compared object IDs instead of classes would miss it.
            const GUID other = SettingsObject(ItemClassOf(row), 2);
            // The object belongs to axis 1 but its class is not the page's, so the dialog must not
            // hear of it.
            site.NotifyChange(SettingsObject(UnwatchedClass(row), 1), OBCHANGE_MODIFIED, {0x58C00A01});
            EXPECT_TRUE(DialogOperations(row.dialogClass).empty());
            site.NotifyChange(other, OBCHANGE_MODIFIED, {0x58C00A01});
            EXPECT_EQ(DialogOperations(row.dialogClass), std::vector<std::string>{"Refresh()"});
            standin::config::ClearDialogCalls();
            site.NotifyChange(other, OBCHANGE_MODIFIED, {StoreAttribute::Name});
            // Three outcomes of a name change. Without refreshesOnNameChange it is
            // SetSettingsName(Axis 1) alone. With it, named settings get that call and a
            // Refresh(), and numbered ones only SetDisplayedName(). The name is that of the page's
            // own axis 1, although axis 2 changed.
            std::vector<std::string> expected = {"SetDisplayedName()"};
            if (!row.refreshesOnNameChange)
                expected = {"SetSettingsName(Axis 1)"};
            else if (named)
                expected = {"SetSettingsName(Axis 1)", "Refresh()"};
            EXPECT_EQ(DialogOperations(row.dialogClass), expected);
            // The page's handle was not kept, so it is found as the child of the top window.
            // Destroying it leaves that place to the page of the next pass.
            DestroyWindow(GetWindow(top.m_hWnd, GW_CHILD));
        }
}

TEST_F(SettingsPageTest, TheNameCallbackCarriesThePageWindowWhereThePageRecordsIt) {
    for (const SettingsPageRow& row : SettingsPages()) {
        SCOPED_TRACE(row.pageClass);
        CTestSettingsItem* item = nullptr;
        HWND page = ShowNamedPage(row, true, &item);
        // Typing makes the dialog call back with the new text, which the page passes to its item;
        // nothing is saved here.
        Type(page, IDC_AXV_SETTINGS_NAME, "Typed");
        ASSERT_EQ(item->renamed.size(), 1u);
        EXPECT_EQ(item->renamed[0].name, "Typed");
        // Pages that do not record their window pass null, so the item cannot tell which page the
        // name came from.
        EXPECT_EQ(item->renamed[0].page, row.recordsWindow ? page : nullptr);
    }
}

TEST_F(SettingsPageTest, TheMoveConstraintsPageIgnoresContainersAndSeesTheSeriesSettingsSets) {
    ShowNamedPage(SettingsPageRowOf(SettingsPage::MoveConstraints), false);
    store::Builder builder;
    const GUID container = builder.Add(StoreClass::SettingsContainer, {{StoreAttribute::SettingsType, "3"}});
    // The container is linked below the settings set and committed before its change is announced,
    // so the page can find the object and still has to ignore it.
    builder.Link(settingsSet, container);
    ASSERT_EQ(builder.Commit(), S_OK);
    site.NotifyChange(container, OBCHANGE_MODIFIED, {0x58C00A01});
    EXPECT_TRUE(DialogOperations("CTrajSettingsDlg").empty());
    // Here the change is one of the settings set itself, which does not go through a settings
    // object of an axis.
    site.NotifyChange(settingsSet, OBCHANGE_MODIFIED, {0x58C000A3});
    EXPECT_EQ(DialogOperations("CTrajSettingsDlg"), std::vector<std::string>{"Refresh()"});
}

TEST_F(SettingsPageTest, TheAxisConfigurationPageAnswersTheAxisTypeAndRelaysTheFeedbackType) {
    CTestSettingsItem* item = NewItem(SettingsObject(StoreClass::AxisConfiguration, 1));
    HWND page = Show(NewView("CAxisConfigurationDisplay", item));
    EXPECT_EQ(item->refreshes, 1) << "once the dialog exists";
    // Starts at 7 so that the 0 expected below can only have been written by the dialog.
    ULONG axisType = 7;
    // The handler switches the module state before it calls the dialog. The counter only has to
    // grow, since other code may switch as well.
    const long switches = standin::ModuleStateSwitches();
    SendMessageA(page, PageMessage::AskAxisType, reinterpret_cast<WPARAM>(&axisType), 0);
    EXPECT_GT(standin::ModuleStateSwitches(), switches);
    EXPECT_EQ(axisType, 0u) << "an axis without a drive";
    EXPECT_EQ(CountOf(DialogOperations("CAxisConfigurationDlg"), "GetAxisInfo()"), 1);

    host.calls.clear();
    // Typing 3 makes the dialog report a new feedback type, which goes through
    // NotifyFeedbackTypeChanged and the item to the host, with 3 as the WPARAM.
    Type(page, IDC_AXV_VALUE_1, "3");
    ASSERT_EQ(HostCallsAt(18).size(), 1u);
    EXPECT_EQ(HostCallsAt(18)[0].message, PageMessage::FeedbackTypeChanged);
    EXPECT_EQ(HostCallsAt(18)[0].wParam, 3u);
    site.NotifyChange(SettingsObject(StoreClass::AxisConfiguration, 2), OBCHANGE_MODIFIED, {0x58C00A01});
    // One refresh came at creation, one with the edit and one with the change on axis 2, which
    // makes 3.
    EXPECT_EQ(item->refreshes, 3) << "the edit's item change, then the store change";
}

// A page scrolled to its bottom, then made tall enough to hide its bar and short again: the bar shows
// again where the dialog stands, at the top; the Center page resizes as every other page does.
TEST_F(SettingsPageTest, ABarShownAgainAfterAResizeStandsWhereTheDialogIs) {
    for (SettingsPage shown : {SettingsPage::Center, SettingsPage::Index, SettingsPage::ADC}) {
        const SettingsPageRow& row = SettingsPageRowOf(shown);
        SCOPED_TRACE(row.pageClass);
        HWND page = ShowPage(row, 1);
        // Both sizes are below the content, so the page needs its bars. The taller size further
        // down is 90 above the content height and hides the vertical one.
        const int width = row.content.cx - 85;
        const int height = row.content.cy - 90;
        MoveWindow(page, 0, 0, width, height, TRUE);
        standin::UseScrollBar(page, SB_VERT, SB_BOTTOM, 0);
        ASSERT_GT(GetScrollPos(page, SB_VERT), 0);
        // A dialog scrolled down stands above the page's top edge. Without this start the checks
        // after the resize would prove nothing.
        ASSERT_LT(RectInParent(DialogOf(page)).top, 0);
        MoveWindow(page, 0, 0, width, row.content.cy + 90, TRUE);
        EXPECT_EQ(RectInParent(DialogOf(page)).top, 0);
        MoveWindow(page, 0, 0, width, height, TRUE);
        EXPECT_EQ(GetScrollPos(page, SB_VERT), 0) << "the dialog is at the top";
        EXPECT_EQ(RectInParent(DialogOf(page)).top, 0);
        // One more step down shows that the bar works from the dialog's real place: at position p
        // the dialog's top is at -p.
        standin::UseScrollBar(page, SB_VERT, SB_LINEDOWN, 0);
        EXPECT_EQ(RectInParent(DialogOf(page)).top, -GetScrollPos(page, SB_VERT)) << "bar and dialog agree";
        DestroyWindow(page);
    }
}

TEST_F(SettingsPageTest, TheStepperSettingsPagePassesTheFeedbackTypeToItsDialog) {
    HWND page =
        Show(NewView("CStepperSettingsDisplay", NewItem(SettingsObject(StoreClass::AxisConfiguration, 1))));
    SendMessageA(page, PageMessage::FeedbackTypeChanged, 3, 0);
    // Counts one operation instead of comparing the whole list, because the calls of the creation
    // are still on record here.
    EXPECT_EQ(CountOf(DialogOperations("CStepperSettingsDlg"), "FeedbackTypeChagnedUpdate(3)"), 1);
}

} // namespace
