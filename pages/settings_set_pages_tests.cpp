#include "pages/settings_set_pages.h"
#include "pages/testing/page_fixture.h"

#include "core/page_messages.h"

namespace {

using namespace page_fixture;

// IobHost::NotifyItem's code for a changed name.
constexpr ULONG kNameChanged = 0x200;

// The two settings-set pages for an item of board 2's settings set.
class SettingsSetPageTest : public PageFixture {
protected:
    // The base set-up has to run first: it builds the board that settingsSet names and the
    // provider and configuration that NewItem binds the item to.
    void SetUp() override {
        PageFixture::SetUp();
        item = NewItem(settingsSet, 0);
    }
    // Showing a page makes dialog calls of its own, such as SetBoardID. Clearing the log
    // afterwards leaves a test only the calls its own steps cause, but it also drops calls logged
    // earlier for a page already open.
    HWND ShowPage(const char* pageClass, int width = 640, int height = 480) {
        HWND page = Show(NewView(pageClass, item), width, height);
        standin::config::ClearDialogCalls();
        return page;
    }
    // A settings container of the settings type below the settings set.
    GUID AddContainer(ULONG settingsType) {
        store::Builder builder;
        const GUID container = builder.Add(StoreClass::SettingsContainer,
                                           {{StoreAttribute::SettingsType, std::to_string(settingsType)}});
        // The link puts the container below the settings set; without it the container would
        // belong to no configuration a page shows.
        builder.Link(settingsSet, container);
        EXPECT_EQ(builder.Commit(), S_OK);
        return container;
    }
    // A missing name reads as an empty string, so a comparison fails with a plain message instead
    // of an exception.
    std::string StoredName() const {
        return store::DurableValue(L"local", settingsSet, StoreAttribute::Name).value_or("");
    }
    int LineWidth(HWND page, int id) const { return RectInParent(Control(page, id)).Width(); }

