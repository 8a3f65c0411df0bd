/*
 * Checks the settings items and the settings container against a recorded host, store and driver
 * library. The fixture builds a chain of device, settings set and container, and the tests create
 * items below it, run commands or notifications on them and then compare what was recorded: host
 * calls by their position number, page messages, requested page classes and stored values. Tests
 * that hold for every class loop over kClasses, while the others pick a class by its place there.
 * The recordings build up, so a test clears them just before the step it wants to measure.
 */
#include "tree/axis_configuration.h"
#include "tree/axis_item.h"
#include "tree/motion_container.h"
#include "tree/pwm_settings.h"
#include "tree/settings_categories.h"
#include "tree/testing/settings_fixture.h"
#include "tree/trajectory_settings.h"

#include <obview.h>
#include <standin/resources.h>

#include <functional>
#include <set>

namespace {

using namespace tree_fixture;
using Lines = std::vector<std::string>;

// The messages are written out as numbers, so a changed value in PageMessage shows up as a failing
// test.
constexpr UINT kApply = WM_USER + 1;
constexpr UINT kRefresh = WM_USER + 2;
constexpr UINT kReset = WM_USER + 3;
constexpr UINT kAskAxisType = WM_USER + 0x17;

// The attribute that numbers the settings of each class.
const std::pair<GUID, ULONG> kQ62xAxisSettings[] = {
    {ItemType::AxisConfiguration, 0x58C0004C},         {ItemType::AxisSettings, 0x58C000FF},
    {ItemType::CaptureAndCompareSettings, 0x58C00010}, {ItemType::ControlLoopSettings, 0x58C0005E},
    {ItemType::DigitalIOSettings, 0x58C00020},         {ItemType::ADCSettings, 0x58C0001A},
    {ItemType::EncoderSettings, 0x58C0001A},           {ItemType::GearingSettings, 0x58C0002B},
    {ItemType::HomeIndexSettings, 0x58C0003B},         {ItemType::PWMSettings, 0x58C0002B},
};

// Declared ahead because the two types need each other: the fixture's Item takes a SettingsClass,
// and the make function of a SettingsClass takes the fixture.
struct SettingsClass;

class SettingsItemsTest : public SettingsFixture {
public:
    // Public, unlike the other members, because the lambdas built by Class call it from outside
    // the fixture.
    template <class T> T* Make(const CBVIM& record) { return NewItem<T>(record); }

protected:
    // The order follows the tree from the top: the controller first, then the stored objects, then
    // the settings set item and last the container. Two nodes are stored, and the tests work on
    // nodes[1], whose settings carry the number 2.
    void SetUp() override {
        SettingsFixture::SetUp();
        device = Controller({.id = 2, .type = 31, .family = 3000, .axes = {{.number = 1}, {.number = 2}}});
        ASSERT_NE(device, nullptr);
        nodes = FillSettingsSet(StoreClass::SettingsContainer, {{StoreAttribute::SettingsType, "0"}},
                                {std::begin(kQ62xAxisSettings), std::end(kQ62xAxisSettings)}, 2);
        settingsSet = SettingsSetOf(device);
        ASSERT_NE(settingsSet, nullptr);
        container = NewItem<CMotionContainer>(RecordOf(nodes[1].node));
        ASSERT_NE(container, nullptr);
    }
    // The item of a class over the settings object of the second node.
    CSettingsItem* Item(const SettingsClass& cls);
    // The page classes of the views the item hands the host for the kind mask.
    std::vector<PageClass> Pages(CSettingsItem* item, ULONG kind = OBVIEW_PROPERTYPAGE) {
        // The record of requested pages is shared by all calls, so it is emptied first; the result
        // then holds the pages of this call alone.
        RequestedPages().clear();
        IUnknown** views = nullptr;
        ULONG count = 0;
        EXPECT_EQ(item->GetViews(kind, &views, &count), S_OK);
        // The caller owns a reference to each view and the array itself. Leaving them would keep
        // the views alive and disturb the lock count that a later test compares.
        for (ULONG i = 0; i < count; ++i)
            views[i]->Release();
        CoTaskMemFree(views);
        return RequestedPages();
    }
    // The word is the second half of the command key. The rows made by SettingsRow have 0 as their
    // last word unless told otherwise, so 0 is the word that runs a command.
    static HRESULT Run(CSettingsItem* item, const GUID& command, ULONG word = 0) {
        return item->Exec({command, word});
    }

