// The demo machine and the host's machine options: the staged machine file, the configuration an
// empty store receives from it, the driver faults a user asks for, and a host that does not start on
// a machine file it refuses.
#include "demo_machine.h"
#include "fault_options.h"

#include <Quellant32.h>
#include <standin/driver.h>
#include <standin/kernel32.h>
#include <standin/store.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The path uses forward slashes, so each test passes it through ToWindowsPath before handing it to
// a function that takes a Windows path.
const std::string kDemoMachine = STAGE_PATH "/Ombrio/demo-machine.xml";

TEST(DemoMachine, HasControllersOfThreeSeriesAndARemoteSystem) {
    std::string error;
    std::optional<standin::driver::Machine> machine =
        ombrio::SetUpMachine(standin::ToWindowsPath(kDemoMachine), &error);
    // This is an assertion that ends the test, because the last check dereferences the optional.
    ASSERT_TRUE(machine) << error;
    std::vector<standin::driver::Board> boards = standin::driver::Boards();
    // The count has to hold before the checks below index boards 0 to 2.
    ASSERT_EQ(boards.size(), 3u);
    EXPECT_FALSE(boards[0].isVirtual);
    EXPECT_TRUE(boards[1].isVirtual);
    EXPECT_EQ(boards[2].type, standin::driver::kSoftwareController);
    EXPECT_EQ(standin::driver::AxisCount(boards[2]), 3) << "two drives present, one missing";
    EXPECT_EQ(ombrio::RemoteSystemNames(*machine), std::vector<std::wstring>{L"LAB-PC"});
}

// The README's sample is the demo machine.
TEST(DemoMachine, IsTheSampleOfTheReadme) {
    std::ifstream readme(README_PATH);
    const std::string text((std::istreambuf_iterator<char>(readme)), std::istreambuf_iterator<char>());
    const size_t start = text.find("```xml\n<machine>");
    ASSERT_NE(start, std::string::npos);
    // The search starts 6 characters on, past the opening fence and its "xml"; from start itself
    // it would find the opening fence again. With start at 100 and the closing fence at 500, the
    // text begins at 107, after the line break, and is 500 - 100 - 7 = 393 characters long.
    const size_t end = text.find("```", start + 6);
    // The process id in the name keeps test processes that run at the same time from writing the
    // same file.
    const std::string path = testing::TempDir() + "readme_machine_" + std::to_string(getpid()) + ".xml";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before ReadMachineFile opens it.
    std::ofstream(path) << text.substr(start + 7, end - start - 7);
    std::string error;
    std::optional<standin::driver::Machine> sample =
        standin::driver::ReadMachineFile(standin::ToWindowsPath(path), &error);
    // The file goes before the assertion, since a failed assertion leaves the test at once and
    // would leave the file behind.
    std::remove(path.c_str());
    ASSERT_TRUE(sample) << error;
    std::optional<standin::driver::Machine> demo =
        standin::driver::ReadMachineFile(standin::ToWindowsPath(kDemoMachine), &error);
    ASSERT_TRUE(demo) << error;
    // Reduces a machine to text so that one comparison covers it: ids, names and the numbers of
    // axes, drives and remote controllers, in file order. A differing setting inside an axis does
    // not show here.
    auto describe = [](const standin::driver::Machine& machine) {
        std::string description;
        for (const standin::driver::Board& board : machine.boards)
            description += std::to_string(board.id) + " " + board.name + " " +
                           std::to_string(board.axes.size()) + " " + std::to_string(board.drives.size()) +
                           "; ";
        for (const standin::driver::RemoteSystem& system : machine.remoteSystems)
            description += system.name + " " + std::to_string(system.controllers.size()) + "; ";
        return description;
    };
    EXPECT_EQ(describe(*sample), describe(*demo));
}

// The README's second sample, of the elements the demo machine does not have, is a machine the store
// takes whole.
TEST(DemoMachine, TheReadmesOtherSampleDescribesWhatItSays) {
    std::ifstream readme(README_PATH);
    const std::string text((std::istreambuf_iterator<char>(readme)), std::istreambuf_iterator<char>());
    const size_t first = text.find("```xml\n<machine>");
    // Searching from one character past the first sample finds the second. If there is no first
    // sample, npos + 1 wraps to 0, the search fails again and the assertion below reports it.
    const size_t start = text.find("```xml\n<machine>", first + 1);
    ASSERT_NE(start, std::string::npos);
    const size_t end = text.find("```", start + 6);
    const std::string path = testing::TempDir() + "readme_other_" + std::to_string(getpid()) + ".xml";
    std::ofstream(path) << text.substr(start + 7, end - start - 7);
    std::string error;
    std::optional<standin::driver::Machine> sample =
        ombrio::SetUpMachine(standin::ToWindowsPath(path), &error);
    std::remove(path.c_str());
    ASSERT_TRUE(sample) << error;
    ASSERT_EQ(sample->boards.size(), 2u);
    EXPECT_EQ(sample->boards[0].kind, 0u);
    EXPECT_FALSE(sample->boards[0].stored.typeStored);
    EXPECT_EQ(sample->boards[0].stored.settingsSets->size(), 2u);
    EXPECT_EQ(sample->boards[0].stored.references.size(), 1u);
    EXPECT_FALSE(sample->boards[1].stored.enabled);
    EXPECT_EQ(sample->mappedDevices.size(), 1u);
    standin::store::SetDataDictionaryPath(standin::ToWindowsPath(AXVDD_PATH));
    EXPECT_TRUE(ombrio::StoreMachine(*sample));
}

