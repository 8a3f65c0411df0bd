// The device operations run on the demo machine by their command texts, as a user runs them with the
// host: what they show, the dialogs of the configuration-dialog library they use and what they commit.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;
using testing::Not;

std::string Quoted(const std::string& argument) {
    std::string quoted = "'";
    for (char c : argument)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// The path as the host prints it: drive Z: is the root.
std::string WindowsPath(const fs::path& path) {
    std::string windows = "Z:" + path.string();
    std::replace(windows.begin(), windows.end(), '/', '\\');
    return windows;
}

// The host's output (standard output and error) for the arguments, with `input` as its standard input;
// the run ends with `status`.
std::string RunHost(const std::vector<std::string>& arguments, const std::string& input = "",
                    int status = 0) {
    std::string command = "printf %s ";
    command += Quoted(input);
    command += " | timeout 60 ";
    command += Quoted(HOST_PATH);
    for (const std::string& argument : arguments) {
        command += ' ';
        command += Quoted(argument);
    }
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe)
        return "cannot start the host";
    std::string output;
    char chunk[4096];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0)
        output.append(chunk, n);
    const int ended = pclose(pipe);
    EXPECT_TRUE(WIFEXITED(ended) && WEXITSTATUS(ended) == status) << output;
    return output;
}

TEST(HostOperations, TheLongOperationsShowTheirProgressPerPoll) {
    const std::string output =
        RunHost({"--run", "Q624 Board 1 > Initialize Device", "--run",
                 "Q624 Board 1 > Save Initialization Settings as Controller Defaults", "--answer", "no"});
    EXPECT_THAT(output, HasSubstr("dialog: InitializeProgress InitializeController 1 0"));
    EXPECT_THAT(output, HasSubstr("dialog: CProgressDialog SetRange 0 7 8\n"
                                  "  dialog: CProgressDialog StepIt\n"
                                  "  dialog: CProgressDialog StepIt\n"))
        << "the demo's controller is done at its second poll";
}

TEST(HostOperations, ASettingsFileGoesOutAndComesBackIntoTheStore) {
    const fs::path file = fs::path(::testing::TempDir()) / "host-operations-settings.xml";
    fs::remove(file);
    const std::string output = RunHost(
        {"--run", "Q624 Board 1 > Export Settings ...", "--file", file.string(), "--answer", "ok", "--run",
         "Q624 Board 1 > Import Settings ...", "--file", file.string(), "--answer", "cancel"});
    EXPECT_THAT(output, HasSubstr("Default exported successfully."));
    EXPECT_TRUE(fs::exists(file));
    EXPECT_THAT(output, HasSubstr("shown: dialog \"Change Current Settings\""));
    EXPECT_THAT(output, HasSubstr("store: local: created"));
    fs::remove(file);
}

TEST(HostOperations, ARemoteControllerIsMappedOnceAndAVirtualBoardRemoved) {
    const std::string output = RunHost({"--run", "Q624 Board 2 > Map to local machine", "--run",
                                        "Q624 Board 2 > Map to local machine", "--run",
                                        "Virtual Q658 Board 2 > Remove Device", "--answer", "yes"},
                                       "", 1);
    EXPECT_THAT(output,
                HasSubstr("Running \"Q624 Board 2 > Map to local machine\"\n  store: local: created"));
    EXPECT_THAT(output, HasSubstr("Not run \"Q624 Board 2 > Map to local machine\": the entry is disabled"))
        << "a mapped controller offers no second mapping";
    EXPECT_THAT(output, HasSubstr("Delete Device Virtual Q658 Board 2? [yes/no]\n    answer: yes\n"
                                  "  store: local: removed"))
        << "what the command does is printed in the order it happens";
}

TEST(HostOperations, ADisabledEntryIsNotRun) {
    // A board that answers the driver cannot be removed: its entry is disabled.
    const std::string output = RunHost({"--run", "Q624 Board 1 > Remove Device", "--answer", "yes"}, "", 1);
    EXPECT_THAT(output, HasSubstr("Not run \"Q624 Board 1 > Remove Device\": the entry is disabled"));
    EXPECT_THAT(output, Not(HasSubstr("Delete Device Q624 Board 1?")));
}

TEST(HostOperations, TheRemoteRebootTakesThePasswordFromTheInputWithoutShowingIt) {
    const std::vector<std::string> arguments = {
        "--run", "Q624 Board 2 > Change Board ID...", "--answer", "ok", "--answer", "yes", "--answer", "ok"};
    const std::string right = RunHost(arguments, "lab-admin\n");
    EXPECT_THAT(right, HasSubstr("shown: password for \"LAB-PC\""));
    EXPECT_THAT(right, HasSubstr("shown: reboot of \"LAB-PC\""));
    EXPECT_THAT(right, Not(HasSubstr("The password you entered is incorrect")));
    EXPECT_THAT(right, Not(HasSubstr("lab-admin")));
    const std::string wrong = RunHost(arguments, "guess\n");
    EXPECT_THAT(wrong, HasSubstr("The password you entered is incorrect."));
    EXPECT_THAT(wrong, Not(HasSubstr("guess")));
}

// The settings set's copy, an axis's command and the device commands of the settings items below a
// device, each run from the item's own menu.
TEST(HostOperations, TheSettingsItemsRunTheirCommandsAndHandTheDeviceCommandsToTheDevice) {
    const fs::path file = fs::path(::testing::TempDir()) / "host-operations-trajectory.xml";
    fs::remove(file);
    const std::string output =
        RunHost({"--run", "Default > Spare", "--run", "Axis Configuration > Initialize Device", "--run",
                 "Z axis > Reconnect Axis", "--answer", "ok", "--run", "Trajectory > Export Settings ...",
                 "--file", file.string(), "--answer", "ok"});
    EXPECT_THAT(output, HasSubstr("Running \"Default > Spare\"\n  store: local: changed"));
    EXPECT_THAT(output, HasSubstr("  dialog: InitializeProgress Create 435\n"
                                  "  dialog: InitializeProgress InitializeController 1 0\n"
                                  "Ran \"Axis Configuration > Initialize Device\": 0x0\n"));
    EXPECT_THAT(output, HasSubstr("Running \"Z axis > Reconnect Axis\"\n"
                                  "  shown: message box \"Error Reconnecting Axis\""))
        << "the demo's Z axis has no drive on the network";
    EXPECT_THAT(output, HasSubstr("Default exported successfully. [ok]\n    answer: ok\n"
                                  "  file written: " +
                                  WindowsPath(file)));
    EXPECT_TRUE(fs::exists(file));
    fs::remove(file);
}

} // namespace
