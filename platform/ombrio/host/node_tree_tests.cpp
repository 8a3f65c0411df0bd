/*
 * Runs a provider module in a session, has a node tree show the provider's nodes, and checks the
 * text that comes out, along with commands, renames, record lookups and pictures of pages. Session
 * and tree write to one shared stream, which the tests read back. Both fixtures load the staged
 * registry, start the session and then hand the tree to the session's site; teardown clears the
 * tree, takes it from the site and stops the session, in that order. The first fixture shows the
 * provider's own nodes during setup, while the second adds a demo machine with its configuration
 * and leaves the showing to each test.
 */
#include "demo_configuration.h"
#include "demo_machine.h"
#include "node_tree.h"
#include "provider_session.h"

#include <pages/page_printer.h>
#include <pages/testing/picture_checks.h>

#include <standin/advapi32.h>
#include <standin/guid_text.h>
#include <standin/kernel32.h>
#include <standin/responder_testing.h>
#include <standin/store.h>
#include <standin/user32.h>

#include <gtest/gtest.h>

#include <filesystem>

#include <algorithm>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <unistd.h>

namespace {

// Shows the provider's nodes without a demo machine or a configuration, so the listing is already
// in the stream when a test body begins.
class NodeTreeTest : public ::testing::Test {
protected:
    // A failed ASSERT here leaves SetUp early: the test body is then skipped, but TearDown still
    // runs.
    void SetUp() override {
        ASSERT_TRUE(standin::LoadRegistryFile(standin::ToWindowsPath(STAGE_PATH "/registry.reg")));
        ASSERT_TRUE(session.Start()) << out.str();
        // Set before the first node is shown, so the site has its tree while the provider's nodes
        // are being shown.
        session.Site().SetTree(&tree);
        for (const ombrio::NodeRecord& node : ombrio::ProviderNodes(session.Provider(), session.ItemTypes()))
            tree.Show(session.Provider(), node);
    }
    void TearDown() override {
        // The tree lets go of its nodes while the session still runs, since they come from the
        // provider that the session started.
        tree.Clear();
        session.Site().SetTree(nullptr);
        session.Stop();
    }

