#include "demo_configuration.h"
#include "demo_machine.h"
#include "node_tree.h"
#include "provider_session.h"

#include <standin/advapi32.h>
#include <standin/kernel32.h>
#include <standin/responder_testing.h>

#include <gtest/gtest.h>

#include <regex>
#include <sstream>

namespace {

class NodeTreeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(standin::LoadRegistryFile(standin::ToWindowsPath(STAGE_PATH "/registry.reg")));
        ASSERT_TRUE(session.Start()) << out.str();
        session.Site().SetTree(&tree);
        for (const ombrio::NodeRecord& node : ombrio::ProviderNodes(session.Provider(), session.ItemTypes()))
            tree.Show(session.Provider(), node);
    }
    void TearDown() override {
        tree.Clear();
        session.Site().SetTree(nullptr);
        session.Stop();
    }

    std::ostringstream out;
    ombrio::ProviderSession session{standin::ToWindowsPath(MODULE_PATH), out};
    ombrio::NodeTree tree{out};
};

TEST_F(NodeTreeTest, ListsTheRootItemsMenusWithTheirStates) {
    const std::string listing = out.str();
    EXPECT_NE(listing.find("main menu: \"&Axivane\" >"), std::string::npos) << listing;
    EXPECT_NE(listing.find("main menu:   \"Axivane &Configuration Help\" enabled"), std::string::npos)
        << listing;
    EXPECT_NE(listing.find("\"Axivane &Software Reference\" disabled"), std::string::npos)
        << "the staged documentation folder has no reference help";
}

TEST_F(NodeTreeTest, RunsACommandByItsText) {
    standin::ScriptedResponder responder;
    responder.HelpAnswer();
    EXPECT_TRUE(tree.RunCommand("axivane configuration help"));
    const std::vector<standin::Prompt> shown =
        standin::ScriptedResponder::PromptsOf(standin::PromptKind::Help);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].path.find("Help\\axivane.chm::/Motion_and_Ombrio.html"), std::string::npos)
        << shown[0].path;
    EXPECT_FALSE(tree.RunCommand("No Such Entry"));
}

// The tree Ombrio shows for the demo machine, from its devices-and-interfaces nodes down.
class DemoTreeTest : public ::testing::Test {
protected:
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
        out.str("");
        configuration = ombrio::OpenLocalConfiguration("", *machine);
        ASSERT_NE(configuration, nullptr);
        tree.SetConfiguration(configuration);
        tree.SetRemoteSystemNames(ombrio::RemoteSystemNames(*machine));
        session.Site().SetTree(&tree);
    }
    void TearDown() override {
        tree.Clear();
        session.Site().SetTree(nullptr);
        tree.SetConfiguration(nullptr);
        if (configuration)
            configuration->Release();
        session.Stop();
        FreeLibrary(storeLibrary);
    }
    // The listing with the stage's folder and the ids of stored objects, which differ from run to run,
    // replaced.
    std::string Listing() const {
        std::string listing = out.str();
        const std::string stage = standin::ToWindowsPath(STAGE_PATH);
        for (size_t at = listing.find(stage); at != std::string::npos; at = listing.find(stage, at))
            listing.replace(at, stage.size(), "<stage>");
        return std::regex_replace(listing, std::regex(R"(node \{[0-9A-F-]{36}\} of type \{01FB7F2C)"),
                                  "node {object} of type {01FB7F2C");
    }
    std::ostringstream out;
    ombrio::ProviderSession session{standin::ToWindowsPath(MODULE_PATH), out};
    ombrio::NodeTree tree{out};
    std::optional<standin::driver::Machine> machine;
    IobsConfiguration* configuration = nullptr;
    HMODULE storeLibrary = nullptr;
};

