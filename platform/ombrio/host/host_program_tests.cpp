// The host program run as a user runs it, on input it must refuse: each refusal says why, ends the
// run at once (no wait on a FIFO or an endless device) and leaves every file as it was.
#include "testing/host_run.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

using host_testing::HostRun;

// The host with the arguments, its standard input read from the file `input`.
HostRun RunHost(const std::vector<std::string>& arguments, const std::string& input = "/dev/null",
                const std::string& host = HOST_PATH) {
    return host_testing::RunHost(host, arguments, std::string(), input);
}

std::string Contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class HostProgramTest : public testing::Test {
protected:
    void SetUp() override {
        // A folder of this run's own: other builds' suites may run the same case at the same time.
        folder =
            fs::temp_directory_path() /
            ("host-program-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) +
             "-" + std::to_string(getpid()));
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    std::string PathOf(const char* name) const { return (folder / name).string(); }

    fs::path folder;
};

TEST_F(HostProgramTest, EmptyValuesAreRefused) {
    for (const char* option :
         {"--export", "--into", "--import", "--configuration", "--module", "--machine"}) {
        const HostRun run = RunHost({option, ""});
        EXPECT_EQ(run.status, 2) << option;
        EXPECT_THAT(run.output,
                    HasSubstr(std::string("ombrio: ") + option + " needs a value that is not empty"));
    }
}

// A configuration or a package that is not a regular file, or not what it should hold, is refused with
// the store's or the package's reason.
TEST_F(HostProgramTest, UnreadableFilesAreRefusedWithTheirReason) {
    ASSERT_EQ(mkfifo(PathOf("fifo").c_str(), 0600), 0);
    std::ofstream(PathOf("broken.xml")) << "<obsData><component";
    std::ofstream(PathOf("junk.package")) << "junk";
    struct Case {
        std::vector<std::string> arguments;
        std::string said;
    };
    const Case cases[] = {
        {{"--configuration", PathOf("fifo")}, "Cannot open the local configuration: The file Z:"},
        {{"--configuration", "/dev/zero"},
         "Cannot open the local configuration: The file Z:\\dev\\zero is not a "
         "regular file."},
        {{"--configuration", folder.string()}, "is not a regular file."},
        {{"--configuration", PathOf("broken.xml")}, "broken.xml is not well-formed XML"},
        {{"--import", PathOf("fifo")}, "0x80030005: The package Z:"},
        {{"--import", "/dev/urandom"}, "0x80030005: The package Z:\\dev\\urandom is not a regular file."},
        {{"--import", PathOf("junk.package")},
         "junk.package is not a package: it does not start with a package "
         "header."},
    };
    for (const Case& c : cases) {
        const HostRun run = RunHost(c.arguments);
        EXPECT_EQ(run.status, 1) << c.arguments[1];
        EXPECT_THAT(run.output, HasSubstr(c.said)) << c.arguments[1];
    }
    EXPECT_EQ(Contents(PathOf("broken.xml")), "<obsData><component");
    EXPECT_EQ(Contents(PathOf("junk.package")), "junk");
}

// The files the host has open are never replaced by a package.
TEST_F(HostProgramTest, APackageIsNotWrittenOverAnOpenFile) {
    const std::string configuration = PathOf("configuration.xml");
    ASSERT_EQ(RunHost({"--configuration", configuration, "--export", PathOf("first.package")}).status, 0);
    const std::string stored = Contents(configuration);
    ASSERT_THAT(stored, HasSubstr("Q624 Board 1"));
    fs::create_symlink(configuration, PathOf("link.xml"));
    const std::string registry = fs::path(HOST_PATH).parent_path().parent_path() / "registry.reg";
    const std::string registryText = Contents(registry);
    struct Case {
        std::string exported;
        const char* role;
    };
    const Case cases[] = {
        {configuration, "the configuration file"},
        {PathOf("link.xml"), "the configuration file"},
        {registry, "the registry file"},
        {MODULE_PATH, "the module"},
    };
    for (const Case& c : cases) {
        const HostRun run = RunHost({"--configuration", configuration, "--export", c.exported});
        EXPECT_EQ(run.status, 2) << c.exported;
        EXPECT_THAT(run.output, HasSubstr(std::string(" names ") + c.role + ", which the host has open"))
            << run.output;
    }
    EXPECT_EQ(Contents(configuration), stored);
    EXPECT_EQ(Contents(registry), registryText);
}

// Create New runs the module's wizard for a virtual controller, its pages answered on the command line.
TEST_F(HostProgramTest, CreateNewAddsAVirtualControllerThroughTheWizardsPages) {
    const HostRun run = RunHost({"--create-new", "--answer", "next", "--answer", "finish"});
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_THAT(run.output,
                HasSubstr("\"Virtual Axivane Devices\" creates {F2F2A584-9F90-4F42-8FD6-91B19548D7F1}"));
    EXPECT_THAT(run.output, HasSubstr("Wizard page 2: FinishPage S_OK"));
    EXPECT_THAT(run.output, HasSubstr("notifies 1494\nFinish: S_OK"));
    EXPECT_THAT(run.output, HasSubstr("board 4: type 28, virtual, I/O base 0x3e0, no interrupt"));
    const HostRun cancelled = RunHost({"--create-new", "--answer", "cancel"});
    EXPECT_THAT(cancelled.output, HasSubstr("Cancel: E_NOTIMPL"));
    EXPECT_THAT(cancelled.output, testing::Not(HasSubstr("board 4:")));
    // Back to page one and Next again finish page one twice: the run still adds one board.
    const HostRun again = RunHost({"--create-new", "--set", "1227=Virtual Q658", "--answer", "next",
                                   "--answer", "back", "--answer", "next", "--answer", "finish"});
    EXPECT_EQ(again.status, 0) << again.output;
    EXPECT_THAT(again.output, HasSubstr("board 4: type 34, virtual, I/O base 0x3e0, no interrupt"));
    EXPECT_THAT(again.output, testing::Not(HasSubstr("board 5:")));
}

// The staged installation's folders and files.
fs::path StageFolder() {
    return fs::path(HOST_PATH).parent_path().parent_path();
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// The module's export of a settings set onto a file the host holds open fails and says so, and the
// file stays byte for byte as it was: the configuration, the registry file, the machine file, the
// package being imported and the module. A package is not exported onto them either.
TEST_F(HostProgramTest, ASettingsExportOntoAnOpenFileFailsAndLeavesItWhole) {
    const std::string configuration = PathOf("configuration.xml");
    const std::string machine = PathOf("machine.xml");
    const std::string package = PathOf("imported.package");
    fs::copy_file(StageFolder() / "Ombrio" / "demo-machine.xml", machine);
    ASSERT_EQ(RunHost({"--configuration", configuration, "--machine", machine, "--export", package}).status,
              0);
    const std::vector<std::string> uses = {"--configuration", configuration, "--machine",
                                           machine,           "--import",    package};
    for (const std::string& target : {configuration, (StageFolder() / "registry.reg").string(), machine,
                                      package, std::string(MODULE_PATH)}) {
        const std::string before = Contents(target);
        std::vector<std::string> arguments = uses;
        arguments.insert(arguments.end(), {"--run", "Q624 Board 1 > Export Settings ...", "--file", target,
                                           "--answer", "yes", "--answer", "ok"});
        const HostRun run = RunHost(arguments);
        EXPECT_THAT(run.output, HasSubstr(" already exists.\n")) << target;
        EXPECT_THAT(run.output, HasSubstr(" Do you want to replace it? [yes/no]")) << target;
        EXPECT_THAT(run.output,
                    HasSubstr("Export Failed !! An unexpected error occurred while Exporting Settings."))
            << target;
        EXPECT_TRUE(Contents(target) == before) << target << " changed";
    }
    const std::pair<std::string, const char*> packages[] = {{machine, "the machine file"},
                                                            {package, "the package to import"}};
    for (const auto& [target, role] : packages) {
        std::vector<std::string> arguments = uses;
        arguments.insert(arguments.end(), {"--export", target});
        const std::string before = Contents(target);
        const HostRun run = RunHost(arguments);
        EXPECT_EQ(run.status, 2) << target;
        EXPECT_THAT(run.output, HasSubstr(std::string(" names ") + role + ", which the host has open"));
        EXPECT_TRUE(Contents(target) == before) << target << " changed";
    }
}

// The save dialog asks before it replaces a file: "no" keeps the file and asks again, "yes" replaces it.
TEST_F(HostProgramTest, AnExportAsksBeforeReplacingAFile) {
    const std::string file = PathOf("settings.xml");
    std::ofstream(file) << "kept";
    const std::vector<std::string> export_ = {"--run", "Q624 Board 1 > Export Settings ...", "--file", file};
    std::vector<std::string> refused = export_;
    refused.insert(refused.end(), {"--answer", "no", "--answer", "cancel"});
    const HostRun kept = RunHost(refused);
    EXPECT_THAT(kept.output, HasSubstr("settings.xml already exists.\n"));
    EXPECT_THAT(kept.output, HasSubstr(" Do you want to replace it?"));
    EXPECT_THAT(kept.output, testing::Not(HasSubstr("exported successfully")));
    EXPECT_EQ(Contents(file), "kept");
    std::vector<std::string> agreed = export_;
    agreed.insert(agreed.end(), {"--answer", "yes", "--answer", "ok"});
    EXPECT_THAT(RunHost(agreed).output, HasSubstr("Default exported successfully."));
    EXPECT_THAT(Contents(file), HasSubstr("<component id="));
}

// A path longer than a path holds is refused by the file dialog with a message, and nothing is written.
TEST_F(HostProgramTest, APathLongerThanAPathHoldsIsRefused) {
    const std::string file = PathOf((std::string(260, 'x') + ".xml").c_str());
    const HostRun run = RunHost({"--run", "Q624 Board 1 > Export Settings ...", "--file", file, "--answer",
                                 "ok", "--answer", "cancel"});
    EXPECT_THAT(run.output, HasSubstr("\n  The path is too long: it has "));
    EXPECT_THAT(run.output, HasSubstr(" characters, and a path holds at most 259."));
    EXPECT_THAT(run.output, testing::Not(HasSubstr("exported successfully")));
    EXPECT_TRUE(fs::is_empty(folder));
}

// A remote system's password is known by the system's exact name, whatever its characters; a line
// with a NUL, or longer than a password holds, is refused at once and the system is not rebooted.
TEST_F(HostProgramTest, ARemotePasswordIsFoundByTheSystemsExactNameAndALineThatIsNoneIsRefused) {
    const std::string demo = Contents(StageFolder() / "Ombrio" / "demo-machine.xml");
    const std::pair<const char*, std::string> inputs[] = {
        {"right", "lab-admin\n"},
        {"wrong", "guess\n"},
        {"nul", std::string("lab-admin\0zz\n", 13)},
        {"long", std::string(1 << 20, 'a') + "\n"},
    };
    for (const auto& [name, text] : inputs)
        std::ofstream(PathOf(name), std::ios::binary) << text;
    const std::string machine = PathOf("machine.xml");
    const std::vector<std::string> changeBoardId = {
        "--machine", machine,    "--run", "Q624 Board 2 > Change Board ID...", "--answer", "ok", "--answer",
        "yes",       "--answer", "ok"};
    for (const char* system : {"L\xC3\x84"
                               "B-PC",
                               "LAB PC \xE2\x9C\x93"}) {
        std::ofstream(machine) << Replaced(demo, "LAB-PC", system);
        const std::string reboot = std::string("shown: reboot of \"") + system + "\"";
        EXPECT_THAT(RunHost(changeBoardId, PathOf("right")).output, HasSubstr(reboot)) << system;
        const HostRun wrong = RunHost(changeBoardId, PathOf("wrong"));
        EXPECT_THAT(wrong.output, HasSubstr("The password you entered is incorrect.")) << system;
        EXPECT_THAT(wrong.output, testing::Not(HasSubstr(reboot))) << system;
    }
    std::ofstream(machine) << demo;
    const std::pair<const char*, const char*> refused[] = {
        {"nul", "The password is refused: it holds a NUL character."},
        {"long", "The password is refused: it is longer than 256 characters."},
    };
    for (const auto& [input, said] : refused) {
        const HostRun run = RunHost(changeBoardId, PathOf(input));
        EXPECT_THAT(run.output, HasSubstr(said)) << input;
        EXPECT_THAT(run.output, testing::Not(HasSubstr("shown: reboot of"))) << input;
    }
}

// A copy of the module cut short, with garbage program headers, or no library at all.
void WriteDamagedModules(const fs::path& folder) {
    const std::string module = Contents(MODULE_PATH);
    std::ofstream(folder / "cut.obx", std::ios::binary) << module.substr(0, 5000);
    std::string garbage = module;
    uint32_t headers = 0;
    uint16_t count = 0;
    std::memcpy(&headers, garbage.data() + 28, sizeof headers);
    std::memcpy(&count, garbage.data() + 44, sizeof count);
    for (size_t i = 0; i < size_t{count} * 32; ++i)
        garbage[headers + i] = static_cast<char>((i * 131 + 17) & 0xFF);
    std::ofstream(folder / "garbage.obx", std::ios::binary) << garbage;
    std::ofstream(folder / "text.obx") << "not a library";
}

// A damaged library is refused before it is mapped, with the file and the reason: the module, and the
// data dictionary that the registry's driver folder names.
TEST_F(HostProgramTest, ADamagedLibraryIsRefusedWithItsFileAndReason) {
    WriteDamagedModules(folder);
    for (const char* name : {"cut.obx", "garbage.obx", "text.obx"}) {
        const HostRun run = RunHost({"--module", PathOf(name)});
        EXPECT_EQ(run.status, 1) << name;
        EXPECT_THAT(run.output, HasSubstr("Cannot load Z:" + Replaced(PathOf(name), "/", "\\") +
                                          ": the file is not a valid library"))
            << name;
        EXPECT_THAT(run.output, HasSubstr("(error 193)")) << name;
    }

    // An installation of its own: the host and its registry file, whose driver folder holds a data
    // dictionary cut short; the rest is the staged one's.
    const fs::path installation = folder / "installation";
    fs::create_directories(installation / "Ombrio");
    fs::create_directories(installation / "Axivane" / "Data Dictionaries");
    fs::copy_file(HOST_PATH, installation / "Ombrio" / "ombrio");
    fs::permissions(installation / "Ombrio" / "ombrio", fs::perms::owner_all);
    fs::copy_file(StageFolder() / "Ombrio" / "demo-machine.xml",
                  installation / "Ombrio" / "demo-machine.xml");
    fs::create_directory_symlink(StageFolder() / "Axivane" / "Bin", installation / "Axivane" / "Bin");
    const std::string dictionary = Contents(StageFolder() / "Axivane" / "Data Dictionaries" / "AXVDD.dll");
    std::ofstream(installation / "Axivane" / "Data Dictionaries" / "AXVDD.dll", std::ios::binary)
        << dictionary.substr(0, 5000);
    const std::string registry = Contents(StageFolder() / "registry.reg");
    const std::string pathLine =
        registry.substr(registry.find("\"Path\"="),
                        registry.find('\n', registry.find("\"Path\"=")) - registry.find("\"Path\"="));
    const std::string windowsFolder = Replaced("Z:" + (installation / "Axivane").string() + "/", "/", "\\\\");
    const std::string value =
        "the registry value \"Path\" of HKEY_LOCAL_MACHINE\\SOFTWARE\\Brevantis\\Axivane\\CurrentVersion";
    const std::pair<std::string, std::string> cases[] = {
        {"\"Path\"=\"" + windowsFolder + "\"", "the data dictionary " +
                                                   Replaced(windowsFolder, "\\\\", "\\") +
                                                   "Data Dictionaries\\AXVDD.dll, which " + value +
                                                   " names, cannot be loaded: it is no valid library"},
        {"\"Path\"=\"Z:\\\\nowhere\\\\\"", "Z:\\nowhere\\Data Dictionaries\\AXVDD.dll, which " + value +
                                               " names, cannot be loaded: it is not found"},
        {"", "no data dictionary is installed: " + value + " is missing"},
    };
    for (const auto& [line, said] : cases) {
        std::ofstream(installation / "registry.reg") << Replaced(registry, pathLine, line);
        const HostRun run = RunHost({}, "/dev/null", (installation / "Ombrio" / "ombrio").string());
        EXPECT_EQ(run.status, 1) << line;
        EXPECT_THAT(run.output, HasSubstr("Cannot open the local configuration: The class ")) << line;
        EXPECT_THAT(run.output, HasSubstr(said)) << line;
    }
}

// A value typed into a page is read whole: "1" and 299 zeros is stored as 1e299; a value that no
// setting holds ("1" and 400 zeros) is refused with a message naming it, and nothing is stored.
TEST_F(HostProgramTest, ATypedValueIsReadWholeOrRefused) {
    const std::string configuration = PathOf("configuration.xml");
    const std::vector<std::string> save = {"--configuration", configuration, "--pages",
                                           "Trajectory",      "--run",       "Trajectory > Save"};
    std::vector<std::string> large = save;
    large.insert(large.end(), {"--set", "1601=1" + std::string(299, '0')});
    EXPECT_EQ(RunHost(large).status, 0);
    const std::string stored = Contents(configuration);
    EXPECT_THAT(stored, HasSubstr(">1.0000000000000001e+299</f64>"));
    std::vector<std::string> tooLarge = save;
    tooLarge.insert(tooLarge.end(),
                    {"--set", "1601=1" + std::string(400, '0'), "--answer", "ok", "--answer", "ok"});
    const HostRun refused = RunHost(tooLarge);
    EXPECT_THAT(refused.output,
                HasSubstr("The settings could not be saved: The value \"1" + std::string(39, '0') +
                          "...\" (401 characters) of box 1601 is not a number this setting holds."));
    EXPECT_TRUE(Contents(configuration) == stored) << "the configuration changed";
}

} // namespace
