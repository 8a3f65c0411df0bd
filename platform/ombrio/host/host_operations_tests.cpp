// The device operations run on the demo machine by their command texts, as a user runs them with the
// host: what they show, the dialogs of the configuration-dialog library they use and what they commit.
#include <standin/guid_text.h>
#include <standin/kernel32.h>
#include <standin/store.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sys/wait.h>

extern "C" HRESULT WINAPI obsGetConfiguration(LPCWSTR systemName, DWORD flags,
                                              IobsConfiguration** configuration);

namespace {

namespace fs = std::filesystem;
namespace store = standin::store;
using standin::GuidFromText;
using testing::HasSubstr;
using testing::Not;

constexpr GUID kQ62xSettings = GuidFromText("{178A75BF-C7BA-488A-965D-D03F883E79B1}");
constexpr GUID kTwoAxisSettings = GuidFromText("{FE7FC4BB-5184-4518-9CB4-CEBBEFA674DF}");
constexpr GUID kQ62xController = GuidFromText("{92F53003-1E88-448D-9D44-257292A5E625}");
constexpr GUID kMappedDevice = GuidFromText("{CEBA81E0-F47C-4FDB-A090-11E2EA0D7F37}");
constexpr ULONG kName = 0xB8C0000B;
constexpr ULONG kAxisObjects = 0xEEC0008B;
constexpr ULONG kInstances = 0xEEC00010;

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

// A file of this test's own in the temporary folder, removed first: the cases run side by side.
fs::path ScratchFile(const std::string& name) {
    const fs::path path =
        fs::path(::testing::TempDir()) /
        (std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" + name);
    fs::remove(path);
    return path;
}

std::string Contents(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The configuration file a run of the host left, read through the store as the system "after".
class SavedConfiguration {
public:
    explicit SavedConfiguration(const fs::path& path) {
        store::SetDataDictionaryPath(standin::ToWindowsPath(AXVDD_PATH));
        loaded = SUCCEEDED(store::BackWithFile(kSystem, standin::ToWindowsPath(path.string())));
    }
    ~SavedConfiguration() { store::Reset(); }
    bool loaded = false;

    // The objects of the class, in the store's order.
    std::vector<GUID> ObjectsOf(const GUID& cls) const {
        std::vector<GUID> objects;
        IobsConfiguration* configuration = nullptr;
        if (FAILED(obsGetConfiguration(kSystem, 0, &configuration)))
            return objects;
        IobsQuery* query = nullptr;
        IobsEnumID* ids = nullptr;
        if (SUCCEEDED(configuration->CreateObjectQuery(cls, 1, 0, &query)) &&
            SUCCEEDED(configuration->EnumObjects(query, &ids))) {
            GUID id;
            ULONG fetched = 0;
            while (ids->Next(1, &id, &fetched) == S_OK && fetched == 1)
                objects.push_back(id);
        }
        if (ids)
            ids->Release();
        if (query)
            query->Release();
        configuration->Release();
        return objects;
    }
    // The object of the class with the name; GUID_NULL when there is none.
    GUID Named(const GUID& cls, const std::string& name) const {
        for (const GUID& object : ObjectsOf(cls))
            if (Value(object, kName) == name)
                return object;
        return GUID_NULL;
    }
    static std::string Value(const GUID& object, ULONG attribute) {
        return store::CurrentValue(kSystem, object, attribute).value_or("(none)");
    }
    // The ids of a reference or a reference list.
    static std::vector<GUID> ListOf(const GUID& object, ULONG attribute) {
        std::vector<GUID> ids;
        const std::string text = store::CurrentValue(kSystem, object, attribute).value_or("");
        for (size_t at = 0; at + 38 <= text.size(); at += 39)
            ids.push_back(GuidFromText(text.substr(at, 38).c_str()));
        return ids;
    }
    static GUID At(const GUID& object, ULONG attribute) {
        const std::vector<GUID> ids = ListOf(object, attribute);
        return ids.empty() ? GUID_NULL : ids[0];
    }

private:
    static constexpr const wchar_t* kSystem = L"after";
};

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

// A settings file of data version 7 whose Motion I/O Settings hold three instances of four: the
// imported set arrives rebuilt in the per-axis layout at the installed version, its Axis Configuration
// settings moved (each with its axis's own value), the Motion I/O and later kinds the new set's
// defaults, and no settings set of the old layout stays behind.
TEST(HostOperations, AShortContainerInAnImportedFileStillGivesAWholeSetOfTheInstalledVersion) {
    const fs::path configuration = ScratchFile("configuration.xml");
    const std::string output =
        RunHost({"--configuration", configuration.string(), "--run", "Q624 Board 1 > Import Settings ...",
                 "--file", SAMPLES_PATH "/short-motion-io-v7.xml", "--answer", "cancel"});
    EXPECT_THAT(output, HasSubstr("shown: dialog \"Change Current Settings\""));
    const SavedConfiguration saved(configuration);
    ASSERT_TRUE(saved.loaded);
    const GUID set = saved.Named(kQ62xSettings, "short-motion-io-v7");
    ASSERT_NE(set, GUID_NULL) << output;
    const std::vector<GUID> axes = saved.ListOf(set, kAxisObjects);
    ASSERT_EQ(axes.size(), 4u);
    for (size_t i = 0; i < axes.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "axis " << i);
        const GUID axisConfiguration = saved.At(axes[i], 0x20C00013);
        EXPECT_EQ(saved.Value(axisConfiguration, 0x68C00A01), std::to_string(101 + i)) << "moved";
        EXPECT_EQ(saved.Value(axisConfiguration, kName), "Axis Configuration");
        EXPECT_EQ(saved.Value(axisConfiguration, 0x68C00012), "16") << "the step 6 to 7 value, carried";
        EXPECT_EQ(saved.Value(saved.At(axes[i], 0x20C00014), 0x68C00A01), "(none)") << "a default";
        const GUID encoder = saved.At(saved.At(axes[i], 0x20C0001C), kInstances);
        EXPECT_EQ(saved.Value(encoder, 0x68C00017), "11") << "the step 9 to 10 value";
        EXPECT_NE(saved.At(axes[i], 0x20C00034), GUID_NULL) << "the per-axis synchronization settings";
    }
    size_t named = 0;
    for (const GUID& q62x : saved.ObjectsOf(kQ62xSettings))
        named += saved.Value(q62x, kName) == "short-motion-io-v7";
    EXPECT_EQ(named, 1u) << "the set of the old layout is gone";
}

// A two-axis settings file of data version 7 whose resource numbers are out of range (9) or taken twice
// (3): every axis object of the rebuilt set counts, of each kind, the instances its container holds.
TEST(HostOperations, TheCountersOfAnImportedTwoAxisSetEqualWhatTheirContainersHold) {
    const fs::path configuration = ScratchFile("configuration.xml");
    const std::string output =
        RunHost({"--configuration", configuration.string(), "--run", "Q624 Board 1 > Import Settings ...",
                 "--file", SAMPLES_PATH "/odd-resources-v7.xml", "--answer", "ok"});
    EXPECT_THAT(output, HasSubstr("because the settings have 2 axes and the device selected has 4."));
    const SavedConfiguration saved(configuration);
    ASSERT_TRUE(saved.loaded);
    const GUID set = saved.Named(kQ62xSettings, "odd-resources-v7");
    ASSERT_NE(set, GUID_NULL) << output;
    EXPECT_TRUE(saved.ObjectsOf(kTwoAxisSettings).empty());
    EXPECT_EQ(saved.Value(set, 0x58C000A3), "2");
    const std::vector<GUID> axes = saved.ListOf(set, kAxisObjects);
    ASSERT_EQ(axes.size(), 4u);
    size_t held = 0;
    for (size_t j = 0; j < axes.size(); ++j)
        for (auto [reference, counter] :
             {std::pair{0x20C0001Cu, 0x58C00021u}, std::pair{0x20C0001Bu, 0x58C00020u},
              std::pair{0x20C0001Au, 0x58C00024u}}) {
            const size_t instances = saved.ListOf(saved.At(axes[j], reference), kInstances).size();
            EXPECT_EQ(saved.Value(axes[j], counter), std::to_string(instances))
                << "axis object " << j << ", counter " << std::hex << counter;
            held += instances;
        }
    EXPECT_GT(held, 0u);
}

// The mapped device takes the lowest free board ID (the demo's controllers hold 1 to 3), and the
// initialization library applies the configuration of that local board, not of the remote board ID; a
// later Change Board ID of a local controller offers the IDs neither a controller nor the mapped device
// holds.
TEST(HostOperations, AMappingAndALaterBoardIdChangeLeaveEveryLocalDeviceItsOwnBoardId) {
    const fs::path configuration = ScratchFile("configuration.xml");
    const std::string mapping = RunHost({"--configuration", configuration.string(), "--trace", "--run",
                                         "Q624 Board 2 > Map to local machine"});
    const std::string mapped = mapping.substr(mapping.find("Running \"Q624 Board 2 > Map"));
    EXPECT_THAT(mapped, HasSubstr("trace: init AXVInit_ApplyBoardConfiguration(board 4) -> 0\n"));
    EXPECT_THAT(mapped, Not(HasSubstr("AXVInit_ApplyBoardConfiguration(board 2)")));
    const std::string output =
        RunHost({"--configuration", configuration.string(), "--run", "Q624 Board 1 > Change Board ID...",
                 "--answer", "ok", "--answer", "no"});
    EXPECT_THAT(output, HasSubstr("name: \"Q624 Board 2 on LAB-PC (4)\""));
    const SavedConfiguration saved(configuration);
    ASSERT_TRUE(saved.loaded);
    const std::vector<GUID> devices = saved.ObjectsOf(kMappedDevice);
    ASSERT_EQ(devices.size(), 1u);
    EXPECT_EQ(saved.Value(devices[0], 0x58C00017), "4");
    const GUID board = saved.Named(kQ62xController, "Q624 Board 1");
    ASSERT_NE(board, GUID_NULL);
    EXPECT_EQ(saved.Value(board, 0x58C00015), "5") << "the first ID offered: 4 is the mapped device's";
}

// A settings file of a data version newer than the installed one is refused with both versions, and the
// configuration file stays as it was.
TEST(HostOperations, ASettingsFileOfANewerDataVersionIsRefusedAndNothingIsKept) {
    const fs::path configuration = ScratchFile("configuration.xml");
    const fs::path file = ScratchFile("settings.xml");
    RunHost({"--configuration", configuration.string(), "--run", "Q624 Board 1 > Export Settings ...",
             "--file", file.string(), "--answer", "ok"});
    std::string text = Contents(file);
    const std::string current = "A1491D3D-D772-4226-9A6D-B5461D4A8DA3\" min=\"10\"";
    ASSERT_NE(text.find(current), std::string::npos);
    text.replace(text.find(current), current.size(), "A1491D3D-D772-4226-9A6D-B5461D4A8DA3\" min=\"11\"");
    std::ofstream(file, std::ios::binary) << text;
    const std::string before = Contents(configuration);
    const std::string output =
        RunHost({"--configuration", configuration.string(), "--run", "Q624 Board 1 > Import Settings ...",
                 "--file", file.string(), "--answer", "ok"});
    EXPECT_THAT(output, HasSubstr(file.filename().string() +
                                  " was not imported: its settings are of data version 11, newer than the "
                                  "installed data version 10."));
    EXPECT_THAT(output, Not(HasSubstr("Change Current Settings")));
    EXPECT_EQ(Contents(configuration), before);
}

} // namespace

// The Firmware page's Update Firmware, run as a page command: the download dialog's refusals show
// nested below the command, and the page is printed again after it, an update showing there.
TEST(HostOperations, TheFirmwarePagesUpdateShowsWhatItDidBelowTheCommandAndOnThePage) {
    const fs::path installed = fs::path(HOST_PATH).parent_path().parent_path() / "Axivane/Bin/Firmware";
    struct Case {
        fs::path image;
        const char* shown;
    };
    const Case cases[] = {
        {installed / "family-3000.qfw", "\"Firmware\" after its commands:\n"},
        {installed / "family-1000.qfw", "  shown: message box \"Firmware Download\": The firmware in "},
        {ScratchFile("missing.qfw"), "the file cannot be opened"},
    };
    for (const Case& c : cases) {
        const std::string output =
            RunHost({"--machine", SAMPLES_PATH "/firmware-update-machine.xml", "--pages", "Q624 Board 1",
                     "--page-command", "Update Firmware", "--file", c.image.string(), "--answer", "ok"});
        const size_t ran = output.find("\"Firmware\": ran \"Update Firmware\"");
        ASSERT_NE(ran, std::string::npos) << output;
        const size_t shown = output.find(c.shown);
        EXPECT_NE(shown, std::string::npos) << c.image << "\n" << output;
        const size_t after = output.find("\"Firmware\" after its commands:\n");
        ASSERT_NE(after, std::string::npos) << output;
        EXPECT_EQ(output.find("Firmware | current", after) != std::string::npos,
                  c.image.filename() == "family-3000.qfw")
            << c.image << "\n"
            << output.substr(after);
    }
}

// The host's lines name the item a request is about by its name, on whichever system shows it, and the
// store calls that read the name are traced before the line, never inside it.
TEST(HostOperations, TheHostsLinesNameTheItemOfAnySystemAndTraceTheNamesReadingBeforeThem) {
    const std::string output = RunHost({"--trace"});
    EXPECT_THAT(output, HasSubstr("host: refresh (view message 0x402 (0)) to \"Q624 Board 2\" on LAB-PC"))
        << "a request that names only the object";
    EXPECT_FALSE(std::regex_search(output, std::regex("host: [^\n]*trace: ")))
        << "a trace line inside a host line";
}
