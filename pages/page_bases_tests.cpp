/*
 * Checks the base classes of the pages against the fixture's store, host and change service. The
 * filter tests call OnObjectChanged directly through Change and count what CTestDisplay hears,
 * while the observer test sends its changes through the service. The help and callback tests build
 * a CMainDisplay and read the calls recorded by the host and the item.
 */
#include "pages/main_display.h"
#include "pages/motion_display.h"
#include "pages/motion_observer.h"
#include "pages/testing/page_fixture.h"

#include <AxivaneConfig.h>

#include <algorithm>

namespace {

using namespace page_fixture;

// A page's window face with a filter whose outcome the test reads: which classes it ignores, its
// settings type, and how often it heard of a name or a settings change.
class CTestDisplay : public CMotionDisplay {
public:
    CMotionItemUI* GetItem() override { return item; }
    void SetIndexNumber(ULONG) override {}
    // With ignoreAll off no class is ignored, which lets a test look at the other rules of the
    // filter alone; with it on, only the classes in `watched` get through.
    BOOL IsIgnoredClass(const GUID& cls) override {
        return ignoreAll && std::find(watched.begin(), watched.end(), cls) == watched.end();
    }
    void OnNameChanged() override { ++names; }
    void OnSettingsChanged() override { ++settings; }
    ULONG GetSettingsType() override { return settingsType; }

