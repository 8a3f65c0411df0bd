/*
 * Checks which commands a device puts into its context menu and toolbar, depending on whether it
 * is local, mapped or part of a remote system, and on its controller type. The fixture makes a
 * device, PopupMenu or Toolbar turns the built entries into text lines, and the tests compare
 * those lines in order. Two leading spaces stand for one submenu level, @ gives the position, and
 * # gives a sub-command number other than 0. A fault that shapes the device's kind is injected
 * before the device is made, while faults in reading the settings names follow it.
 */
#include "tree/testing/device_fixture.h"
#include "tree/testing/menu_listing.h"

#include "delay_load/axvinit.h"

namespace {

using namespace tree_fixture;
using Lines = std::vector<std::string>;

class DeviceMenusTest : public DeviceFixture {
protected:
    // The board's controller-enabled attribute, as the library keeps it.
    static void SetEnabled(int board, ULONG enabled) {
        const CComPtr<IAXVInitServices> services = AXVInitServices();
        // A failing ASSERT leaves just this helper, not the test that called it, so the test then
        // goes on with the attribute unset.
        ASSERT_NE(services, nullptr);
        ASSERT_EQ(services->SetAttribute(board, 0, 0, AXVINIT_ENABLED, enabled), 0);
    }
};

TEST_F(DeviceMenusTest, ALocalControllersMenuReachesTheHostAtItsPositions) {
    // The first name is the current one when no index is passed, so the copy submenu leaves out
    // "Default" and lists "Spare" alone, with its list index 1 as the sub-command number.
    CMotionDevice* device = Controller({.id = 1, .type = 31, .axes = {{.number = 1}}}, {"Default", "Spare"});
    ASSERT_NE(device, nullptr);
    // Positions are counted per menu level: the settings submenu starts again at 1 and the copy
    // submenu at 0, while the top level goes on at 7 after the submenu and then rises by 4 for
    // each entry.
    EXPECT_EQ(PopupMenu(device, Shown::Positions),
              (Lines{
                  "&Initialize Device @1",
                  "Initialization Settings > @2",
                  "  Change Current &Settings ... @1",
                  "  I&mport Settings ... @2",
                  "  &Export Settings ... @3",
                  "  Copy settings from... > @4",
                  "    Spare @0 #1",
                  "---- @7",
                  "Change Board ID... @11",
                  "---- @15",
                  "&Save Initialization Settings as Controller Defaults @19",
                  "Restore Factory Defaults to Controller Defaults @23",
                  "---- @27",
                  "&Remove Device @31",
              }));
    // These two buttons carry the toolbar texts of their table rows, so "Initialize" stands here
    // where the menu says "&Initialize Device".
    EXPECT_EQ(Toolbar(device, Shown::Positions), (Lines{"Initialize @1", "Change Settings @5", "---- @9"}));
}

TEST_F(DeviceMenusTest, EachKindOfDeviceShowsItsOwnCommands) {
    struct Case {
        const char* device;
        // The device is made when the loop reaches its case, not while the table is built, so the
        // boards and faults of a later case are not yet set up during an earlier one.
        std::function<CMotionDevice*()> make;
        Lines menuAfterSettings; // after "Initialization Settings" and its separator
        Lines toolbar;
    };
    const Lines localToolbar = {"Initialize", "Change Settings", "----"};
    const std::vector<Case> cases = {
        {"enabled software controller",
         [&] { return Controller({.id = 3, .type = 99}); },
         {"Add Axis...", "----", "Disable Controller", "Change Board ID...", "----",
          "&Save Initialization Settings as Controller Defaults",
          "Restore Factory Defaults to Controller Defaults", "----"},
         localToolbar},
        {"disabled software controller",
         [&] {
             // The attribute is written while the board exists and has to outlast its removal. The
             // device made afterwards for the same board id then reads it as disabled and offers
             // Enable Controller.
             driver::AddBoard({.id = 4, .type = 99});
             SetEnabled(4, 0);
             driver::RemoveBoard(4);
             return Controller({.id = 4, .type = 99});
         },
         {"Add Axis...", "----", "Enable Controller", "Change Board ID...", "----",
          "&Save Initialization Settings as Controller Defaults",
          "Restore Factory Defaults to Controller Defaults", "----"},
         localToolbar},
        {"mapped device",
         [&] { return Mapped({.id = 5, .type = 31}); },
         {"Change Board ID...", "----", "&Save Initialization Settings as Controller Defaults",
          "Restore Factory Defaults to Controller Defaults", "----", "Remove device from remote system",
          "Unmap Remote Device"},
         {"Initialize", "Change Settings", "----", "Unmap Remote Device", "----"}},
        {"mapped device of kind 0",
         [&] {
             // The fault must be in place before the device is made, because the failed attribute
             // read is what leaves the kind at 0. BuildLocalPopupMenu then skips the removal from
             // the remote system but still offers the unmapping.
             axvinit::InjectFault(
                 {.function = "IAXVInitServices::GetAttribute", .board = 6, .status = -30002});
             return Mapped({.id = 6, .type = 31});
         },
         {"Change Board ID...", "----", "&Save Initialization Settings as Controller Defaults",
          "Restore Factory Defaults to Controller Defaults", "----", "Unmap Remote Device"},
         {"Initialize", "Change Settings", "----", "Unmap Remote Device", "----"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device);
        CMotionDevice* device = c.make();
        ASSERT_NE(device, nullptr);
        const Lines menu = PopupMenu(device);
        // Guards the range of five lines taken next; the sixth line is the title of the copy
        // submenu, whose entries are left to other tests.
        ASSERT_GE(menu.size(), 6u);
        EXPECT_EQ(Lines(menu.begin(), menu.begin() + 5),
                  (Lines{"&Initialize Device", "Initialization Settings >", "  Change Current &Settings ...",
                         "  I&mport Settings ...", "  &Export Settings ..."}));
        // The settings submenus hold no separator of their own, so the first one found ends them,
        // however many names the copy submenu lists. The exact match works because positions are
        // not shown here.
        const auto separator = std::find(menu.begin(), menu.end(), "----");
        ASSERT_NE(separator, menu.end());
        EXPECT_EQ(Lines(separator + 1, menu.end()), c.menuAfterSettings);
        EXPECT_EQ(Toolbar(device), c.toolbar);
    }
}

TEST_F(DeviceMenusTest, ADeviceOfARemoteSystemOffersItsMappingBoardIdAndRemoval) {
    CMotionDevice* device = Remote(0);
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(PopupMenu(device, Shown::Positions),
              (Lines{"&Map to local machine @1", "Change Board ID... @5", "&Remove Device @9"}));
    // A remote device's toolbar command is added with its menu text, hence the ampersand, and
    // building stops before the buttons for initialization and settings.
    EXPECT_EQ(Toolbar(device), Lines{"&Map to local machine"});
}

TEST_F(DeviceMenusTest, TheSaveDefaultsHelpOfALumoraControllerSpeaksOfTheDevice) {
    for (ULONG type : {99u, 31u}) {
        // The remainder gives each type its own board id: 99 becomes 3 and 31 stays 31.
        CMotionDevice* device = Controller({.id = static_cast<int>(type % 32), .type = type});
        ASSERT_NE(device, nullptr);
        testing_support::RecordingEntryList list;
        // The entries are recorded directly because the text lines used by the other tests do not
        // show an entry's help.
        device->FillPopupMenu(0, &list);
        const auto saveDefaults =
            std::find_if(list.entries.begin(), list.entries.end(), [](const auto& entry) {
                return entry.text == L"&Save Initialization Settings as Controller Defaults";
            });
        ASSERT_NE(saveDefaults, list.entries.end());
        // An entry without help becomes an empty text, so the search below fails as an ordinary
        // expectation.
        const std::wstring help = saveDefaults->help.value_or(L"");
        EXPECT_NE(help.find(type == 99 ? L"to the device as the controller defaults" : L"to onboard FLASH"),
                  std::wstring::npos)
            << Narrow(help);
    }
}

TEST_F(DeviceMenusTest, TheCopySubmenuOffersEverySettingsSetButTheCurrentOneByItsPlaceInTheList) {
    struct Case {
        const char* situation;
        int board;
        std::vector<std::string> names;
        size_t current;
        Lines entries;
    };
    // The sub-command number is the index in the full list, while the position counts just the
    // entries shown. With B current among A, B, C and D, C has index 2 but position 1. The
    // comparison is case-sensitive, so "tune" stays on offer beside a current "Tune", and a
    // current name of 255 characters has to be matched whole to be left out.
    const std::vector<Case> cases = {
        {"four names, the second current", 2, {"A", "B", "C", "D"}, 1, {"A @0", "C @1 #2", "D @2 #3"}},
        {"only the current one", 3, {"Default"}, 0, {}},
        {"a name differing in case", 4, {"Tune", "tune"}, 0, {"tune @0 #1"}},
        {"a current name of 255 characters", 5, {std::string(255, 'N'), "Spare"}, 0, {"Spare @0 #1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.situation);
        CMotionDevice* device = Controller({.id = c.board, .type = 31}, c.names, c.current);
        ASSERT_NE(device, nullptr);
        const Lines menu = PopupMenu(device, Shown::Positions);
        const auto title = std::find(menu.begin(), menu.end(), "  Copy settings from... > @4");
        ASSERT_NE(title, menu.end());
        Lines entries;
        // Entries of the copy submenu are two levels deep and so start with four spaces. The loop
        // ends at the first shallower line, which follows the title at once when the submenu is
        // empty.
        for (auto line = title + 1; line != menu.end() && line->rfind("    ", 0) == 0; ++line)
            entries.push_back(line->substr(4));
        EXPECT_EQ(entries, c.entries);
    }
}

TEST_F(DeviceMenusTest, TheCopySubmenuIsEmptyWhenTheLibraryCannotListTheNames) {
    CMotionDevice* device = Controller({.id = 2, .type = 31}, {"A", "B"});
    ASSERT_NE(device, nullptr);
    for (const char* function :
         {"IAXVInitServices::GetSettingsNameCount", "IAXVInitServices::GetSettingsNames"}) {
        SCOPED_TRACE(function);
        axvinit::InjectFault({.function = function, .board = 2, .status = -30005});
        const Lines menu = PopupMenu(device);
        const auto title = std::find(menu.begin(), menu.end(), "  Copy settings from... >");
        ASSERT_NE(title, menu.end());
        // The submenu is opened and closed outside the check of Collect, so its title stays and
        // the top-level separator comes directly after it.
        EXPECT_EQ(*(title + 1), "----");
        EXPECT_EQ(device->SettingsNames().Count(), 0u) << "nothing half filled stays behind";
    }
}

// The command accepts the places 0 to 100: a name further down the list would run nothing.
TEST_F(DeviceMenusTest, TheCopySubmenuOffersNoNamePastTheCommandsLastPlace) {
    std::vector<std::string> names;
    for (int i = 0; i < 103; ++i)
        names.push_back("Set " + std::to_string(i));
    CMotionDevice* device = Controller({.id = 2, .type = 31}, names);
    ASSERT_NE(device, nullptr);
    const Lines menu = PopupMenu(device, Shown::Positions);
    // Indices 0 to 100 are 101 names, and leaving out the current one at index 0 gives 100
    // entries. "Set 100" is therefore the last, at position 99 with number 100, while "Set 101"
    // and "Set 102" are dropped.
    EXPECT_EQ(std::count_if(menu.begin(), menu.end(),
                            [](const std::string& line) { return line.rfind("    ", 0) == 0; }),
              100);
    EXPECT_NE(std::find(menu.begin(), menu.end(), "    Set 100 @99 #100"), menu.end());
    EXPECT_EQ(device->SettingsNames().Count(), 103u) << "the list keeps every name";
}

TEST_F(DeviceMenusTest, WhenTheCurrentNameCannotBeReadEveryNameIsOffered) {
    CMotionDevice* device = Controller({.id = 2, .type = 31}, {"A", "B"});
    ASSERT_NE(device, nullptr);
    // Without a readable current name the comparison excludes neither entry, so A, which would
    // otherwise be left out as the current one, is offered as well.
    axvinit::InjectFault({.function = "IAXVInitServices::GetStringAttribute", .board = 2, .status = -30005});
    const Lines menu = PopupMenu(device);
    EXPECT_NE(std::find(menu.begin(), menu.end(), "    A"), menu.end());
    EXPECT_NE(std::find(menu.begin(), menu.end(), "    B"), menu.end());
}

} // namespace