    CTestSettingsItem* item = nullptr;
};

TEST_F(SettingsSetPageTest, EachPageHandsItsDialogTheBoardItsNameAndItsCallback) {
    const struct {
        const char* pageClass;
        const char* dialogClass;
        const char* topic;
    } pages[] = {
        {"CLogicalDisplay", "CLogicalSettingsDlg", "::/eISLcurrentSettingsTab.html"},
        {"CInitializationPreferencesDisplay", "InitializationPropertiesDlg",
         "::/eISLinitializationPreferencesTab.html"},
    };
    for (const auto& page : pages) {
        SCOPED_TRACE(page.pageClass);
        // Calls the view directly instead of through ShowPage, because the calls made during
        // creation are what is checked here and ShowPage would clear them.
        standin::config::ClearDialogCalls();
        IobItemView2* view = NewView(page.pageClass, item);
        HWND window = Show(view);
        EXPECT_EQ(DialogOperations(page.dialogClass),
                  (std::vector<std::string>{"SetBoardID(2)", "SetDisplayedName()", "SetCallbackFunction()"}));
        EXPECT_EQ(Text(Control(window, IDC_AXV_SETTINGS_NAME)), "Default");
        // Drops the host calls made while the page opened, so that the single call expected at
        // position 6 can only come from ActivateHelpTopic.
        host.calls.clear();
        view->ActivateHelpTopic();
        ASSERT_EQ(HostCallsAt(6).size(), 1u);
        EXPECT_EQ(HostCallsAt(6)[0].text, HelpAddress(page.topic));
        view->DestroyViewWindow();
    }
}

// Save to all axes hands neither dialog the flag; a name typed into either renames the settings set.
TEST_F(SettingsSetPageTest, SaveAppliesTheDialogAndRenamesTheSetAfterANewName) {
    // The two names differ on purpose: after the first round the store already holds "Renamed", so
    // only a new name proves that the second page wrote it.
    for (const auto& [pageClass, dialogClass, name] :
         {std::tuple{"CLogicalDisplay", "CLogicalSettingsDlg", "Renamed"},
          std::tuple{"CInitializationPreferencesDisplay", "InitializationPropertiesDlg", "Renamed again"}}) {
        SCOPED_TRACE(pageClass);
        HWND page = ShowPage(pageClass);
        SetWindowTextA(Control(page, IDC_AXV_SETTINGS_NAME), name);
        // The 1 is the flag for all axes; the empty argument list expected below shows that it is
        // not passed on. SendMessageA returns after the page has handled the save, so the store
        // can be read at once.
        SendMessageA(page, PageMessage::ApplyChanges, 1, 0);
        EXPECT_EQ(DialogOperations(dialogClass), std::vector<std::string>{"OnApplyChanges()"});
        EXPECT_EQ(StoredName(), name);
        DestroyWindow(page);
    }
}

TEST_F(SettingsSetPageTest, OnlyInitializationPreferencesRefreshesAndResets) {
    HWND current = ShowPage("CLogicalDisplay");
    HWND preferences = ShowPage("CInitializationPreferencesDisplay");
    // Both pages answer Refresh and ResetToDefaults with 0, so the return value cannot tell them
    // apart; only the dialog logs show which page acted.
    for (HWND page : {current, preferences}) {
        EXPECT_EQ(SendMessageA(page, PageMessage::Refresh, 0, 0), 0);
        EXPECT_EQ(SendMessageA(page, PageMessage::ResetToDefaults, 0, 0), 0);
        SendMessageA(page, PageMessage::SettingsNameChanged, reinterpret_cast<WPARAM>("Given"), 0);
    }
    EXPECT_EQ(DialogOperations("CLogicalSettingsDlg"), std::vector<std::string>{"SetSettingsName(Given)"});
    EXPECT_EQ(DialogOperations("InitializationPropertiesDlg"),
              (std::vector<std::string>{"Refresh()", "ResetToDefaults()", "SetSettingsName(Given)"}));
}

TEST_F(SettingsSetPageTest, CurrentSettingsStretchesItsFullAndIndentedLinesOnlyWhenItFits) {
    HWND page = ShowPage("CLogicalDisplay", 600, 480);
    // A page 600 wide gives full lines of 570, so the margins take 30; the indented lines are 120
    // shorter, 450.
    for (int line : {IDC_AXV_LINE_1, IDC_AXV_LINE_2, IDC_AXV_LINE_6})
        EXPECT_EQ(LineWidth(page, line), 570) << line;
    for (int line : {IDC_AXV_LINE_3, IDC_AXV_LINE_4, IDC_AXV_LINE_5})
        EXPECT_EQ(LineWidth(page, line), 450) << line;
    // At 300 the dialog no longer fits and the page scrolls. Lines that followed the width would
    // shrink to 270 and 150, so the unchanged 570 and 450 show that placement stops.
    MoveWindow(page, 0, 0, 300, 480, TRUE);
    EXPECT_NE(GetWindowLongA(page, GWL_STYLE) & WS_HSCROLL, 0);
    EXPECT_EQ(LineWidth(page, IDC_AXV_LINE_1), 570) << "they keep their widths";
    EXPECT_EQ(LineWidth(page, IDC_AXV_LINE_4), 450);
}

TEST_F(SettingsSetPageTest, CurrentSettingsFollowsADCContainersAndEveryOtherObjectOfItsConfiguration) {
    // 7 is the settings type CLogicalDisplay returns from GetSettingsType, 3 is another one. Both
    // containers later report the same attribute, so the type alone decides whether the dialog is
    // called.
    const GUID adc = AddContainer(7);
    const GUID trajectory = AddContainer(3);
    ShowPage("CLogicalDisplay");
    site.NotifyChange(adc, OBCHANGE_MODIFIED, {0x58C00A01});
    EXPECT_EQ(DialogOperations("CLogicalSettingsDlg"), std::vector<std::string>{"SetSettingsType()"});
    standin::config::ClearDialogCalls();
    site.NotifyChange(trajectory, OBCHANGE_MODIFIED, {0x58C00A01});
    EXPECT_TRUE(DialogOperations("CLogicalSettingsDlg").empty());
    site.NotifyChange(controller, OBCHANGE_MODIFIED, {StoreAttribute::CurrentSettings});
    EXPECT_EQ(DialogOperations("CLogicalSettingsDlg"), std::vector<std::string>{"SetSettingsType()"});
    standin::config::ClearDialogCalls();
    host.calls.clear();
    // The renamed object is one of the ADC settings below the set, yet the host must be told about
    // the settings set, the object the page's item is bound to.
    site.NotifyChange(SettingsObject(StoreClass::ADCSettings, 2), OBCHANGE_MODIFIED, {StoreAttribute::Name});
    EXPECT_EQ(DialogOperations("CLogicalSettingsDlg"), std::vector<std::string>{"SetDisplayedName()"});
    ASSERT_EQ(HostCallsAt(33).size(), 1u) << "a rename of any object";
    EXPECT_EQ(HostCallsAt(33)[0].objectId, settingsSet);
    EXPECT_EQ(HostCallsAt(33)[0].code, kNameChanged);
}

TEST_F(SettingsSetPageTest, InitializationPreferencesFollowsTheSettingsSetsByAttribute) {
    store::Builder builder;
    const GUID lumora = builder.Add(StoreClass::LumoraLogicalDevice, {{StoreAttribute::Name, "Lumora"}});
    ASSERT_EQ(builder.Commit(), S_OK);
    ShowPage("CInitializationPreferencesDisplay");
    // Attributes are handled one by one and duplicates are not merged: each Name gives
    // SetDisplayedName and Refresh, the 5 gives Refresh alone, five calls in all.
    site.NotifyChange(settingsSet, OBCHANGE_MODIFIED, {StoreAttribute::Name, StoreAttribute::Name, 5});
    EXPECT_EQ(DialogOperations("InitializationPropertiesDlg"),
              (std::vector<std::string>{"SetDisplayedName()", "Refresh()", "SetDisplayedName()", "Refresh()",
                                        "Refresh()"}));
    standin::config::ClearDialogCalls();
    // The attribute that has just refreshed the dialog for the settings set does nothing for a
    // Lumora device, an ADC settings object or an id the fixture never stored.
    site.NotifyChange(lumora, OBCHANGE_MODIFIED, {5});
    site.NotifyChange(SettingsObject(StoreClass::ADCSettings, 1), OBCHANGE_MODIFIED, {5});
    site.NotifyChange(GuidFromText("{0BADC0DE-0000-4000-8000-000000000002}"), OBCHANGE_MODIFIED, {5});
    EXPECT_TRUE(DialogOperations("InitializationPropertiesDlg").empty());
}

TEST_F(SettingsSetPageTest, ANewBoardReachesPreferencesWhenShownOrHiddenAndCurrentSettingsWhenShown) {
    HWND current = ShowPage("CLogicalDisplay");
    HWND preferences = ShowPage("CInitializationPreferencesDisplay");
    // The pages were opened with board 2 and changing the item sends them nothing; they pick up
    // board 6 when their window is next shown or hidden.
    item->SetNumbers(6, 0, 0);
    ShowWindow(current, SW_HIDE);
    ShowWindow(preferences, SW_HIDE);
    EXPECT_TRUE(DialogOperations("CLogicalSettingsDlg").empty());
    EXPECT_EQ(DialogOperations("InitializationPropertiesDlg"), std::vector<std::string>{"SetBoardID(6)"});
    ShowWindow(current, SW_SHOW);
    EXPECT_EQ(DialogOperations("CLogicalSettingsDlg"), std::vector<std::string>{"SetBoardID(6)"});
}

} // namespace
