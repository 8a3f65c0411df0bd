// Each device operation that calls the store (saving and restoring the controller defaults and
// reconnecting an axis call none), the settings-file export and import, the whole-configuration import and
// the rename, run through the host on the demo machine with each of their store calls failing in turn: a run
// with --trace lists the operation's calls, then one run per call fails it (--store-fault). No run leaves
// changes pending, none loses an object the configuration file held (but those the operation removes), and a
// run that ends otherwise than the run without the failure (other committed changes, or another
// configuration file) tells the user. The objects an operation creates get new ids in each run: they are
// compared by their order of appearance.
#include "testing/host_run.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <unistd.h>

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

std::string Contents(const fs::path& file) {
    std::ifstream in(file);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::set<std::string> ObjectIds(const fs::path& file) {
    const std::string text = Contents(file);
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
};

// The text with each object id that `known` does not hold replaced by its number in order of first
// appearance: the objects a run created, whose ids are new in each run.
std::string WithNewIdsNumbered(const std::string& text, const std::set<std::string>& known) {
    static const std::regex id(R"(\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\})");
    std::map<std::string, size_t> numbers;
    std::string numbered;
    auto from = text.cbegin();
    for (std::sregex_iterator match(text.begin(), text.end(), id), end; match != end; ++match) {
        numbered.append(from, (*match)[0].first);
        const std::string found = match->str();
        if (known.count(found))
            numbered += found;
        else
            numbered +=
                "{new " + std::to_string(numbers.emplace(found, numbers.size() + 1).first->second) + "}";
        from = (*match)[0].second;
    }
    numbered.append(from, text.cend());
    return numbered;
}

// The operation's report: its lines from `start` to the end of the lines that belong to it.
std::string Report(const std::vector<std::string>& lines, const Operation& operation) {
    std::string report;
    bool in = false;
    for (const std::string& line : lines) {
        if (line.rfind(operation.start, 0) == 0)
            in = true;
        else if (in && line.rfind("Export of", 0) == 0)
            break;
        // What an action does is nested below it: the trace and the host's lines at any depth.
        const std::string text = line.substr(std::min(line.find_first_not_of(' '), line.size()));
        if (in && text.rfind("trace: ", 0) != 0 && text.rfind("host: ", 0) != 0)
            report += line + "\n";
    }
    return report;
}

// The store changes an operation committed, as the host reports them, the new objects numbered.
std::vector<std::string> Changes(const std::string& report, const std::set<std::string>& known) {
    std::vector<std::string> changes;
    for (const std::string& line : Lines(WithNewIdsNumbered(report, known)))
        if (line.rfind("  store: ", 0) == 0)
            changes.push_back(line);
    return changes;
}

class StoreFailures : public testing::TestWithParam<Operation> {
protected:
    void SetUp() override {
        // A folder of this run's own: other builds' suites may run the same case at the same time.
        folder = fs::temp_directory_path() /
                 ("store-failures-" + std::string(GetParam().name) + "-" + std::to_string(getpid()));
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
        static const std::regex storeCall(R"(^ *trace: store (\S+)\()");
        if (std::regex_search(line, call, storeCall)) {
            const int place = ++seen[call[1]];
            if (in)
                calls.push_back({call[1], place});
        }
    }
    ASSERT_FALSE(calls.empty()) << traced;
    const std::set<std::string> before = ObjectIds(base);
    // The ids the store had before: those of the configuration file and those the runs print, the
    // remote systems' among them.
    std::set<std::string> known = before;
    const std::regex printedId(R"(\{[0-9A-F]{8}-[0-9A-F-]{27}\})");
    const std::string beforeOperation = traced.substr(0, traced.find(operation.start));
    for (std::sregex_iterator match(beforeOperation.begin(), beforeOperation.end(), printedId), end;
         match != end; ++match)
        known.insert(match->str());
    const std::vector<std::string> cleanChanges = Changes(Report(lines, operation), known);
    const std::string cleanConfiguration = WithNewIdsNumbered(Contents(folder / "traced.xml"), known);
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
        if (!told) {
            EXPECT_EQ(Changes(report, known), cleanChanges) << report;
            EXPECT_EQ(WithNewIdsNumbered(Contents(configuration), known), cleanConfiguration)
                << "the configuration file differs from the run's without the failure\n"
                << report;
        }
        fs::remove(configuration);
    }
}

const Operation kOperations[] = {
    {"Initialize", {"--run", "Q624 Board 1 > Initialize Device"}, "Running", "Ran", false},
    {"Disable", {"--run", "Lumora Controller 3 > Disable Controller"}, "Running", "Ran", false},
    {"Enable",
     {"--run", "Lumora Controller 3 > Disable Controller", "--run",
      "Lumora Controller 3 > Enable Controller"},
     "Running \"Lumora Controller 3 > Enable",
     "Ran \"Lumora Controller 3 > Enable",
     false},
    {"CopySettings", {"--run", "Q624 Board 1 > Spare"}, "Running", "Ran", false},
    {"CopySettingsIntoTheSet", {"--run", "Default > Spare"}, "Running", "Ran", false},
    {"AddAxis",
     {"--run", "Lumora Controller 3 > Add Axis...", "--answer", "next", "--answer", "finish"},
     "Running",
     "Ran",
     false},
    {"RemoveAxis", {"--run", "X axis > Remove Axis"}, "Running", "Ran", false},
    {"ChangeCurrentSettings",
     {"--run", "Q624 Board 1 > Change Current Settings ...", "--set", "1001=Spare", "--answer", "ok"},
     "Running",
     "Ran",
     false},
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
    {"Map", {"--run", "Q624 Board 2 > Map to local machine"}, "Running", "Ran", false},
    {"Unmap",
     {"--run", "Q624 Board 2 > Map to local machine", "--run", "Unmap Remote Device", "--answer", "yes"},
     "Running \"Unmap",
     "Ran \"Unmap",
     true},
    {"ExportSettings",
     {"--run", "Q624 Board 1 > Export Settings ...", "--file", "{file}", "--answer", "ok"},
     "Running",
     "Ran",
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