    CMotionDevice* device = nullptr;
    std::vector<StoredNode> nodes;
    CLogicalDevice* settingsSet = nullptr;
    CMotionContainer* container = nullptr;
};

// A class of settings item, as the tests make and ask it.
struct SettingsClass {
    const char* name;
    size_t settings; // its object's place in kQ62xAxisSettings
    std::function<CSettingsItem*(SettingsItemsTest&, const CBVIM&)> make;
    // The command GUIDs, and the place of Save to All Axes among them.
    std::function<std::vector<GUID>()> commands;
    std::function<size_t()> saveToAllAxes;
    const char* topic;
};

// The lambdas capture nothing and ask T for its commands when they are called, so filling kClasses
// during static initialisation does not depend on the command tables being ready.
template <class T> SettingsClass Class(const char* name, size_t settings, const char* topic) {
    return {name,
            settings,
            [](SettingsItemsTest& fixture, const CBVIM& record) -> CSettingsItem* {
                return fixture.Make<T>(record);
            },
            [] {
                std::vector<GUID> ids;
                for (const ItemCommand<T>& command : T::Commands())
                    ids.push_back(command.id);
                return ids;
            },
            [] {
                // FindCommand returns a pointer into the table, so the distance from its start is
                // the index. In a table from SettingsCommandTable that is 5, after Initialize,
                // Change, Import, Export and Save. The class must have the command, because a null
                // result has no distance.
                const auto commands = T::Commands();
                return static_cast<size_t>(
                    FindCommand(commands, static_cast<int>(SettingsCommand::SaveToAllAxes)) -
                    commands.data());
            },
            topic};
}

// The order matters twice: the tests name classes by their place here, such as kClasses[5] for the
// ADC settings, and the second argument is the place of the class's object in kQ62xAxisSettings. A
// new class belongs at the end of both lists.
const SettingsClass kClasses[] = {
    Class<CAxisConfiguration>("CAxisConfiguration", 0, "::/eAxisConfigurationTab.html"),
    Class<CAxisSettings>("CAxisSettings", 1, "::/eASLmotionIOTab.html"),
    Class<CCaptureAndCompareSettings>("CCaptureAndCompareSettings", 2, "::/eASLbreakpointAndTriggerTab.html"),
    Class<CControlLoopSettings>("CControlLoopSettings", 3, "::/eASLcontrolLoopTab.html"),
    Class<CDigitalIOSettings>("CDigitalIOSettings", 4, "::/eDigitalIOSettingsTab.html"),
    Class<CADCSettings>("CADCSettings", 5, "::/eADCSettingsTab.html"),
    Class<CEncoderSettings>("CEncoderSettings", 6, "::/eEncoderSettingsTab.html"),
    Class<CGearingSettings>("CGearingSettings", 7, "::/eGearingSettingsTab.html"),
    Class<CHomeIndexSettings>("CHomeIndexSettings", 8, "::/eFRSLindexTab.html"),
    Class<CPWMSettings>("CPWMSettings", 9, "::/ePWMSettingsTab.html"),
};

CSettingsItem* SettingsItemsTest::Item(const SettingsClass& cls) {
    return cls.make(*this, RecordOf(nodes[1].settings[cls.settings]));
}

TEST_F(SettingsItemsTest, EachSettingsItemIsBuiltWithItsIconsStateHelpAndTheContainersNumbers) {
    for (const SettingsClass& cls : kClasses) {
        SCOPED_TRACE(cls.name);
        CSettingsItem* item = Item(cls);
        ASSERT_NE(item, nullptr);
        // Kind 0 is the closed icon and kind 1 the open one; kinds 2 and 3 must not give an icon.
        for (ULONG kind = 0; kind < 4; ++kind) {
            HICON icon = nullptr;
            standin::IconDescription description;
            const bool shown =
                item->GetImage(kind, &icon) == S_OK && standin::DescribeIcon(icon, description);
            EXPECT_EQ(shown, kind < 2);
            if (shown) {
                EXPECT_EQ(description.id, kind == 0 ? 116u : 122u);
            }
        }
        DWORD state = 0;
        EXPECT_EQ(item->GetState(&state), S_OK);
        // The value is 0x04 from the CSettingsItem constructor together with 0x10, which is set
        // elsewhere.
        EXPECT_EQ(state, 0x14u);
        BSTR help = nullptr;
        DWORD context = 0;
        ASSERT_EQ(item->GetHelpInfo(0, &help, &context), S_OK);
        const std::string text = Narrow(help);
        SysFreeString(help);
        EXPECT_EQ(text.substr(text.size() - std::strlen(cls.topic)), cls.topic);
        EXPECT_NE(text.find("Help\\axivane.chm::/"), std::string::npos);
        EXPECT_EQ(item->SettingsNumber(), 2u) << "its number attribute";
        EXPECT_EQ(item->SubId(), container->SubId());
        EXPECT_EQ(item->GetBoardID(), 2u) << "pulled down the chain";
    }
}

TEST_F(SettingsItemsTest, ASettingsNumberThatCannotBeReadIsZero) {
    // The fault is placed before the item is made, because the number is read during
    // initialisation. ReadNumber turns the failure into 0, and the result of InitializeSettings
    // comes from the base alone, so the item still comes into being.
    store::InjectFault({.method = "IobsObject::GetU32", .object = nodes[1].settings[5], .result = E_FAIL});
    CSettingsItem* item = Item(kClasses[5]);
    ASSERT_NE(item, nullptr) << "created all the same";
    EXPECT_EQ(item->SettingsNumber(), 0u);
}

TEST_F(SettingsItemsTest, EveryCommandRunsSaveToAllAxesHasNoStatusAndEveryStateStartsEnabled) {
    for (const SettingsClass& cls : kClasses) {
        SCOPED_TRACE(cls.name);
        CSettingsItem* item = Item(cls);
        ASSERT_NE(item, nullptr);
        const std::vector<GUID> commands = cls.commands();
        // The eight commands that SettingsCommandTable adds for every class and Save to All Axes
        // make nine.
        ASSERT_EQ(commands.size(), 9u);
        for (size_t i = 0; i < commands.size(); ++i) {
            host.calls.clear();
            EXPECT_EQ(Run(item, commands[i]), S_OK);
            EXPECT_EQ(Run(item, commands[i], 1), S_FALSE) << "word 1";
            OBCOMMANDSTATUS status{};
            status.key = {commands[i], 0};
            // A value set beforehand shows whether QueryStatus writes to the flags; it has to be 7
            // again afterwards, also for the command without a status.
            status.dwFlags = 7;
            const bool saveToAllAxes = i == cls.saveToAllAxes();
            EXPECT_EQ(item->QueryStatus(&status), saveToAllAxes ? S_FALSE : S_OK);
            EXPECT_EQ(status.dwFlags, 7u) << "the state stays as Ombrio proposed it";
            DWORD state = 0;
            EXPECT_EQ(item->GetCommandState({commands[i], 0}, &state), S_OK);
            EXPECT_EQ(state, 2u);
        }
    }
    CSettingsItem* adc = Item(kClasses[5]);
    CSettingsItem* encoder = Item(kClasses[6]);
    CSettingsItem* gearing = Item(kClasses[7]);
    // Place 4 is Save. The two classes show the same text for it but have different GUIDs, so the
    // encoder item does not know this one.
    EXPECT_EQ(Run(encoder, kClasses[5].commands()[4]), S_FALSE) << "the ADC item's Save";
    const GUID sharedSaveToAllAxes = GuidFromText("{D5271E5F-C676-4607-B54E-75725C427499}");
    EXPECT_EQ(Run(gearing, sharedSaveToAllAxes), S_OK);
    EXPECT_EQ(Run(adc, sharedSaveToAllAxes), S_FALSE) << "the ADC item has its own";
}

TEST_F(SettingsItemsTest, EveryClassShowsItsCommandsInTheSharedLayout) {
    CSettingsItem* adc = Item(kClasses[5]);
    // The exact positions are checked on the ADC item, and the loop below compares each class with
    // it. The entries inside the submenu count from 1 again, while the outer menu goes on with its
    // own numbers.
    EXPECT_EQ(PopupMenu(adc, Shown::Positions), (Lines{
                                                    "&Initialize Device @1",
                                                    "Initialization Settings > @2",
                                                    "  Change Current &Settings ... @1",
                                                    "  I&mport Settings ... @2",
                                                    "  &Export Settings ... @3",
                                                    "---- @7",
                                                    "&Save changes to current settings @11",
                                                    "Save to All Axes @15",
                                                    "---- @19",
                                                    "&Refresh values from current settings @23",
                                                    "---- @27",
                                                    "Reset to &defaults @31",
                                                    "---- @35",
                                                    "Re&name @39",
                                                }));
    EXPECT_EQ(Toolbar(adc, Shown::Positions),
              (Lines{"Initialize @1", "Change Settings @5", "---- @9", "Save @13", "Save to All Axes @17",
                     "---- @21", "Refresh @25", "---- @29", "Defaults @33", "---- @37"}));
    for (const SettingsClass& cls : kClasses) {
        SCOPED_TRACE(cls.name);
        CSettingsItem* item = Item(cls);
        EXPECT_EQ(PopupMenu(item, Shown::Texts, 0x2), PopupMenu(adc)) << "also on behalf of another object";
        EXPECT_EQ(Toolbar(item), Toolbar(adc));
        // Equal texts do not prove that the right commands lie behind them, since all classes
        // share the texts. The GUIDs of the command entries are therefore compared with the
        // class's own table; separators and submenus are passed over, and the set ignores order.
        testing_support::RecordingEntryList menu;
        item->FillPopupMenu(0, &menu);
        std::set<GUID, GuidBytesLess> shown;
        for (const testing_support::RecordedEntry& entry : menu.entries)
            if (entry.entry.dwKind == OBCEK_COMMAND)
                shown.insert(entry.entry.key.guidCommand);
        const std::vector<GUID> commands = cls.commands();
        EXPECT_EQ(shown, (std::set<GUID, GuidBytesLess>(commands.begin(), commands.end())));
    }
}

TEST_F(SettingsItemsTest, TheCommandsReachThePagesAndTheTreeAsEachClassSendsThem) {
    CSettingsItem* encoder = Item(kClasses[6]);
    const std::vector<GUID> commands = kClasses[6].commands();
    struct Case {
        size_t command;
        int position;
        std::pair<UINT, WPARAM> message;
    };
    // Each row is the place in the command table, the host call and the message. Save and Save to
    // All Axes send the same message and differ only in its parameter, 0 or 1. Refresh and reset
    // go out by object id, at position 19, and the saves at position 37.
    const Case cases[] = {
        {4, 37, {kApply, 0}},
        {5, 37, {kApply, 1}},
        {6, 19, {kRefresh, 0}},
        {7, 19, {kReset, 0}},
    };
    for (const Case& c : cases) {
        host.calls.clear();
        EXPECT_EQ(Run(encoder, commands[c.command]), S_OK);
        EXPECT_EQ(Messages(c.position), (std::vector<std::pair<UINT, WPARAM>>{c.message})) << c.command;
    }
    // Place 8 is Rename, which sends no page message but passes the item's object id to the host.
    host.calls.clear();
    Run(encoder, commands[8]);
    ASSERT_EQ(host.CallsAt(14).size(), 1u) << "Rename: the host starts the in-place rename";
    EXPECT_EQ(host.CallsAt(14)[0].objectId, nodes[1].settings[6]);
}

TEST_F(SettingsItemsTest, InitializeSavesOnlyModifiedItemsOnTheWayUpAndTheOthersAlwaysSave) {
    CSettingsItem* encoder = Item(kClasses[6]);
    const std::vector<GUID> commands = kClasses[6].commands();
    // The device is listed as well, because the settings set looks for it through the host before
    // it can pass the command on.
    host.listedItems = {nodes[1].settings[6], nodes[1].node, deviceId};
    host.calls.clear();
    Run(encoder, commands[0]);
    EXPECT_TRUE(Messages(19).empty()) << "nothing modified";
    EXPECT_TRUE(Messages(37).empty());
    EXPECT_EQ(host.CallsAt(21).size(), 1u) << "the settings set looks for the device";
    EXPECT_EQ(ControllerInitializations(2), 1u) << "the device initialized its controller";

    encoder->OnNotify(0, 0);
    container->OnNotify(0, 0);
    // Cleared only after the notifications, because marking the container already sends its pages
    // a refresh at position 37, which would otherwise be taken for a save.
    host.calls.clear();
    Run(encoder, commands[0]);
    EXPECT_EQ(Messages(19), (std::vector<std::pair<UINT, WPARAM>>{{kApply, 0}})) << "the item, by its id";
    EXPECT_EQ(Messages(37), (std::vector<std::pair<UINT, WPARAM>>{{kApply, 0}})) << "the container";
    EXPECT_TRUE(encoder->IsModified()) << "Initialize does not clear the mark";

    host.calls.clear();
    responder.SaveFileCancelled(); // the device's export dialog
    // Place 3 is Export. Each level saves before it calls its parent, so the recorded order runs
    // from the item upwards, and the device opens its dialog last. Neither the item's nor the
    // container's mark plays a part here, unlike with Initialize Device.
    Run(encoder, commands[3]);
    std::vector<GUID> saved;
    for (const testing_support::HostCall& call : host.CallsAt(37))
        saved.push_back(call.objectId);
    EXPECT_EQ(saved,
              (std::vector<GUID>{nodes[1].settings[6], nodes[1].node, settingsSet->Record().guidObject}))
        << "Export saves the item, the container and the settings set, in that order";
    EXPECT_EQ(host.CallsAt(21).size(), 1u);
    EXPECT_EQ(responder.PromptsOf(standin::PromptKind::SaveFile).size(), 1u) << "the device's export";
}

// Trajectory settings whose parent is no axis hand the commands to that parent as it is: below a
// container they take its sub-id, and the container passes the device's commands on.
TEST_F(SettingsItemsTest, TrajectorySettingsBelowAContainerForwardThroughTheContainer) {
    store::Builder builder;
    const GUID object =
        builder.Add(kTrajectoryClass, {{StoreAttribute::Name, "Trajectory"}, {0x58C000AA, "2"}});
    // The link below the second node makes the container the parent, and it has to be committed
    // before the item is created from the store.
    builder.Link(nodes[1].node, object);
    ASSERT_EQ(builder.Commit(), S_OK);
    auto* trajectory = NewItem<CTrajectorySettings>(RecordOf(object));
    ASSERT_NE(trajectory, nullptr);
    EXPECT_EQ(trajectory->SubId(), container->SubId());
    host.listedItems = {object, nodes[1].node, deviceId};
    // The command is looked up by its role, so this does not depend on the order of the trajectory
    // settings' table.
    const auto run = [&](SettingsCommand role) {
        host.calls.clear();
        trajectory->Exec({FindCommand(CTrajectorySettings::Commands(), static_cast<int>(role))->id, 0});
    };
    responder.SaveFileCancelled(); // the device's export dialog
    run(SettingsCommand::ExportSettings);
    std::vector<GUID> savedByRecord;
    for (const testing_support::HostCall& call : host.CallsAt(37))
        savedByRecord.push_back(call.objectId);
    // The trajectory object itself is not in the list: at position 37 only the two levels above it
    // appear.
    EXPECT_EQ(savedByRecord, (std::vector<GUID>{nodes[1].node, settingsSet->Record().guidObject}))
        << "the container's pages, then the settings set's";
    EXPECT_EQ(responder.PromptsOf(standin::PromptKind::SaveFile).size(), 1u) << "the device's export";
    run(SettingsCommand::InitializeDevice);
    EXPECT_EQ(ControllerInitializations(2), 1u);
}

TEST_F(SettingsItemsTest, TheViewsOfEachClassFollowTheirConditions) {
    // The ADC item offers its page for the property page kind and for 0, but not for 1 or 3.
    EXPECT_EQ(Pages(Item(kClasses[5])), std::vector<PageClass>{PageClass::CADCSettingsDisplay});
    EXPECT_TRUE(Pages(Item(kClasses[5]), 1).empty());
    EXPECT_TRUE(Pages(Item(kClasses[5]), 3).empty());
    EXPECT_EQ(Pages(Item(kClasses[5]), 0).size(), 1u);
    CSettingsItem* motionIO = Item(kClasses[1]);
    EXPECT_EQ(Pages(motionIO).size(), 1u) << "the unread board type code";
    // The same item is asked again after each change of the board type, so the list of views must
    // be worked out for each request. Type 28 adds the second page, and type 99 takes it away
    // again.
    motionIO->SetBoard(2, 28);
    EXPECT_EQ(Pages(motionIO),
              (std::vector<PageClass>{PageClass::CMotionIODisplay, PageClass::CMiscSettingsDisplay}));
    motionIO->SetBoard(2, 99);
    EXPECT_EQ(Pages(motionIO).size(), 1u);
    EXPECT_EQ(Pages(Item(kClasses[8])).front(), PageClass::CHomeIndexSettingsDisplay) << "family 3000";
    EXPECT_EQ(Pages(Item(kClasses[8])).size(), 5u);
}

TEST_F(SettingsItemsTest, AViewThatCannotBeMadeFailsTheViewsAndReleasesThoseAlreadyMade) {
    CSettingsItem* home = Item(kClasses[8]);
    ASSERT_EQ(Pages(home).size(), 5u);
    // The third of the five pages is refused, so two views exist when the failure comes and the
    // last two pages must not be requested: three requests in all.
    RefusedPage() = Pages(home)[2];
    RequestedPages().clear();
    // Taken after the earlier calls have released their views, so a difference at the end can come
    // only from the failing call.
    const LONG live = _Module.GetLockCount();
    IUnknown** views = nullptr;
    // The 7 is there to be left alone: a failing GetViews must not write a count.
    ULONG count = 7;
    EXPECT_EQ(home->GetViews(OBVIEW_PROPERTYPAGE, &views, &count), E_OUTOFMEMORY);
    RefusedPage().reset();
    EXPECT_EQ(RequestedPages().size(), 3u) << "the factory's failure ends the views";
    EXPECT_EQ(views, nullptr);
    EXPECT_EQ(count, 7u) << "nothing handed out";
    EXPECT_EQ(_Module.GetLockCount(), live) << "the two views made are released";
}

// Checks that the axis type comes from the open page at the time of the request, and that changes
// and saves reach the host as well as the pages.
TEST_F(SettingsItemsTest, TheAxisConfigurationAsksItsPageForTheAxisTypeAndTellsTheHostOfItsChanges) {
    ULONG answeredType = 0;
    // Plays the open page: the question carries a pointer in its parameter, and the answer is
    // written there. The variable is captured by reference, so assigning answeredType changes the
    // next answer. Type 0 adds no page, 1 the stepper page and 2 the commutation page.
    host.pages = [&](UINT message, WPARAM wParam) {
        if (message == kAskAxisType)
            *reinterpret_cast<ULONG*>(wParam) = answeredType;
    };
    CSettingsItem* item = Item(kClasses[0]);
    EXPECT_EQ(Pages(item), std::vector<PageClass>{PageClass::CAxisConfigurationDisplay});
    answeredType = 1;
    EXPECT_EQ(Pages(item), (std::vector<PageClass>{PageClass::CAxisConfigurationDisplay,
                                                   PageClass::CStepperSettingsDisplay}));
    answeredType = 2;
    EXPECT_EQ(Pages(item), (std::vector<PageClass>{PageClass::CAxisConfigurationDisplay,
                                                   PageClass::CSinusoidalCommutationDisplay}));
    host.calls.clear();
    Pages(item, 1);
    EXPECT_EQ(host.CallsAt(19).size(), 1u) << "asked whatever the kind";

    host.calls.clear();
    item->OnNotify(0, 0);
    ASSERT_EQ(host.CallsAt(3).size(), 1u);
    EXPECT_EQ(host.CallsAt(3)[0].code, 16u);
    host.calls.clear();
    item->OnNotify(1, 0);
    // The whole list is compared by index because the order counts: the pages save first, and the
    // host is told afterwards.
    ASSERT_EQ(host.calls.size(), 2u);
    EXPECT_EQ(host.calls[0].position, 37);
    EXPECT_EQ(host.calls[1].position, 33);
    EXPECT_EQ(host.calls[1].code, 1494u);
    EXPECT_FALSE(item->IsModified());
}

// The first part asks a loop below a container, which has no torque page; the cases then put loops
// below axes, where the torque page is shown and the filter page depends on controller kind,
// driver family and settings number.
TEST_F(SettingsItemsTest, TheControlLoopsTorquePageBelongsToAnAxisAndItsFilterPageToTheController) {
    auto* belowContainer = static_cast<CControlLoopSettings*>(Item(kClasses[3]));
    ASSERT_NE(belowContainer, nullptr);
    EXPECT_FALSE(belowContainer->ShowsTorque());
    EXPECT_TRUE(belowContainer->ShowsFilter()) << "controller kind 5";
    EXPECT_EQ(Pages(belowContainer),
              (std::vector<PageClass>{PageClass::CControlLoopDisplay, PageClass::CStictionSettingsDisplay}));

    struct Case {
        ULONG kind;
        ULONG family;
        int settingsNumber;
        bool filter;
    };
    // With kinds 8 and 9 and family 1000 the filter belongs to settings 1 and not to settings 2.
    // Kind 9 with family 3000 hides it even for settings 1, and kind 7 shows it for settings 2.
    const Case cases[] = {
        {9, 1000, 1, true}, {9, 1000, 2, false}, {9, 3000, 1, false},
        {8, 1000, 1, true}, {8, 1000, 2, false}, {7, 3000, 2, true},
    };
    // Each case gets a board number of its own, 10 to 15, so that no controller meets the one of
    // an earlier case.
    int board = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(board);
        CMotionDevice* software = Controller({.id = board,
                                              .type = 99,
                                              .family = c.family,
                                              .drives = {{.type = 2001, .id = 1, .axis = 1}},
                                              .kind = c.kind});
        ASSERT_NE(software, nullptr);
        const auto axes = FillSettingsSet(kFamily1000Axis, {{StoreAttribute::AxisNumber, "1"}},
                                          {{kControlLoopClass, 0x58C0005E}}, 2);
        // Called for its effect: the settings set item has to exist before the axes are created
        // below it.
        SettingsSetOf(software);
        for (const StoredNode& node : axes) {
            auto* axis = NewItem<CPluggableDevice>(RecordOf(node.node));
            ASSERT_NE(axis, nullptr);
            axis->SetBoard(board, 99);
        }
        // Settings numbers start at 1 and the nodes at 0, so settings 2 is axes[1].
        auto* loop = NewItem<CControlLoopSettings>(RecordOf(axes[c.settingsNumber - 1].settings[0]));
        ASSERT_NE(loop, nullptr);
        EXPECT_TRUE(loop->ShowsTorque()) << "below an axis";
        EXPECT_EQ(loop->ControllerType(), c.kind);
        EXPECT_EQ(loop->ShowsFilter(), c.filter);
        ++board;
    }
}