TEST_F(DemoTreeTest, ShowsTheCategoryOfEachSystemWithItsDevicesNamesIconsAndStates) {
    tree.ShowOmbrioNode(session.Provider(), ombrio::LocalDevicesNode(), "Devices and Interfaces");
    for (const std::wstring& system : ombrio::RemoteSystemNames(*machine))
        tree.ShowOmbrioNode(session.Provider(), ombrio::RemoteDevicesNode(system), "Devices and Interfaces");
    const std::string module = "<stage>\\Axivane\\Bin\\AxivaneUI.obx #";
    const std::string help = "<stage>\\Axivane\\Help\\axivane.chm::/";
    const std::string category =
        "{451C0D9D-EEF9-4C62-BB8F-0F34C4892DA5} of type {029EEF3E-A196-445D-855E-76454BD8237F}";
    const std::string expected =
        "node {445BED7A-A46D-419A-83AF-EB9A5F6E63ED} of type {029EEF3E-A196-445D-855E-76454BD8237F}: "
        "Ombrio's \"Devices and Interfaces\"\n"
        "  further item 0\n"
        "    state: 0x10\n"
        "    node " +
        category +
        "\n"
        "      name: \"Axivane Devices\"\n"
        "      image 0: " +
        module +
        "103\n"
        "      image 1: " +
        module +
        "102\n"
        "      state: 0x11\n"
        "      node {object} of type {01FB7F2C-69E3-4DBC-B3DB-5BD35B8B6F76}\n"
        "        name: \"Q624 Board 1\"\n"
        "        image 0: " +
        module +
        "103\n"
        "        image 1: " +
        module +
        "102\n"
        "        help 0: " +
        help +
        "eMLgeneralTab.html (context 0)\n"
        "        state: 0x11\n"
        "      node {object} of type {01FB7F2C-69E3-4DBC-B3DB-5BD35B8B6F76}\n"
        "        name: \"Virtual Q658 Board 2\"\n"
        "        image 0: " +
        module +
        "795\n"
        "        image 1: " +
        module +
        "796\n"
        "        help 0: " +
        help +
        "eMLgeneralTab.html (context 0)\n"
        "        state: 0x11\n"
        "      node {object} of type {01FB7F2C-69E3-4DBC-B3DB-5BD35B8B6F76}\n"
        "        name: \"Lumora Controller 3\"\n"
        "        image 0: " +
        module +
        "103\n"
        "        image 1: " +
        module +
        "102\n"
        "        help 0: " +
        help +
        "eMLgeneralTabLU.html (context 0)\n"
        "        state: 0x11\n"
        "node {BD22EB07-D448-428B-B664-9D4C0D016D22} of type {029EEF3E-A196-445D-855E-76454BD8237F} on "
        "LAB-PC: "
        "Ombrio's \"Devices and Interfaces\"\n"
        "  further item 0\n"
        "    state: 0x10\n"
        "    node " +
        category +
        " on LAB-PC\n"
        "      name: \"Axivane Devices\"\n"
        "      image 0: " +
        module +
        "103\n"
        "      image 1: " +
        module +
        "102\n"
        "      state: 0x11\n"
        "      node {object} of type {01FB7F2C-69E3-4DBC-B3DB-5BD35B8B6F76} on LAB-PC\n"
        "        name: \"Q624 Board 2\"\n"
        "        image 0: " +
        module +
        "107\n"
        "        image 1: " +
        module +
        "108\n"
        "        state: 0x11\n";
    EXPECT_EQ(Listing(), expected);
}

TEST_F(DemoTreeTest, ADeviceIsRenamedByItsNameAndABoardThatStopsAnsweringShowsItsErrorIcons) {
    standin::driver::InjectFault(
        {.function = "quel_read_csr_rtn", .board = 1, .status = -70205, .persistent = true});
    tree.ShowOmbrioNode(session.Provider(), ombrio::LocalDevicesNode(), "Devices and Interfaces");
    EXPECT_NE(Listing().find("        name: \"Q624 Board 1\"\n"
                             "        image 0: <stage>\\Axivane\\Bin\\AxivaneUI.obx #107\n"),
              std::string::npos)
        << Listing();
    EXPECT_TRUE(tree.Rename("Q624 Board 1", "Bench"));
    EXPECT_NE(out.str().find("Renamed \"Q624 Board 1\" to \"Bench\": 0x0; the item is named \"Bench\""),
              std::string::npos)
        << out.str();
    EXPECT_FALSE(tree.Rename("No Such Device", "Other"));
}

} // namespace
