// The host's exit status, option by option: 0 when everything asked was done, 1 when something asked
// could not be done, 2 for a command line the host does not take. Each case runs in a folder of its
// own, where relative paths are; "SAMPLES/" and "STAGE/" stand for the samples' and the stage's folders.
#include "testing/host_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>

namespace {

namespace fs = std::filesystem;

// One command line and the exit status it must give. The option serves only to name the test; the
// host gets nothing but the arguments.
struct StatusCase {
    const char* option;
    std::vector<std::string> arguments;
    int status;
};

// Many options come with several statuses, which shows where the line runs: `--module` with an
// empty name is a command line the host does not take (2), while the well-formed `missing.obx`
// cannot be loaded (1). An option that works on another's result is listed together with it, as
// `--into` with `--import`; alone it gives 2. A row's position is part of its test's name, so a
// row put in between renames the tests after it.
const StatusCase kCases[] = {
    {"help", {"--help"}, 0},
    {"unknown", {"--nope"}, 2},
    {"unknown", {"stray"}, 2},
    {"module", {"--module", ""}, 2},
    {"module", {"--module", "missing.obx"}, 1},
    {"machine", {"--machine", ""}, 2},
    {"machine", {"--machine", "missing.xml"}, 1},
    {"machine", {"--machine", "SAMPLES/firmware-update-machine.xml"}, 0},
    {"driver_fault", {"--driver-fault", "nope=-1"}, 2},
    {"driver_fault", {"--driver-fault", "quel_read_csr_rtn=-70205,board=1,every"}, 0},
    {"init_fault", {"--init-fault", ""}, 2},
    {"init_fault", {"--init-fault", "nope=-1"}, 2},
    {"init_fault", {"--init-fault", "IAXVInitServices::SaveAttributes=-30005,board=3"}, 0},
    {"store_fault", {"--store-fault", "IobsConfiguration::Commit=5"}, 2},
    {"store_fault", {"--store-fault", "obsGetConfiguration=0x80004005,every"}, 1},
    {"store_fault",
     {"--store-fault", "IobsConfiguration::Commit=0x80004005", "--rename", "Q624 Board 1", "Bench"},
     1},
    {"store_fault", {"--store-fault", "IobsConfiguration::Commit=0x80004005,call=1000"}, 0},
    {"trace", {"--trace", "--run", "Default > Spare"}, 0},
    {"configuration", {"--configuration", ""}, 2},
    {"configuration", {"--configuration", "broken.xml"}, 1},
    {"configuration", {"--configuration", "empty.xml"}, 0},
    {"export", {"--export"}, 2},
    {"export", {"--export", "STAGE/registry.reg"}, 2},
    {"export", {"--export", "out.package"}, 0},
    {"import", {"--import", ""}, 2},
    {"import", {"--import", "broken.xml"}, 1},
    {"import", {"--import", "SAMPLES/settings-v3.package"}, 0},
    {"into", {"--into", "local"}, 2},
    {"into", {"--import", "broken.xml", "--into", "LAB-PC"}, 1},
    {"into", {"--import", "SAMPLES/settings-v3.package", "--into", "LAB-PC"}, 0},
    {"remote", {"--remote", ""}, 2},
    {"remote", {"--remote", "reboot LAB-PC"}, 2},
    {"remote", {"--remote", "state NOPE"}, 1},
    {"remote", {"--remote", "connect LAB-PC"}, 0},
    {"rename", {"--rename", "Nope"}, 2},
    {"rename", {"--rename", "Nope", "Other"}, 1},
    {"rename", {"--rename", "Q624 Board 1", "Bench"}, 0},
    {"run", {"--run", ""}, 2},
    {"run", {"--run", "Nope"}, 1},
    {"run", {"--run", "Q624 Board 1 > Remove Device"}, 1},
    {"run", {"--run", "Default > Spare"}, 0},
    {"answer", {"--answer", "maybe"}, 2},
    {"answer", {"--run", "Q624 Board 1 > Change Board ID..."}, 1},
    {"answer", {"--run", "Q624 Board 1 > Change Board ID...", "--answer", "cancel"}, 0},
    {"file", {"--file", ""}, 2},
    {"file", {"--run", "Q624 Board 1 > Export Settings ...", "--file", "settings.xml", "--answer", "ok"}, 0},
    {"pages", {"--pages", ""}, 2},
    {"pages", {"--pages", "Nope"}, 1},
    {"pages", {"--pages", "Axivane Devices"}, 0},
    {"set", {"--set", "abc=5"}, 2},
    {"set", {"--set", "0x10000=5"}, 2},
    {"set", {"--pages", "Axivane Devices", "--set", "1602=3"}, 1},
    {"set", {"--set", "1227=Virtual Q999", "--create-new", "--answer", "next", "--answer", "finish"}, 1},
    {"set", {"--set", "1227=2", "--create-new", "--answer", "next", "--answer", "finish"}, 0},
    {"page_command", {"--page-command", "Save"}, 2},
    {"page_command", {"--pages", "Axivane Devices", "--page-command", "Nope"}, 1},
    {"page_command", {"--pages", "Q624 Board 1", "--page-command", "Update Firmware"}, 1},
    {"page_command",
     {"--machine", "SAMPLES/firmware-update-machine.xml", "--pages", "Q624 Board 1", "--page-command",
      "Update Firmware", "--file", "STAGE/Axivane/Bin/Firmware/family-3000.qfw"},
     0},
    {"pictures", {"--pictures", "."}, 2},
    {"pictures", {"--pages", "Axivane Devices", "--pictures", "."}, 0},
    {"create_new", {"--create-new"}, 1},
    {"create_new", {"--create-new", "--answer", "cancel"}, 0},
};

// Replaces a leading "SAMPLES/" or "STAGE/" by the real folder. "STAGE/registry.reg" becomes
// STAGE_PATH followed by "/registry.reg", while "out.package" comes back unchanged and so is taken
// relative to the case's folder. The search with rfind from position 0 matches only at the very
// start, so a prefix further inside an argument is left alone.
std::string Located(const std::string& argument) {
    for (const auto& [prefix, folder] : {std::pair<std::string, std::string>{"SAMPLES/", SAMPLES_PATH "/"},
                                         std::pair<std::string, std::string>{"STAGE/", STAGE_PATH "/"}})
        if (argument.rfind(prefix, 0) == 0)
            return folder + argument.substr(prefix.size());
    return argument;
}

class HostStatus : public testing::TestWithParam<StatusCase> {};

// Takes a case from a fresh folder through the replacement of its paths to a single run of the
// host. The host's output is not checked, but printed with a failure to show the cause.
TEST_P(HostStatus, IsThatOfWhatTheOptionDid) {
    const StatusCase& c = GetParam();
    // The random number keeps cases apart that run at the same time in different processes.
    const fs::path folder =
        fs::temp_directory_path() / ("host-status-" + std::to_string(std::random_device()()));
    fs::create_directories(folder);
    // The text breaks off inside a tag, so it is not well-formed XML. The temporary stream closes
    // the file at the end of the statement, before the host is started.
    std::ofstream(folder / "broken.xml") << "<obsData><component";
    // Opening the stream is enough to create the file; nothing is written, so its length is zero.
    std::ofstream(folder / "empty.xml");
    std::vector<std::string> arguments;
    // Order and number of the arguments are kept, since an option's values are the arguments after
    // it.
    std::transform(c.arguments.begin(), c.arguments.end(), std::back_inserter(arguments), Located);
    const host_testing::HostRun run = host_testing::RunHost(HOST_PATH, arguments, folder.string());
    // Built from the arguments as the table has them, so that a failure can be found there by its
    // text.
    std::string line;
    for (const std::string& argument : c.arguments)
        line += " \"" + argument + "\"";
    // An EXPECT, not an ASSERT, so that the folder is removed after a wrong status too.
    EXPECT_EQ(run.status, c.status) << "ombrio" << line << "\n" << run.output;
    fs::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(EachOption, HostStatus, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<StatusCase>& info) {
                             // The index makes the names unique where an option has several rows:
                             // the first three tests are help_0, unknown_1 and unknown_2.
                             // GoogleTest takes only letters, digits and underscores here, so the
                             // table writes driver_fault and not driver-fault.
                             return std::string(info.param.option) + "_" + std::to_string(info.index);
                         });

} // namespace