// Unlike an unreadable settings number, an unknown board ends the initialisation. The library's
// status comes back unchanged as the result, and the library calls must be properly bracketed on
// this path too.
TEST_F(SettingsItemsTest, AControlLoopWhoseBoardTheLibraryDoesNotKnowIsNotCreated) {
    axvinit::InjectFault({.function = "AXVInit_GetBoardAttribute", .status = -30001});
    HRESULT initialized = S_OK;
    EXPECT_EQ(NewItem<CControlLoopSettings>(RecordOf(nodes[1].settings[3]), &initialized), nullptr);
    EXPECT_EQ(initialized, -30001);
    EXPECT_TRUE(axvinit::UnbracketedCalls().empty());
}

TEST_F(SettingsItemsTest, AHomeAndIndexItemOfDriverFamily1000HasNoHomePage) {
    CMotionDevice* family1000 = Controller({.id = 7, .type = 31, .family = 1000, .axes = {{.number = 1}}});
    ASSERT_NE(family1000, nullptr);
    const auto axes = FillSettingsSet(StoreClass::SettingsContainer, {{StoreAttribute::SettingsType, "0"}},
                                      {{ItemType::HomeIndexSettings, 0x58C0003B}}, 1);
    // The settings set and the container are made only so that the home item finds its parents
    // and, through them, the board ID and the driver family.
    SettingsSetOf(family1000);
    NewItem<CMotionContainer>(RecordOf(axes[0].node));
    auto* home = NewItem<CHomeIndexSettings>(RecordOf(axes[0].settings[0]));
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->BoardId(), 7u) << "taken at its initialisation";
    const std::vector<PageClass> pages = Pages(home);
    // One page fewer than the five of family 3000: the home page is missing, and the index page
    // moves to the front.
    ASSERT_EQ(pages.size(), 4u);
    EXPECT_EQ(pages.front(), PageClass::CIndexSettingsDisplay);
}