    CMotionItemUI* item = nullptr;
    bool ignoreAll = true;
    std::vector<GUID> watched;
    ULONG settingsType = 0;
    int names = 0;
    int settings = 0;
};

class PageBaseTest : public PageFixture {
protected:
    // A settings container of the settings type below the settings set.
    GUID AddContainer(const char* settingsType) {
        store::Builder builder;
        // The type is given to the store as text and read back by the filter as a number, so "7"
        // here matches a settingsType of 7.
        const GUID container =
            builder.Add(StoreClass::SettingsContainer, {{StoreAttribute::SettingsType, settingsType}});
        // The link makes the settings set refer to the container, which is what GetParentObject
        // later finds as its parent.
        builder.Link(settingsSet, container);
        EXPECT_EQ(builder.Commit(), S_OK);
        return container;
    }
    // The default attribute is not the name id, so a change that passes the filter adds one to
    // `settings` and nothing to `names`.
    void Change(CTestDisplay& display, const GUID& object, std::vector<ULONG> attributes = {0x58C00A01}) {
        display.OnObjectChanged(object, static_cast<ULONG>(attributes.size()), attributes.data());
    }
};

TEST_F(PageBaseTest, AChangeReachesAPageOnlyForObjectsOfClassesItWatches) {
    CTestDisplay display;
    display.item = NewItem(SettingsObject(StoreClass::ADCSettings, 1));
    display.watched = {StoreClass::ADCSettings};
    Change(display, SettingsObject(StoreClass::ADCSettings, 2));
    // The item's object and its parent are the same as in the change before; only the class
    // differs, so the count stays at 1.
    Change(display, SettingsObject(StoreClass::PWMSettings, 1));
    EXPECT_EQ(display.settings, 1);
    // The settings sets of the four series always pass, even where every class is ignored.
    display.watched.clear();
    Change(display, settingsSet);
    EXPECT_EQ(display.settings, 2);
}

TEST_F(PageBaseTest, AChangeIsDroppedWhenTheItemsObjectHasNoParentOrTheObjectIsUnknown) {
    store::Builder builder;
    // Nothing is linked to this object, so GetParentObject returns empty for it and even a change
    // of the settings set is dropped.
    const GUID orphan = builder.Add(StoreClass::ADCSettings);
    ASSERT_EQ(builder.Commit(), S_OK);
    CTestDisplay display;
    display.ignoreAll = false;
    display.item = NewItem(orphan);
    Change(display, settingsSet);
    display.item = NewItem(SettingsObject(StoreClass::ADCSettings, 1));
    // This time the item's object has a parent, but the configuration finds no object with the
    // changed id.
    Change(display, GuidFromText("{00000000-0000-0000-0000-0000000000AB}"));
    EXPECT_EQ(display.settings + display.names, 0);
}

TEST_F(PageBaseTest, AStoreFailureWhileTheClassesAreReadDropsTheChangeQuietly) {
    CTestDisplay display;
    display.ignoreAll = false;
    display.item = NewItem(SettingsObject(StoreClass::ADCSettings, 1));
    // The fault is set after the item exists, so it strikes while the filter reads the classes.
    // Change goes through no observer, so an exception that got out of the filter would fail the
    // test.
    store::InjectFault({.method = "IobsClass::GetID", .count = 0});
    Change(display, SettingsObject(StoreClass::ADCSettings, 2));
    EXPECT_EQ(display.settings, 0);
}

// The chain is container, settings set, controller. Changes of a sibling and of the settings set,
// the direct parent, leave the count at 0; the controller's change raises it to 1.
TEST_F(PageBaseTest, APageOfAContainerHearsOnlyOfItsGrandparent) {
    CTestDisplay display;
    display.ignoreAll = false;
    display.item = NewItem(AddContainer("7"));
    Change(display, SettingsObject(StoreClass::ADCSettings, 1));
    Change(display, settingsSet);
    EXPECT_EQ(display.settings, 0);
    Change(display, controller);
    EXPECT_EQ(display.settings, 1);
}

// The page's type is 7. A container of type 3 differs, one without the attribute makes the read
// fail, and both are dropped; only the container of type 7 is counted.
TEST_F(PageBaseTest, AChangedContainerReachesOnlyPagesOfItsSettingsType) {
    CTestDisplay display;
    display.ignoreAll = false;
    display.settingsType = 7;
    display.item = NewItem(SettingsObject(StoreClass::ADCSettings, 1));
    Change(display, AddContainer("3"));
    store::Builder builder;
    const GUID untyped = builder.Add(StoreClass::SettingsContainer);
    builder.Link(settingsSet, untyped);
    ASSERT_EQ(builder.Commit(), S_OK);
    Change(display, untyped);
    EXPECT_EQ(display.settings, 0);
    Change(display, AddContainer("7"));
    EXPECT_EQ(display.settings, 1);
}

// The first name id takes the name change, so a second one falls through to the settings branch
// and gives 1 and 1. Three other ids still make a single settings change, and an empty list calls
// neither handler.
TEST_F(PageBaseTest, TheFirstNameIdIsANameChangeAndAnyOtherIdOneSettingsChange) {
    const struct {
        std::vector<ULONG> attributes;
        int names;
        int settings;
    } cases[] = {
        {{StoreAttribute::Name, StoreAttribute::Name}, 1, 1},
        {{StoreAttribute::Name}, 1, 0},
        {{0x58C00A01, 0x68C00A02, 0x58C0001A}, 0, 1},
        {{}, 0, 0},
    };
    CTestDisplay display;
    display.ignoreAll = false;
    display.item = NewItem(SettingsObject(StoreClass::ADCSettings, 1));
    for (const auto& c : cases) {
        // The display is shared by all cases, so its counters must start each one at zero.
        display.names = display.settings = 0;
        Change(display, SettingsObject(StoreClass::ADCSettings, 2), c.attributes);
        EXPECT_EQ(display.names, c.names);
        EXPECT_EQ(display.settings, c.settings);
    }
}

TEST_F(PageBaseTest, TheObserverServesALivePageAndTheItemEachOnItsOwn) {
    CTestSettingsItem* item = NewItem(SettingsObject(StoreClass::ADCSettings, 1));
    CTestDisplay display;
    display.ignoreAll = false;
    display.item = item;
    CComObject<CMotionOmbrioObserver>* observer = nullptr;
    ASSERT_EQ(CComObject<CMotionOmbrioObserver>::CreateInstance(&observer), S_OK);
    // CreateInstance returns an object with no references. This one is the test's own and keeps
    // the observer alive after Detach, until the Release below.
    observer->AddRef();
    ASSERT_EQ(observer->Advise(), S_OK);
    observer->SetDisplay(&display);
    observer->SetItem(item);
    const GUID changed = SettingsObject(StoreClass::ADCSettings, 2);
    site.NotifyChange(changed, OBCHANGE_MODIFIED, {0x58C00A01});
    // The observer skips a page whose window does not exist yet, while the item is already told of
    // the same change.
    EXPECT_EQ(display.settings, 0) << "a page without a window";
    EXPECT_EQ(item->hostChanges, std::vector<GUID>{changed});

    ASSERT_TRUE(display.CreateEx(0, nullptr, "", WS_CHILD, CRect(0, 0, 10, 10), &top, 0));
    site.NotifyChange(changed, OBCHANGE_MODIFIED, {0x58C00A01});
    EXPECT_EQ(display.settings, 1);
    EXPECT_EQ(item->hostChanges.size(), 2u);

    observer->Detach();
    EXPECT_TRUE(site.observers.empty());
    // Calls the observer directly, as a late delivery would, with both targets already forgotten:
    // the item stays at 2 changes.
    observer->OnChange(changed, OBCHANGE_MODIFIED, 0, nullptr);
    EXPECT_EQ(item->hostChanges.size(), 2u);
    observer->Release();
    // The window has to go before `display` leaves the scope, since the CWnd object lives on the
    // stack.
    display.DestroyWindow();
}

TEST_F(PageBaseTest, ThePageRegistersTheHelpFilesContextHelpForItsItem) {
    CTestSettingsItem* item = NewItem(SettingsObject(StoreClass::ADCSettings, 1));
    CMainDisplay display(item);
    // The host's calls are read by number: 7 holds what SetContextHelp received, and 6 below holds
    // what ShowHelpTopic received. Constructing the page makes exactly one call of the first kind.
    ASSERT_EQ(HostCallsAt(7).size(), 1u);
    EXPECT_EQ(HostCallsAt(7)[0].text, HelpAddress("::/contexthelp/IDC_DEFAULT_CONTEXT_HELP.html"));
    EXPECT_EQ(HostCallsAt(7)[0].objectId, SettingsObject(StoreClass::ADCSettings, 1));
    EXPECT_EQ(display.Configuration(), static_cast<IobsConfiguration*>(local));
    // A page without a topic leaves the host's help as it is.
    display.ActivateHelpTopic();
    EXPECT_TRUE(HostCallsAt(6).empty());
}

TEST_F(PageBaseTest, AHelpPathOfAnyLengthIsRegisteredWhole) {
#ifdef _WIN32
    // The system's module paths are at most MAX_PATH long: the longest there is, in the installation.
    const std::string prefix = kInstallFolder + "\\";
    // The run of f's fills the module path up to MAX_PATH - 1, that is 259 characters, which
    // leaves room for the terminator. The registered help text is then 302 characters long, so a
    // buffer of MAX_PATH would cut it.
    const std::string folder =
        prefix + std::string(MAX_PATH - 1 - prefix.size() - strlen("\\Axivane\\Bin\\AxivaneUI.obx"), 'f') +
        "\\Axivane\\";
#else
    // Here the module path has 269 characters: 252 for the folder and 17 for the file below it.
    const std::string folder = "Z:\\" + std::string(240, 'f') + "\\Axivane\\";
#endif
    // The module handle must be replaced before the page is built, because the constructor works
    // out the help file's path.
    _Module.m_hInst = standin::ModuleHandleForPath(folder + "Bin\\AxivaneUI.obx");
    CMainDisplay display(NewItem(SettingsObject(StoreClass::ADCSettings, 1)));
    const std::string expected = folder + "Help\\axivane.chm::/contexthelp/IDC_DEFAULT_CONTEXT_HELP.html";
    ASSERT_EQ(HostCallsAt(7).size(), 1u);
    EXPECT_EQ(HostCallsAt(7)[0].text, std::wstring(expected.begin(), expected.end()));
}

TEST_F(PageBaseTest, TheDialogCallbackAnswersEachCodeAsItsOperation) {
    CTestSettingsItem* item = NewItem(SettingsObject(StoreClass::ADCSettings, 1));
    CMainDisplay display(item);
    // Removes the context help registered by the constructor, so that the counts below belong to
    // the callback alone.
    host.calls.clear();
    const char name[] = "Fast axis";
    const char topic[] = "::/eTopic.html";
    auto callback = [&](const char* argument, int code) {
        return CMainDisplay::DialogCallback(static_cast<int>(reinterpret_cast<INT_PTR>(argument)), code,
                                            &display);
    };
    EXPECT_EQ(callback(name, AXV_CALLBACK_NAME_CHANGED), 0);
    ASSERT_EQ(item->renamed.size(), 1u);
    EXPECT_EQ(item->renamed[0].name, name);
    EXPECT_EQ(item->renamed[0].page, nullptr) << "a page that recorded no window";
    EXPECT_EQ(callback(nullptr, AXV_CALLBACK_ITEM_CHANGED), 0);
    EXPECT_EQ(item->refreshes, 1);
    EXPECT_EQ(callback(topic, AXV_CALLBACK_SHOW_HELP), 0);
    ASSERT_EQ(HostCallsAt(7).size(), 1u);
    EXPECT_EQ(HostCallsAt(7)[0].text, HelpAddress("::/eTopic.html"));
    // None of these codes may reach the host or the item, so the totals checked afterwards remain
    // one host call, one rename and one refresh.
    for (int code : {int{AXV_CALLBACK_FEEDBACK_TYPE_CHANGED}, int{AXV_CALLBACK_RESERVED}, 9, 0})
        EXPECT_EQ(callback(name, code), 0);
    EXPECT_EQ(host.calls.size(), 1u);
    EXPECT_EQ(item->renamed.size(), 1u);
    EXPECT_EQ(item->refreshes, 1);
}

} // namespace
