// Each device operation that calls the store (saving and restoring the controller defaults and
// reconnecting an axis call none), the settings-file export and import, the whole-configuration import and
// the rename, run through the host on the demo machine with each of their store calls failing in turn: a run
// with --trace lists the operation's calls, then one run per call fails it (--store-fault). No run leaves
// changes pending, none loses an object the configuration file held (but those the operation removes), and a
// run whose committed changes differ from those of the run without the failure tells the user.
#include "testing/host_run.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

namespace {

namespace fs = std::filesystem;

std::string RunHost(const std::vector<std::string>& arguments) {
    return host_testing::RunHost(HOST_PATH, arguments).output;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::set<std::string> ObjectIds(const fs::path& file) {
    std::ifstream in(file);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::regex id(R"re(id="(\{[0-9A-F-]{36}\})")re");
    std::set<std::string> ids;
    for (std::sregex_iterator match(text.begin(), text.end(), id), end; match != end; ++match)
        ids.insert((*match)[1]);
    return ids;
}

struct Operation {
    const char* name;
    // {file} is a new file of each run, {settings} a settings file, {package} a package of the demo.
    std::vector<std::string> arguments;
    const char* start; // the line that begins its calls
    const char* end;   // the line that ends them
    bool removes;      // its purpose is to remove objects
    // False while the module ends the operation without a word when a store call fails: Disable and
    // Enable Controller ignore the library's failed save, Copy settings from the failed copy, Map to
    // local machine an unreadable identity, Export Settings an unreadable current settings set.
    bool tellsTheUser = true;
};

// The operation's report: its lines from `start` to the end of the lines that belong to it.
std::string Report(const std::vector<std::string>& lines, const Operation& operation) {
    std::string report;
    bool in = false;
    for (const std::string& line : lines) {
        if (line.rfind(operation.start, 0) == 0)
            in = true;
        else if (in && line.rfind("Export of", 0) == 0)
            break;
        if (in && line.rfind("trace: ", 0) != 0 && line.rfind("host: ", 0) != 0)
            report += line + "\n";
    }
    return report;
}

// The store changes an operation committed, as the host reports them.
std::vector<std::string> Changes(const std::string& report) {
    std::vector<std::string> changes;
    for (const std::string& line : Lines(report))
        if (line.rfind("  store: ", 0) == 0)
            changes.push_back(line);
    return changes;
}

class StoreFailures : public testing::TestWithParam<Operation> {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("store-failures-" + std::string(GetParam().name));
        fs::remove_all(folder);
        fs::create_directories(folder);
        base = folder / "base.xml";
        RunHost({"--configuration", base.string()});
        ASSERT_TRUE(fs::exists(base));
        RunHost({"--configuration", (folder / "exported.xml").string(), "--run",
                 "Q624 Board 1 > Export Settings ...", "--file", (folder / "settings.xml").string(),
                 "--answer", "ok", "--export", (folder / "demo.package").string()});
        ASSERT_TRUE(fs::exists(folder / "settings.xml"));
        ASSERT_TRUE(fs::exists(folder / "demo.package"));
    }
    void TearDown() override { fs::remove_all(folder); }

    // A run of the operation on a copy of the base configuration, with the extra arguments first.
    std::string Run(const std::vector<std::string>& extra, const fs::path& configuration) {
        fs::copy_file(base, configuration, fs::copy_options::overwrite_existing);
        std::vector<std::string> arguments = extra;
        arguments.insert(arguments.end(), {"--configuration", configuration.string()});
        for (std::string argument : GetParam().arguments) {
            if (argument == "{file}")
                argument = (folder / ("file-" + configuration.stem().string() + ".xml")).string();
            else if (argument == "{settings}")
                argument = (folder / "settings.xml").string();
            else if (argument == "{package}")
                argument = (folder / "demo.package").string();
            arguments.push_back(argument);
        }
        return RunHost(arguments);
    }

    fs::path folder;
    fs::path base;
};

TEST_P(StoreFailures, LeaveNothingPendingLoseNothingCommittedAndTellTheUser) {
    const Operation& operation = GetParam();
    const std::string traced = Run({"--trace"}, folder / "traced.xml");
    const std::vector<std::string> lines = Lines(traced);
    // Each store call of the operation, by its method and its place among the calls of that method.
    std::vector<std::pair<std::string, int>> calls;
    std::map<std::string, int> seen;
    bool in = false;
    for (const std::string& line : lines) {
        if (line.rfind(operation.start, 0) == 0)
            in = true;
        else if (in && line.rfind(operation.end, 0) == 0)
            break;
        std::smatch call;
        static const std::regex storeCall(R"(^trace: store (\S+)\()");
        if (std::regex_search(line, call, storeCall)) {
            const int place = ++seen[call[1]];
            if (in)
                calls.push_back({call[1], place});
        }
    }
    ASSERT_FALSE(calls.empty()) << traced;
    const std::vector<std::string> cleanChanges = Changes(Report(lines, operation));
    const std::set<std::string> before = ObjectIds(base);
    for (size_t index = 0; index < calls.size(); ++index) {
        const auto& [method, place] = calls[index];
        SCOPED_TRACE(method + " #" + std::to_string(place));
        const fs::path configuration = folder / ("run-" + std::to_string(index) + ".xml");
        const std::string output =
            Run({"--store-fault", method + "=0x80004005,call=" + std::to_string(place)}, configuration);
        ASSERT_THAT(output, testing::HasSubstr("fault: store " + method + "(")) << output;
        const std::string report = Report(Lines(output), operation);
        EXPECT_THAT(output, testing::Not(testing::HasSubstr("left pending"))) << report;
        if (!operation.removes) {
            const std::set<std::string> after = ObjectIds(configuration);
            EXPECT_TRUE(std::includes(after.begin(), after.end(), before.begin(), before.end())) << report;
        }
        const bool told = report.find("  shown: ") != std::string::npos ||
                          report.find("dialog: CErrorDlg") != std::string::npos ||
                          std::regex_search(report, std::regex(R"(: 0x8[0-9a-fA-F]{7})"));
        if (operation.tellsTheUser) {
            EXPECT_TRUE(told || Changes(report) == cleanChanges) << report;
        }
        fs::remove(configuration);
    }
}

const Operation kOperations[] = {
    {"Initialize", {"--run", "Q624 Board 1 > Initialize Device"}, "Running", "Ran", false},
    {"Disable", {"--run", "Lumora Controller 3 > Disable Controller"}, "Running", "Ran", false, false},
    {"Enable",
     {"--run", "Lumora Controller 3 > Disable Controller", "--run",
      "Lumora Controller 3 > Enable Controller"},
     "Running \"Lumora Controller 3 > Enable",
     "Ran \"Lumora Controller 3 > Enable",
     false,
     false},
    {"CopySettings", {"--run", "Q624 Board 1 > Spare"}, "Running", "Ran", false, false},
    {"ChangeBoardId",
     {"--run", "Q624 Board 1 > Change Board ID...", "--answer", "ok", "--answer", "no"},
     "Running",
     "Ran",
     false},
    {"RemoveDevice",
     {"--run", "Virtual Q658 Board 2 > Remove Device", "--answer", "yes"},
     "Running",
     "Ran",
     true},
    {"Map", {"--run", "Q624 Board 2 > Map to local machine"}, "Running", "Ran", false, false},
    {"Unmap",
     {"--run", "Q624 Board 2 > Map to local machine", "--run", "Unmap Remote Device", "--answer", "yes"},
     "Running \"Unmap",
     "Ran \"Unmap",
     true},
    {"ExportSettings",
     {"--run", "Q624 Board 1 > Export Settings ...", "--file", "{file}", "--answer", "ok"},
     "Running",
     "Ran",
     false,
     false},
    {"ImportSettings",
     {"--run", "Q624 Board 1 > Import Settings ...", "--file", "{settings}", "--answer", "cancel"},
     "Running",
     "Ran",
     false},
    {"ImportConfiguration", {"--import", "{package}", "--into", "Other"}, "Importing", "Import of", false},
    {"Rename", {"--rename", "Default", "Renamed"}, "Renaming", "Renamed", false},
};

INSTANTIATE_TEST_SUITE_P(Host, StoreFailures, testing::ValuesIn(kOperations),
                         [](const testing::TestParamInfo<Operation>& info) { return info.param.name; });

} // namespace