// Position 18 is the message sent by page window, as RelayRename does it. Three classes relay the
// name once; the others must not send anything there.
TEST_F(SettingsItemsTest, OnlyItemsThatRelayRenamesPassANewNameToTheirOtherPages) {
    for (const SettingsClass& cls : kClasses) {
        host.calls.clear();
        Item(cls)->OnRenamed("New name", nullptr);
        const std::string name = cls.name;
        const bool relays =
            name == "CAxisConfiguration" || name == "CAxisSettings" || name == "CHomeIndexSettings";
        EXPECT_EQ(host.CallsAt(18).size(), relays ? 1u : 0u) << name;
    }
}

// A settings item holds its board ID only once something asks for it; the rename asks.
TEST_F(SettingsItemsTest, ARenameNamesTheItemsBoardAndCategoryToTheLibrary) {
    CSettingsItem* adc = Item(kClasses[5]);
    ASSERT_EQ(adc->Rename(L"Fast ADC"), S_OK);
    ASSERT_FALSE(axvinit::ResourceRenames().empty());
    EXPECT_EQ(axvinit::ResourceRenames().back().board, 2u);
    EXPECT_EQ(axvinit::ResourceRenames().back().category, 137u);
    // Read back from the store and not from the item, so the new name must have been committed.
    EXPECT_EQ(store::DurableValue(L"local", nodes[1].settings[5], StoreAttribute::Name), "Fast ADC");
}

} // namespace

