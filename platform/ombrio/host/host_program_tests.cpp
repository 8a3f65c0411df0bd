// The host program run as a user runs it, on input it must refuse: each refusal says why, ends the
// run at once (no wait on a FIFO or an endless device) and leaves every file as it was.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;

struct HostRun {
    int status;
    std::string output;
};

std::string Quoted(const std::string& argument) {
    std::string quoted = "'";
    for (char c : argument)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// The host with the arguments, its standard output and error together; a run that does not end
// within its time is stopped and fails.
HostRun RunHost(const std::vector<std::string>& arguments) {
    std::string command = "timeout 60 " + Quoted(HOST_PATH);
    for (const std::string& argument : arguments) {
        command += ' ';
        command += Quoted(argument);
    }
    FILE* pipe = popen((command + " </dev/null 2>&1").c_str(), "r");
    if (!pipe)
        return {-1, "cannot start the host"};
    std::string output;
    char chunk[4096];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0)
        output.append(chunk, n);
    const int status = pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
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
        folder =
            fs::temp_directory_path() /
            ("host-program-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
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
}

} // namespace