    // Declared first, because the session and the tree are both built on this stream: members are
    // made in this order and destroyed in reverse, so the stream outlives its writers.
    std::ostringstream out;
    ombrio::ProviderSession session{standin::ToWindowsPath(MODULE_PATH), out};
    ombrio::NodeTree tree{out};
};

TEST_F(NodeTreeTest, ListsTheRootItemsMenusWithTheirStates) {
    const std::string listing = out.str();
    EXPECT_NE(listing.find("main menu: \"&Axivane\" >"), std::string::npos) << listing;
    // The extra blanks after "main menu:" are part of the match, so a change in how entries are
    // indented fails here.
    EXPECT_NE(listing.find("main menu:   \"Axivane &Configuration Help\" enabled"), std::string::npos)
        << listing;
    EXPECT_NE(listing.find("\"Axivane &Software Reference\" disabled"), std::string::npos)
        << "the staged documentation folder has no reference help";
}

TEST_F(NodeTreeTest, RunsACommandByItsText) {
    // The answer is scripted before the command runs, so that the help prompt finds it waiting.
    standin::ScriptedResponder responder;
    responder.HelpAnswer();
    // The entry is listed as "Axivane &Configuration Help": the text given here has neither its
    // capitals nor its ampersand, and still has to find it.
    EXPECT_TRUE(tree.RunCommand("axivane configuration help"));
    const std::vector<standin::Prompt> shown =
        standin::ScriptedResponder::PromptsOf(standin::PromptKind::Help);
    // ASSERT rather than EXPECT, because the next check reads the first prompt.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].path.find("Help\\axivane.chm::/Motion_and_Ombrio.html"), std::string::npos)
        << shown[0].path;
    EXPECT_FALSE(tree.RunCommand("No Such Entry"));
}

// The tree Ombrio shows for the demo machine, from its devices-and-interfaces nodes down.
class DemoTreeTest : public ::testing::Test {
protected:
    // The order matters: the machine is read before the configuration is opened on it, and the
    // store library is loaded before the session starts the module that looks for it.
    void SetUp() override {
        ASSERT_TRUE(standin::LoadRegistryFile(standin::ToWindowsPath(STAGE_PATH "/registry.reg")));
        std::string problem;
        machine =
            ombrio::SetUpMachine(standin::ToWindowsPath(STAGE_PATH "/Ombrio/demo-machine.xml"), &problem);
        ASSERT_TRUE(machine) << problem;
        // Ombrio's own store library, loaded as Ombrio has it: the module finds it by its name.
        storeLibrary = LoadLibraryA(standin::ToWindowsPath(STAGE_PATH "/Ombrio/obs.dll").c_str());
        ASSERT_NE(storeLibrary, nullptr);
        ASSERT_TRUE(session.Start()) << out.str();
        // Drops what the start of the session wrote, so a listing holds only what the test itself
        // shows.
        out.str("");
        configuration = ombrio::OpenLocalConfiguration("", *machine);
        ASSERT_NE(configuration, nullptr);
        // The tree is given the configuration and the remote systems' names before a test shows
        // any node.
        tree.SetConfiguration(configuration);
        tree.SetRemoteSystemNames(ombrio::RemoteSystemNames(*machine));
        session.Site().SetTree(&tree);
    }
    void TearDown() override {
        tree.Clear();
        session.Site().SetTree(nullptr);
        // The tree drops its pointer before the reference is released, so it never holds a
        // configuration that may be gone.
        tree.SetConfiguration(nullptr);
        // Still null when SetUp failed before the configuration was opened.
        if (configuration)
            configuration->Release();
        session.Stop();
        // Freed after the session has stopped, because the module uses this library while it runs.
        FreeLibrary(storeLibrary);
    }
    // The listing with the stage's folder replaced, and the ids of stored objects, which differ from
    // run to run, numbered in the order they first appear.
    std::string Listing() const {
        std::string listing = out.str();
        const std::string stage = standin::ToWindowsPath(STAGE_PATH);
        // Each search goes on from the place just replaced. The loop ends because "<stage>" does
        // not itself contain the stage's path.
        for (size_t at = listing.find(stage); at != std::string::npos; at = listing.find(stage, at))
            listing.replace(at, stage.size(), "<stage>");
        std::vector<std::string> objects;
        std::string numbered;
        // Matches only ids in braces with capital hex digits; an id written in another way stays
        // in the listing as it is.
        const std::regex guid(R"(\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\})");
        // From here on the listing must not change, since this iterator and the matches point into
        // it. That is why the folder is replaced first.
        auto last = listing.cbegin();
        for (std::sregex_iterator match(listing.begin(), listing.end(), guid), end; match != end; ++match) {
            numbered.append(last, (*match)[0].first);
            last = (*match)[0].second;
            const std::string text = match->str();
            // An id that no system's store holds is copied unchanged, so the comparison with the
            // expected tree still covers it.
            if (!IsStoredObject(text)) {
                numbered += text;
                continue;
            }
            // The number is the id's place in the list plus one: ids A, B, A become {object 1},
            // {object 2}, {object 1}. A new id goes to the end, and insert answers its place
            // there.
            auto known = std::find(objects.begin(), objects.end(), text);
            if (known == objects.end())
                known = objects.insert(objects.end(), text);
            numbered += "{object " + std::to_string(known - objects.begin() + 1) + "}";
        }
        // The text after the last id, or the whole listing when it has none.
        numbered.append(last, listing.cend());
        return numbered;
    }
    // Asks the local store first and then that of each remote system of the machine, so it needs
    // the machine that SetUp read.
    bool IsStoredObject(const std::string& text) const {
        const GUID id = standin::GuidFromText(text.c_str());
        if (standin::store::Exists(L"local", id))
            return true;
        for (const std::wstring& system : ombrio::RemoteSystemNames(*machine))
            if (standin::store::Exists(system, id))
                return true;
        return false;
    }
    std::ostringstream out;
    ombrio::ProviderSession session{standin::ToWindowsPath(MODULE_PATH), out};
    ombrio::NodeTree tree{out};
    // Empty until SetUp has read the machine file. The tests use it without asking, as their
    // bodies do not run when that failed.
    std::optional<standin::driver::Machine> machine;
    // A counted reference that the fixture owns and gives back in TearDown.
    IobsConfiguration* configuration = nullptr;
    HMODULE storeLibrary = nullptr;
};

// The expected tree is demo_tree.txt beside this test; a listing that differs is written to
// demo_tree.actual in the test's working folder, to be compared with it.
TEST_F(DemoTreeTest, ShowsTheWholeTreeOfEachSystemWithNamesIconsStatesMenusAndToolbars) {
    // The local system comes first and the remote ones follow in the machine's order. The expected
    // file depends on this, also through the numbers given to stored objects.
    tree.ShowOmbrioNode(session.Provider(), ombrio::LocalDevicesNode(), "Devices and Interfaces");
    for (const std::wstring& system : ombrio::RemoteSystemNames(*machine))
        tree.ShowOmbrioNode(session.Provider(), ombrio::RemoteDevicesNode(system), "Devices and Interfaces");
    std::ifstream file(DEMO_TREE_FILE);
    ASSERT_TRUE(file) << DEMO_TREE_FILE;
    std::stringstream expected;
    expected << file.rdbuf();
    const std::string listing = Listing();
    if (listing != expected.str())
        std::ofstream("demo_tree.actual") << listing;
    // Compares with EXPECT_TRUE so that a failure names the two files instead of printing both
    // whole listings.
    EXPECT_TRUE(listing == expected.str())
        << "the listing differs from " DEMO_TREE_FILE ", see demo_tree.actual";
}

// The provider's "Axivane Devices" node is one object shown on every system: it is found as each
// system's own node, whichever system's node was kept first.
TEST_F(DemoTreeTest, AnObjectShownOnSeveralSystemsIsFoundAsEachSystemsNode) {
    tree.ShowOmbrioNode(session.Provider(), ombrio::LocalDevicesNode(), "Devices and Interfaces");
    // The empty name stands for the local system.
    std::vector<std::wstring> systems{L""};
    for (const std::wstring& system : ombrio::RemoteSystemNames(*machine)) {
        tree.ShowOmbrioNode(session.Provider(), ombrio::RemoteDevicesNode(system), "Devices and Interfaces");
        systems.push_back(system);
    }
    // Without a remote system the loop below would check the local node alone and prove nothing
    // about sharing.
    ASSERT_GT(systems.size(), 1u) << "the demo machine has a remote system";
    constexpr GUID kDevices = standin::GuidFromText("{451C0D9D-EEF9-4C62-BB8F-0F34C4892DA5}");
    for (const std::wstring& system : systems) {
        SCOPED_TRACE(std::string(system.begin(), system.end()));
        BVIM record{};
        record.cbSize = sizeof(BVIM);
        record.guidObject = kDevices;
        // The local system is asked for with a null machine name; the check below reads null and
        // empty alike.
        record.bstrMachine = system.empty() ? nullptr : SysAllocString(system.c_str());
        EXPECT_EQ(tree.CompleteRecord(&record), S_OK);
        EXPECT_EQ(std::wstring(record.bstrMachine ? record.bstrMachine : L""), system);
        // The caller frees what the record holds after the call; both functions accept null.
        SysFreeString(record.bstrMachine);
        CoTaskMemFree(record.pTypeGuids);
        EXPECT_EQ(tree.NameOfObject(system, kDevices), "Axivane Devices");
    }
}

// Whether a page has controls that paint themselves (a page of an ActiveX control alone shows nothing
// of it).
bool ShowsControls(HWND page) {
    for (const standin::WindowRecord& record : standin::WindowTree(page))
        for (const char* control :
             {"Static", "Button", "Edit", "ComboBox", "ListBox", "SysListView32", "SysTreeView32"})
            if (record.className == control)
                return true;
    return false;
}

// Every page of every item of the demo machine is shown, as text and as a picture, without an error;
// each picture shows its page's controls (their texts and lines where they are), and pages of
// different controls (their classes, ids and places) have pictures that differ.
// The demo's items show every page class but three: the Sinusoidal Commutation and Stepper Settings
// pages come once an axis configuration's views are made again with its page open, and IO Mapping is
// a drive device's page, and the demo's software controller shows its drives as axes.
TEST_F(DemoTreeTest, EveryPageOfTheDemoMachineIsShownAsTextAndAsAPictureWithoutAnError) {
    // A folder of this run's own: other builds' suites may run at the same time.
    const std::filesystem::path pictures =
        std::filesystem::path(testing::TempDir()) / ("demo-pages-" + std::to_string(getpid()));
    std::filesystem::remove_all(pictures);
    std::filesystem::create_directories(pictures);
    ombrio::pages::PagePrinter pages(out);
    pages.SetPictureFolder(pictures.string());
    std::vector<std::string> flaws;
    // From the pixels of a picture to the control layouts that gave them. Pages with equal layouts
    // fall into one entry of the set, so a set of two means that different pages look the same.
    std::map<std::vector<COLORREF>, std::set<std::string>> pagesOfPicture;
    int pictured = 0;
    // The check only collects, and the results are judged once all pages are closed. It refers to
    // locals of this test, so it must not be called after they are gone.
    pages.SetPictureCheck([&](HWND window, const ombrio::pages::Picture& picture) {
        const std::string page = "picture " + std::to_string(++pictured) + ": ";
        for (const std::string& flaw : ombrio::pages::testing::MissingInk(window, picture))
            flaws.push_back(page + flaw);
        // Describes the layout by class, id and rectangle but not by text: two pages that differ
        // only in their texts count as the same page.
        std::string controls;
        for (const standin::WindowRecord& record : standin::WindowTree(window))
            controls += record.className + " " + std::to_string(record.id) + " (" +
                        std::to_string(record.rect.left) + ", " + std::to_string(record.rect.top) + ", " +
                        std::to_string(record.rect.right) + ", " + std::to_string(record.rect.bottom) + ")\n";
        // A page without such controls may rightly look like another one, so its picture is not
        // compared.
        if (ShowsControls(window))
            pagesOfPicture[picture.pixels].insert(controls);
    });
    // The session's host and the tree get the same printer, so its counts and pictures cover the
    // pages of both.
    session.Host().SetPages(&pages);
    tree.SetPages(&pages);
    tree.ShowOmbrioNode(session.Provider(), ombrio::LocalDevicesNode(), "Devices and Interfaces");
    for (const std::wstring& system : ombrio::RemoteSystemNames(*machine))
        tree.ShowOmbrioNode(session.Provider(), ombrio::RemoteDevicesNode(system), "Devices and Interfaces");
    // Pages are closed before the printer is taken from the tree and the host, and both let go of
    // it before it leaves this scope.
    pages.ClosePages();
    tree.SetPages(nullptr);
    session.Host().SetPages(nullptr);
    EXPECT_TRUE(flaws.empty()) << testing::PrintToString(flaws);
    for (const auto& [picture, windows] : pagesOfPicture)
        EXPECT_EQ(windows.size(), 1u) << "pages that differ, one picture:\n"
                                      << testing::PrintToString(windows);
    // Keeps the loop above from passing merely because no picture was collected.
    EXPECT_GT(pagesOfPicture.size(), 1u);
    const std::string listing = out.str();
    EXPECT_EQ(pages.Failures(), 0) << listing;
    EXPECT_EQ(static_cast<int>(pages.Pictures().size()), pages.PagesShown());
    // The title has to stand in a line such as : "Home" view, so the same word elsewhere in the
    // listing does not count.
    for (const char* title : {"General",
                              "Firmware",
                              "Onboard Memory Manager",
                              "Status",
                              "CANopen Settings",
                              "Network Device",
                              "Axivane Devices",
                              "Current Settings",
                              "Initialization Preferences",
                              "Vector Spaces",
                              "Sequence",
                              "Settings",
                              "Axis Configuration",
                              "Motion I/O",
                              "Control Loop Settings",
                              "Filter Settings",
                              "Torque Settings",
                              "Digital I/O Settings",
                              "Encoder Settings",
                              "Gearing Settings",
                              "ADC Settings",
                              "PWM Settings",
                              "Home",
                              "Index",
                              "Forward Limit",
                              "Reverse Limit",
                              "Center",
                              "Breakpoint and Trigger",
                              "Move Constraints",
                              "Trajectory Settings"})
        EXPECT_NE(listing.find(std::string(": \"") + title + "\" view"), std::string::npos) << title;
    std::filesystem::remove_all(pictures);
}

TEST_F(DemoTreeTest, ADeviceIsRenamedByItsNameAndABoardThatStopsAnsweringShowsItsErrorIcons) {
    // Set before the tree is shown, because the icons are listed while the nodes are being shown.
    standin::driver::InjectFault(
        {.function = "quel_read_csr_rtn", .board = 1, .status = -70205, .persistent = true});
    tree.ShowOmbrioNode(session.Provider(), ombrio::LocalDevicesNode(), "Devices and Interfaces");
    // Read through Listing() because the icon's path lies in the stage's folder. The image has to
    // follow directly below the board's name.
    EXPECT_NE(Listing().find("        name: \"Q624 Board 1\"\n"
                             "        image 0: <stage>\\Axivane\\Bin\\AxivaneUI.obx #107\n"),
              std::string::npos)
        << Listing();
    EXPECT_TRUE(tree.Rename("Q624 Board 1", "Bench"));
    // The text checks the whole exchange: the announcement, the result 0x0 and the name the item
    // has afterwards.
    EXPECT_NE(out.str().find("Renaming \"Q624 Board 1\"\nRenamed \"Q624 Board 1\" to \"Bench\": 0x0; the "
                             "item is named \"Bench\""),
              std::string::npos)
        << out.str();
    EXPECT_FALSE(tree.Rename("No Such Device", "Other"));
}

} // namespace
