#include "demo_configuration.h"
#include "node_tree.h"
#include "provider_session.h"

#include <standin/advapi32.h>
#include <standin/kernel32.h>
#include <standin/responder_testing.h>

#include <gtest/gtest.h>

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

} // namespace
