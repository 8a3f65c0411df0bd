// The situations a machine file sets up, each printed through the host: the machine file of each in
// machines/ and what the tree shows of it; then what the host keeps between starts and what it runs
// in one start.
#include "testing/host_run.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;
using testing::Not;

using host_testing::HostRun;

// Fixes the host's path, so that the tests give only arguments. No folder is passed on, and the
// tests name their files by full path.
HostRun RunHost(const std::vector<std::string>& arguments) {
    return host_testing::RunHost(HOST_PATH, arguments);
}

// The tree as printed, without the host's messages.
std::string Tree(const std::string& output) {
    // Collects the lines from the "Tree:" heading on, the heading included. Without a heading the
    // loop does not run and the result is empty.
    std::string tree;
    size_t at = output.find("Tree:\n");
    for (size_t end; at != std::string::npos && at < output.size(); at = end + 1) {
        end = output.find('\n', at);
        // The last line may lack its line end. It then reaches to the end of the output, and the
        // next start, one past that, ends the loop.
        if (end == std::string::npos)
            end = output.size();
        const std::string line = output.substr(at, end - at);
        // A line that begins with "Export of" ends the tree, while one that begins with "host: "
        // is only skipped, as messages may stand between the tree's lines.
        if (line.rfind("Export of", 0) == 0)
            break;
        if (line.rfind("host: ", 0) != 0)
            tree += line + "\n";
    }
    return tree;
}

// Gives the full path of a file in the folder of machine files.
std::string Machine(const char* name) {
    return std::string(MACHINES_PATH) + "/" + name;
}

// One machine file with texts its tree must and must not contain. The file's name also becomes the
// test's name.
struct Situation {
    const char* file;
    std::vector<std::string> shown;    // each a run of lines of the tree
    std::vector<std::string> notShown; // none of these
};

// Texts of several lines include line ends and indentation, so they check nesting and neighbouring
// lines as well as wording; a change to the printout's layout has to be followed here. A forbidden
// text can be narrower than it looks: the row of drive-classes.xml expects "Remove Axis" and
// forbids only two such entries directly below each other. Likewise settings-sets.xml must show
// the name "Production", but no enabled menu entry of that name.
const Situation kSituations[] = {
    {"settings-sets.xml",
     {"name: \"Production\"",
      "menu:   \"Copy settings from...\" >\n        menu:     \"Commissioning\" enabled\n"
      "        menu:     \"Service\" enabled\n        menu:   < \"Copy settings from...\"",
      "name: \"Feed\"", "name: \"Spindle\""},
     {"name: \"Default\"", "\"Production\" enabled"}},
    {"mapped-device.xml",
     {"name: \"Lab Board on LAB-PC (5)\"\n        image 0: <module> #774\n        image 1: <module> #775",
      "menu: \"Unmap Remote Device\" enabled", "menu: \"Remove device from remote system\" disabled"},
     {}},
    {"remote-answers.xml",
     {"name: \"Lab Lumora on LAB-PC (1)\"\n        image 0: <module> #778",
      "name: \"Old Board on LAB-PC (2)\"\n        image 0: <module> #774\n        image 1: <module> #775\n"
      "        help 0: <help>::/eMLgeneralTab.html (context 0)\n        state: 0x11\n"
      "        menu: \"&Initialize Device\" disabled",
      "name: \"Lost Board on LAB-PC (3)\"\n        image 0: <module> #777"},
     {}},
    {"unreadable-type.xml",
     {"name: \"Untyped Board\"\n        image 0: <module> #103",
      "name: \"Untyped Mapping\"\n        image 0: <module> #103"},
     {}},
    {"kind-0.xml", {"menu: \"Unmap Remote Device\" enabled"}, {"Remove device from remote system"}},
    {"disabled-controller.xml", {"menu: \"Enable Controller\" enabled"}, {"Disable Controller"}},
    {"init-failure.xml", {"name: \"Silent Board\""}, {"{5EA8BBE1-FA2E-4557-8309-AEC9394226AD}"}},
    {"container-kinds.xml",
     {"name: \"Digital Inputs\"\n              image 0: <module> #116\n              image 1: <module> #122\n"
      "              help 0: <help>::/eDigitalIOSettingsTab.html",
      "name: \"Analog Inputs\"\n              image 0: <module> #116\n              image 1: <module> #122\n"
      "              help 0: <help>::/eADCSettingsTab.html"},
     {}},
    {"drive-classes.xml",
     {"name: \"X axis\"", "menu: \"Remove Axis\" enabled", "name: \"Valve Bank\""},
     {"menu: \"Remove Axis\" enabled\n              menu: \"Remove Axis\""}},
    {"motion-io-in-set.xml",
     {"name: \"Axis 1\"", "name: \"Loose Motion I/O\"\n              image 0: <module> #116\n"
                          "              image 1: <module> #122\n"
                          "              help 0: <help>::/eASLmotionIOTab.html"},
     {}},
    {"references.xml",
     {"name: \"Board Trajectory\"", "name: \"Board PWM\"", "name: \"Lumora Trajectory\""},
     {"name: \"Lumora PWM\""}},
};