namespace {

using namespace tree_fixture;

TEST_F(SettingsItemsTest, AContainerShowsThePagesOfItsKind) {
    struct Case {
        const char* kind;
        std::vector<PageClass> pages;
    };
    // Kinds 6 and 10 have no settings page of their own and get the container's general page,
    // while kind 11 gathers three pages. The first four kinds and kind 12 show exactly one
    // specific page.
    const Case cases[] = {
        {"5", {PageClass::CDigitalIOSettingsDisplay}},
        {"7", {PageClass::CADCSettingsDisplay}},
        {"8", {PageClass::CEncoderSettingsDisplay}},
        {"9", {PageClass::CPWMSettingsDisplay}},
        {"12", {PageClass::CBPandHSCSettingsDisplay}},
        {"6", {PageClass::CMotionContainerDisplay}},
        {"10", {PageClass::CMotionContainerDisplay}},
        {"11",
         {PageClass::CControlLoopDisplay, PageClass::CStictionSettingsDisplay,
          PageClass::CMiscSettingsDisplay}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        store::Builder builder;
        const GUID object =
            builder.Add(StoreClass::SettingsContainer, {{StoreAttribute::SettingsType, c.kind}});
        // Each case hangs a further container below the same settings set, which is where the new
        // item gets its board ID.
        builder.Link(settingsSet->Record().guidObject, object);
        ASSERT_EQ(builder.Commit(), S_OK);
        auto* kind = NewItem<CMotionContainer>(RecordOf(object));
        ASSERT_NE(kind, nullptr);
        EXPECT_EQ(kind->BoardId(), 2u) << "from the settings set";
        EXPECT_EQ(Pages(kind), c.pages);
        EXPECT_TRUE(Pages(kind, 1).empty());
    }
}

// Two separate notifications each send a refresh, even though the container is already marked
// after the first.
TEST_F(SettingsItemsTest, AContainerRefreshesItsPagesWhenModifiedButNotFromInsideThatRefresh) {
    host.calls.clear();
    container->OnNotify(0, 0);
    container->OnNotify(0, 0);
    EXPECT_EQ(Messages(37).size(), 2u);
    host.calls.clear();
    // Plays a page that reports a change while it refreshes. Without a guard each refresh would
    // cause a notification and that another refresh, without end. Here the outer notification
    // sends one message, the inner one sends none, and the mark is still set.
    host.pages = [&](UINT message, WPARAM) {
        if (message == WM_USER + 2)
            container->OnNotify(0, 0);
    };
    container->OnNotify(0, 0);
    EXPECT_EQ(Messages(37).size(), 1u) << "the page's change arrives during the refresh";
    EXPECT_TRUE(container->IsModified());
}

TEST_F(SettingsItemsTest, AContainersPagesLearnANewNameOnlyOnceTheStoreHasIt) {
    host.calls.clear();
    ASSERT_EQ(container->Rename(L"Axis Two"), S_OK);
    // The parameter is a pointer whose value the test cannot know, so it is taken from the message
    // itself; what is checked is the message number and that there is exactly one.
    EXPECT_EQ(Messages(37), (std::vector<std::pair<UINT, WPARAM>>{{WM_USER + 4, Messages(37).at(0).second}}));
    EXPECT_EQ(host.CallsAt(33).at(0).code, 0x200u);
    host.calls.clear();
    // With the commit refused, the stored name must stay at Axis Two from the first rename, and
    // the pages must not hear of a name that was not kept.
    store::InjectFault({.method = "IobsConfiguration::Commit", .result = E_ACCESSDENIED});
    EXPECT_EQ(container->Rename(L"Refused"), E_ACCESSDENIED);
    EXPECT_TRUE(Messages(37).empty());
    EXPECT_EQ(host.CallsAt(33).at(0).code, 0x200u) << "the host is told in any case";
    EXPECT_EQ(store::DurableValue(L"local", nodes[1].node, StoreAttribute::Name), "Axis Two");
    // Neither rename of the container reaches the driver library, whereas renaming an ADC item
    // does.
    EXPECT_EQ(axvinit::ResourceRenames().size(), 0u) << "the store rename alone";
}

} // namespace