// Follows the demo machine from its file through the driver into the store, then counts what each
// configuration holds.
TEST(DemoMachine, GivesAnEmptyStoreAControllerPerBoardWithItsSettings) {
    standin::store::SetDataDictionaryPath(standin::ToWindowsPath(AXVDD_PATH));
    std::optional<standin::driver::Machine> machine =
        ombrio::SetUpMachine(standin::ToWindowsPath(kDemoMachine), nullptr);
    ASSERT_TRUE(machine);
    ASSERT_TRUE(ombrio::StoreMachine(*machine));
    // Each controller has two settings sets; in the current one each axis of a plug-in board is a
    // container of ten settings, each axis of a software controller an axis with two.
    EXPECT_EQ(standin::store::ObjectCount(L"local"), 3u * 3u + (4u + 2u) * 11u + 3u * 3u);
    // One remote controller with its two sets makes 3 objects and its four axes make 44, so 47 in
    // all.
    EXPECT_EQ(standin::store::ObjectCount(L"LAB-PC"), 3u + 4u * 11u);
    // The counts alone do not tell whether the changes were committed, so both configurations are
    // checked for leftovers.
    EXPECT_FALSE(standin::store::HasPendingChanges(L"local"));
    EXPECT_FALSE(standin::store::HasPendingChanges(L"LAB-PC"));
}

TEST(DriverFaultOption, InjectsTheFaultItDescribes) {
    // The answers are read from the driver's record of calls, which must hold just the six calls
    // made below.
    standin::driver::Reset();
    standin::driver::AddBoard({.id = 1});
    standin::driver::AddBoard({.id = 2});
    ASSERT_TRUE(ombrio::InjectDriverFault("quel_self_test=-70500,board=2,call=2,every", nullptr));
    for (int round = 0; round < 3; ++round)
        for (BYTE board : {1, 2})
            quel_self_test(board);
    std::vector<LONG> answers;
    for (const standin::LibraryCall& call : standin::driver::Calls())
        answers.push_back(call.status);
    // The calls alternate between boards 1 and 2, so board 2 owns the second, fourth and sixth
    // answers. The call number counts that board's calls alone: its first succeeds, its second
    // fails and, because of "every", so does its third.
    EXPECT_EQ(answers, (std::vector<LONG>{0, 0, 0, -70500, 0, -70500}));
}

TEST(DriverFaultOption, RefusesWhatItCannotInject) {
    // One text for each way to be refused: no equals sign, an unknown function, a status that is
    // not negative, a board above 255 and a call below 1. The messages are compared whole, so
    // rewording one in the parser means changing it here.
    const std::pair<const char*, const char*> cases[] = {
        {"quel_self_test", "\"quel_self_test\" is not FUNCTION=STATUS[,board=ID][,call=N][,every]"},
        {"quel_fly=-1", "\"quel_fly\" is no function of the driver"},
        {"quel_self_test=5", "\"5\" is no driver error status (a negative number)"},
        {"quel_self_test=-1,board=300",
         "\"board=300\" is none of board=ID (0 to 255), call=N (1 or more), every"},
        {"quel_self_test=-1,call=0", "\"call=0\" is none of board=ID (0 to 255), call=N (1 or more), every"},
    };
    for (const auto& [text, problem] : cases) {
        std::string error;
        EXPECT_FALSE(ombrio::InjectDriverFault(text, &error)) << text;
        EXPECT_EQ(error, problem);
    }
}

// The host's exit status and what it wrote to standard error.
std::pair<int, std::string> RunHost(const std::string& arguments) {
    const std::string errors = testing::TempDir() + "host_errors_" + std::to_string(getpid());
    // Standard input is empty and standard output is dropped, so the file receives the error
    // messages alone.
    const std::string command =
        STAGE_PATH "/Ombrio/ombrio " + arguments + " </dev/null >/dev/null 2>" + errors;
    // The call returns after the command has ended, so the error file is complete when it is read.
    const int status = std::system(command.c_str());
    std::ifstream file(errors);
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::remove(errors.c_str());
    // The exit status is meaningful only after a normal exit; -1 stands for any other end and
    // cannot be mistaken for a status, which is 0 to 255.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, text};
}

TEST(HostOptions, TheHostDoesNotStartOnARefusedMachineFile) {
    const std::string path = testing::TempDir() + "bad_machine_" + std::to_string(getpid()) + ".xml";
    std::ofstream(path) << "<machine>\n  <controller id='1' type='31' family='2000'/>\n</machine>\n";
    auto [status, errors] = RunHost("--machine " + path);
    std::remove(path.c_str());
    // A refused machine file ends the host with 1, whereas the refused option further down ends it
    // with 2.
    EXPECT_EQ(status, 1);
    EXPECT_NE(errors.find("Cannot use the machine file: " + standin::ToWindowsPath(path) +
                          ":2: family: 2000 is neither 1000 nor 3000"),
              std::string::npos)
        << errors;
    // The parser's reason has to reach the user through the host's standard error, not just the
    // caller of InjectDriverFault.
    auto [faultStatus, faultErrors] = RunHost("--driver-fault quel_fly=-1");
    EXPECT_EQ(faultStatus, 2);
    EXPECT_NE(faultErrors.find("\"quel_fly\" is no function of the driver"), std::string::npos)
        << faultErrors;
}

} // namespace