class MachineSituations : public testing::TestWithParam<Situation> {};

TEST_P(MachineSituations, ShowWhatTheTreeShowsOfThem) {
    const HostRun run = RunHost({"--machine", Machine(GetParam().file)});
    // Ends the test when the run failed, since the checks for absent texts would also hold for an
    // empty tree.
    ASSERT_EQ(run.status, 0) << run.output;
    std::string tree = Tree(run.output);
    // The paths of the module and the help file depend on where the stage lies, so each is
    // replaced by a fixed word before comparing. A path such as Z:\stage\Axivane\Bin\AxivaneUI.obx
    // becomes "<module>", and the number after it stays to be checked.
    for (const auto& [from, to] :
         {std::pair<std::string, std::string>{R"(\S*\\Axivane\\Bin\\AxivaneUI\.obx)", "<module>"},
          {R"(\S*\\Axivane\\Help\\axivane\.chm)", "<help>"}})
        tree = std::regex_replace(tree, std::regex(from), to);
    for (const std::string& shown : GetParam().shown)
        EXPECT_THAT(tree, HasSubstr(shown)) << GetParam().file << "\n" << tree;
    for (const std::string& notShown : GetParam().notShown)
        EXPECT_THAT(tree, Not(HasSubstr(notShown))) << GetParam().file;
}

INSTANTIATE_TEST_SUITE_P(Host, MachineSituations, testing::ValuesIn(kSituations),
                         [](const testing::TestParamInfo<Situation>& info) {
                             // Test names take no dots or hyphens, so "settings-sets.xml" becomes
                             // "settingssets". The names must differ, so two files may not differ
                             // in their hyphens alone.
                             std::string name = info.param.file;
                             name = name.substr(0, name.find('.'));
                             name.erase(std::remove(name.begin(), name.end(), '-'), name.end());
                             return name;
                         });

// Gives each test an empty folder for the files that one start of the host writes and the next one
// reads.
class HostStarts : public testing::Test {
protected:
    void SetUp() override {
        // A folder of this run's own: other builds' suites may run the same case at the same time.
        folder =
            fs::temp_directory_path() /
            ("host-starts-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) +
             "-" + std::to_string(getpid()));
        // A process id can come round again, so the folder of a run that never reached TearDown
        // may still be there; an old configuration in it would be taken for one of this test.
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }
    std::string PathOf(const char* name) const { return (folder / name).string(); }
    fs::path folder;
};

// The remote systems come from the machine file at every start with the same ids, so that a mapping
// made in one start finds its remote controller in the next, and the same configuration prints the
// same tree.
TEST_F(HostStarts, TwoStartsWithTheSameConfigurationPrintTheSameTree) {
    const std::string configuration = PathOf("configuration.xml");
    // The configuration file does not exist before this start. The mapping is made here, and the
    // two starts that follow run no command, so they show what was kept.
    const HostRun mapping =
        RunHost({"--configuration", configuration, "--run", "Q624 Board 2 > Map to local machine"});
    // Without the mapping the comparisons below would say nothing about it, so the test ends here
    // if the command failed.
    ASSERT_THAT(mapping.output, HasSubstr("Ran \"Q624 Board 2 > Map to local machine\": 0x0"))
        << mapping.output;
    const HostRun first = RunHost({"--configuration", configuration});
    const HostRun second = RunHost({"--configuration", configuration});
    EXPECT_EQ(Tree(first.output), Tree(second.output));
    // The text stops after "image 0: ", because a path that depends on the stage comes next.
    EXPECT_THAT(Tree(first.output), HasSubstr("name: \"Q624 Board 2 on LAB-PC (4)\"\n"
                                              "        image 0: "));
    // remote-answers.xml expects image #777 for "Lost Board on LAB-PC (3)"; here no node of the
    // tree may show it.
    EXPECT_THAT(Tree(first.output), Not(HasSubstr("#777")))
        << "the mapped device finds its remote controller";
    EXPECT_THAT(Tree(first.output), HasSubstr("name: \"Q624 Board 2 on LAB-PC (4)\""));
}

TEST_F(HostStarts, ADisabledControllerStaysDisabledInTheNextStart) {
    const std::string configuration = PathOf("configuration.xml");
    // The three commands run in the order given. The second names a menu entry that is there only
    // once the first has run, and the third leaves the controller disabled for the next start.
    const HostRun disabling = RunHost(
        {"--configuration", configuration, "--run", "Lumora Controller 3 > Disable Controller", "--run",
         "Lumora Controller 3 > Enable Controller", "--run", "Lumora Controller 3 > Disable Controller"});
    EXPECT_THAT(disabling.output, HasSubstr("Ran \"Lumora Controller 3 > Enable Controller\": 0x0"))
        << "what a command brings is offered in the same start";
    const HostRun next = RunHost({"--configuration", configuration});
    EXPECT_THAT(Tree(next.output), HasSubstr("menu: \"Enable Controller\" enabled"));
    EXPECT_THAT(Tree(next.output), Not(HasSubstr("Disable Controller")));
}

TEST_F(HostStarts, UnmapFollowsMapInOneStart) {
    // The node the second command names comes into being through the first, so its path can be
    // looked up only after the mapping is done.
    const HostRun run = RunHost({"--run", "Q624 Board 2 > Map to local machine", "--run",
                                 "Q624 Board 2 on LAB-PC (4) > Unmap Remote Device", "--answer", "yes"});
    EXPECT_THAT(run.output, HasSubstr("  new children of node {451C0D9D-EEF9-4C62-BB8F-0F34C4892DA5}:\n"));
    EXPECT_THAT(run.output, HasSubstr("Ran \"Q624 Board 2 on LAB-PC (4) > Unmap Remote Device\": 0x0"));
    // Only the beginning of the line is compared, without the id of the node that went.
    EXPECT_THAT(run.output, HasSubstr("  gone: node "));
}

TEST_F(HostStarts, ARemoteSystemNamedLikeTheLocalOneIsRefused) {
    // Three spellings show that case does not matter in the comparison, while the message must
    // repeat the name as the file has it.
    for (const char* name : {"local", "LOCAL", "Local"}) {
        // Each pass overwrites the file, and the temporary stream closes it before the host
        // starts. The system element stands on the second line of this text, hence the
        // "machine.xml:2" expected below.
        std::ofstream(PathOf("machine.xml")) << "<machine>\n  <system name='" << name << "'/>\n</machine>\n";
        const HostRun run = RunHost({"--machine", PathOf("machine.xml")});
        EXPECT_EQ(run.status, 1) << name;
        EXPECT_THAT(run.output,
                    HasSubstr("machine.xml:2: name: " + std::string(name) + " is the local system's name"));
    }
}

// The calls a fault failed are printed, and --trace prints the three libraries' calls in order.
TEST_F(HostStarts, TheHostPrintsTheCallsItFailedAndTracesTheLibraries) {
    // Both faults are given in one start, but only the line of the initialization library is
    // checked; the store's has a run of its own below.
    const HostRun failed = RunHost({"--init-fault", "IAXVInitServices::SaveAttributes=-30005",
                                    "--store-fault", "IobsConfiguration::Commit=0x80004005,call=2", "--run",
                                    "Lumora Controller 3 > Disable Controller"});
    EXPECT_THAT(failed.output,
                HasSubstr("fault: init IAXVInitServices::SaveAttributes(board 3) -> -30005, injected"));
    const HostRun traced = RunHost({"--trace", "--run", "Lumora Controller 3 > Disable Controller"});
    // Drops what was traced before the command began, so that the checks below see the calls from
    // there on. If the command was never announced, find returns npos and substr throws, which
    // fails the test.
    const std::string run = traced.output.substr(traced.output.find("Running \"Lumora"));
    EXPECT_THAT(run,
                HasSubstr("trace: init IAXVInitServices::SetAttribute(board 3, attribute 298 := 0) -> 0\n"));
    EXPECT_THAT(run, HasSubstr("trace: store IobsObject::SetU32(local, "));
    EXPECT_THAT(run, HasSubstr("trace: driver lumora_stop_controller(board 3) -> 0\n"));
    // A missing "SetAttribute" fails as well, because npos is the greatest position there is.
    EXPECT_LT(run.find("SetAttribute"), run.find("lumora_stop_controller")) << "in the order they happen";
    // With the store's fault alone, its line does not depend on how far the command gets after a
    // failure of the initialization library.
    const HostRun store = RunHost({"--store-fault", "IobsConfiguration::Commit=0x80004005", "--run",
                                   "Lumora Controller 3 > Disable Controller"});
    EXPECT_THAT(store.output,
                HasSubstr("fault: store IobsConfiguration::Commit(local) -> 0x80004005, injected"));
    // An operation the store does not know makes the command line itself wrong, so the status is 2
    // and not 1.
    const HostRun refused = RunHost({"--store-fault", "IobsObject::Fly=0x80004005"});
    EXPECT_EQ(refused.status, 2);
    EXPECT_THAT(refused.output, HasSubstr("\"IobsObject::Fly\" is no operation of the store"));
}

} // namespace
