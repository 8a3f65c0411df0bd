/*
 * Runs the export and import of a controller's settings set end to end against a test store, and
 * checks what lands in the store, the file and the prompts. A test builds a device whose current
 * set is known, queues the answers for the dialogs to come, runs the command, and then looks at
 * the values, the messages and whether changes are left pending. The fixture remembers the latest
 * device's set, which is how an imported set is told from the original. Some tests repeat the
 * command under injected store failures, where either outcome is accepted as long as the store is
 * left consistent.
 */
#include "framework/testing/ansi_text.h"
#include "tree/device_commands.h"
#include "tree/settings_file_header.h"
#include "tree/settings_set_classes.h"
#include "tree/testing/operations_fixture.h"

#include <commdlg.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using namespace tree_fixture;

// The id that ReadSettingsFileHeader looks for. In an exported file it is followed by a min
// attribute with the data version, so tests edit the version by replacing this id together with
// the text after it.
constexpr char kMarker[] = "A1491D3D-D772-4226-9A6D-B5461D4A8DA3";
// This and the next text are compared whole with the last message shown, so a change of wording in
// the commands has to be made here too.
constexpr char kImportFailed[] = "Import Failed !! An unexpected error occurred while Importing Settings.";
constexpr char kExportFailed[] = "Export Failed !! An unexpected error occurred while Exporting Settings.";

// The settings-set classes with a device class that uses each.
struct SeriesCase {
    // Also becomes part of a file name in the round-trip test, so it has to hold characters that
    // are valid there.
    const char* series;
    GUID setClass;
    GUID deviceClass;
};
// Tests pick entries by position (0, 1, 3 and 5), so the order must stay. The last entry has the
// device class of the first one with a set class of its own.
const SeriesCase kSeries[] = {
    {"Q62x", GuidFromText("{178A75BF-C7BA-488A-965D-D03F883E79B1}"),
     GuidFromText("{92F53003-1E88-448D-9D44-257292A5E625}")},
    {"Q61x", GuidFromText("{DC0987F5-4268-43DA-96DC-9CC78D9D38EE}"),
     GuidFromText("{0C531F88-5985-43E8-8104-CD3256351969}")},
    {"Q65x", GuidFromText("{2CDE2B24-AF49-49B7-BCCE-07BDBFF9CADF}"),
     GuidFromText("{FA4CBE1D-BD9A-4767-8AD5-DADFB8030E45}")},
    {"Lumora", GuidFromText("{A66C8203-F8E5-4FB5-99A4-DC710E3F6390}"),
     GuidFromText("{86EE7C90-DD91-437F-9345-CF72BC37D57D}")},
    {"Q69x", GuidFromText("{77E67DA3-3E4B-480D-8973-20A6386F5E60}"),
     GuidFromText("{6992292D-8FA3-43E7-BF3B-B399CD150068}")},
    {"two-axis", GuidFromText("{FE7FC4BB-5184-4518-9CB4-CEBBEFA674DF}"),
     GuidFromText("{92F53003-1E88-448D-9D44-257292A5E625}")},
};

// Every class of settings a settings set holds, with one of its values that the test changes from
// the default.
struct GroupClass {
    GUID cls;
    // Zero means that the object gets a name and no other value.
    ULONG value;
};
// The position decides the stored value: ControllerWithSet counts from 1 and writes 40 plus the
// count, so the second entry holds 42 and the last, the thirteenth, holds 53. Differing values let
// the comparison notice objects that were swapped.
const GroupClass kGroupClasses[] = {
    {GuidFromText("{55E87EAA-E08B-4EBA-9831-053821853078}"), 0},
    {GuidFromText("{775178D5-AF4C-4AC3-8E01-366320DC65F8}"), 0x68C00A01},
    {GuidFromText("{FA26D0DC-1327-44C3-A77E-A34E3F24341F}"), 0x58C00A01},
    {GuidFromText("{77741E9E-A40B-45AD-AA86-0056B8B00342}"), 0x58C00A01},
    {GuidFromText("{70C5D5EF-6404-4B54-BD7F-7C936712D82B}"), 0x58C00A01},
    {GuidFromText("{B6D4CC8C-B36D-47D3-BA8C-157F2A4B833E}"), 0x58C00A01},
    {GuidFromText("{DD56F242-C6A3-4144-908D-4C2AD07B2590}"), 0x58C00A01},
    {GuidFromText("{FA48FC2D-C24A-4DD3-B29B-5EFF7D24CB17}"), 0x58C00A01},
    {GuidFromText("{4614DADB-3149-447C-93B3-98968A6C72DA}"), 0x58C00A01},
    {GuidFromText("{61AC4B54-18D1-4209-B686-74CEAB3A4426}"), 0x68C00A01},
    {GuidFromText("{6B086F62-F96D-4A7B-85F3-35E13568D9D8}"), 0x58C00A01},
    {GuidFromText("{3842E07E-12A9-48AB-8AA4-D91072CB6523}"), 0x68C00A01},
    {GuidFromText("{17536536-6DCD-4D66-A747-4AF32E916F65}"), 0x68C00A01},
};

// The attributes compared between a set and its import: names, counts, resource numbers and values.
std::vector<ULONG> ComparedAttributes() {
    std::vector<ULONG> attributes = {StoreAttribute::Name, 0x58C00011, 0x58C00012, 0x58C000A3, 0x58C0001A,
                                     0x58C0004C,           0x58C000FF, 0x58C00010, 0x58C0005E, 0x58C00020,
                                     0x58C0002B,           0x58C0003B, 0x58C000AA};
    // Adds two runs of ten attributes, 0x58C00A01 to 0x58C00A0A and 0x68C00A01 to 0x68C00A0A,
    // which makes 33 with the 13 above. The first of both runs are the ones kGroupClasses changes.
    for (ULONG n = 1; n <= 10; ++n) {
        attributes.push_back(0x58C00A00 + n);
        attributes.push_back(0x68C00A00 + n);
    }
    return attributes;
}

// Gives a test its own folder for files and the helpers to build a device, run the two commands
// and compare sets. The helpers work on the latest device built, since ControllerWithSet
// overwrites the ids kept here.
class SettingsFilesTest : public OperationsFixture {
protected:
    void SetUp() override {
        OperationsFixture::SetUp();
        // The test's name in the path keeps tests from finding one another's files, which would
        // change whether the save dialog asks to replace.
        folder = std::filesystem::path(::testing::TempDir()) /
                 ("settings-files-" +
                  std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an interrupted run may have left, as TearDown would not have run then.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        processFolder = std::filesystem::current_path();
    }
    // The system's file dialogs make the chosen file's folder the process's current one: it is left
    // before it goes.
    void TearDown() override {
        OperationsFixture::TearDown();
        std::filesystem::current_path(processFolder);
        std::filesystem::remove_all(folder);
    }

    // Posix and Windows name the same file: the first form is for the test's own file access, the
    // second for the dialogs and the code under test. An empty name gives the folder with a
    // separator at its end.
    std::string Posix(const std::string& name) const { return (folder / name).string(); }
    std::string Windows(const std::string& name) const { return standin::ToWindowsPath(Posix(name)); }
    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // the code under test opens the file. Zero bytes inside the text are written too.
    void Write(const std::string& name, const std::string& text) const { std::ofstream(Posix(name)) << text; }

    // A controller of the class at board 2 with two axes and a current settings set "Current" of the
    // set class: the set holds a container, which holds one object of every settings class with a value
    // of its own.
    CMotionDevice* ControllerWithSet(const GUID& deviceClass, const GUID& setClass, ULONG level = 5) {
        // The number, type and two axes given here are repeated as text in the device object
        // below; the two have to agree for the board and the stored device to match.
        driver::AddBoard({.id = 2, .type = 31, .level = level, .axes = {{.number = 1}, {.number = 2}}});
        store::Builder local;
        deviceId = local.Add(deviceClass, {{StoreAttribute::BoardId, "2"},
                                           {StoreAttribute::BoardType, "31"},
                                           {StoreAttribute::DeviceAxes, "2"},
                                           {StoreAttribute::Name, "Board 2"}});
        set = local.Add(setClass, {{StoreAttribute::Name, "Current"}, {StoreAttribute::AxisCount, "2"}});
        const GUID container =
            local.Add(StoreClass::SettingsContainer,
                      {{StoreAttribute::Name, "Container"}, {StoreAttribute::SettingsType, "4"}});
        // The links give the containment that Tree follows from the set down, while the reference
        // makes this set the device's current one, which is what the export takes.
        local.Link(deviceId, set)
            .Reference(deviceId, StoreAttribute::CurrentSettings, set)
            .Link(set, container);
        int n = 0;
        for (const GroupClass& group : kGroupClasses) {
            ++n;
            std::vector<std::pair<ULONG, std::string>> values = {
                {StoreAttribute::Name, "Group " + std::to_string(n)}};
            if (group.value)
                values.push_back({group.value, std::to_string(40 + n)});
            local.Link(container, local.Add(group.cls, values));
        }
        // EXPECT is used because an ASSERT returns without a value, which does not compile in a
        // function that returns one. The record below is read after the commit.
        EXPECT_EQ(local.Commit(), S_OK);
        return NewItem<CMotionDevice>(RecordOf(deviceId));
    }
    // The objects a set holds, depth first: the set, its container, the container's objects.
    static std::vector<GUID> Tree(const GUID& root) {
        // New members go to the end of the same list the loop walks, so it ends when no object
        // adds more. The index stays valid when push_back moves the storage, where an iterator
        // would not. Two sets of equal structure give lists that can be compared position by
        // position.
        std::vector<GUID> objects = {root};
        for (size_t i = 0; i < objects.size(); ++i) {
            const std::optional<std::string> members =
                store::CurrentValue(L"local", objects[i], StoreAttribute::Contains);
            // The attribute's text is a list of ids separated by white space; an object without it
            // has no members and adds nothing.
            std::istringstream list(members.value_or(""));
            for (std::string text; list >> text;) {
                GUID id = GUID_NULL;
                // Widening character by character is enough, since the text of an id is plain
                // ASCII.
                CLSIDFromString(std::wstring(text.begin(), text.end()).c_str(), &id);
                objects.push_back(id);
            }
        }
        return objects;
    }
    static GUID ClassOf(const GUID& object) {
        IobsConfigurationPtr local;
        EXPECT_EQ(obsGetConfiguration(L"local", 0, &local), S_OK);
        return local.GetObject(object).GetClass().GetID();
    }
    // Whether two objects hold the same values of the compared attributes, the names aside.
    static void ExpectSameValues(const GUID& original, const GUID& copy, bool sameName) {
        // Optional values are compared, so an attribute missing from both objects is equal, while
        // one missing from just one of them fails.
        for (ULONG attribute : ComparedAttributes()) {
            if (attribute == StoreAttribute::Name && !sameName)
                continue;
            EXPECT_EQ(store::CurrentValue(L"local", original, attribute),
                      store::CurrentValue(L"local", copy, attribute))
                << std::hex << attribute;
        }
    }
    // The settings set that is not `set`, of the class, and not the export's source.
    GUID ImportedSet(const GUID& cls) const {
        // Takes the first set of the class other than the latest built, so sets from an earlier
        // round must be removed before, or one of them could be returned. GUID_NULL tells that
        // nothing was imported.
        for (const GUID& candidate : ObjectsOf(L"local", cls))
            if (candidate != set)
                return candidate;
        return GUID_NULL;
    }
    // Exports the current set to the file, answering the save dialog (agreeing to replace a file there)
    // and the success message.
    void Export(CMotionDevice* device, const std::string& name) {
        // Looked up before the command runs, because the export itself creates the file. An answer
        // for the replace question is queued just when that question will come.
        const bool exists = std::filesystem::exists(Posix(name));
        responder.SaveFileAnswer(Windows(name));
        if (exists)
            responder.MessageBoxAnswer(IDYES);
        responder.MessageBoxAnswer(IDOK);
        device->OnExportSettings();
    }
    // Imports the file, answering the open dialog.
    void Import(CMotionDevice* device, const std::string& name) {
        // Answers for what follows the open dialog, a message or the choice of current settings,
        // are left to the caller because they depend on the file.
        responder.OpenFileAnswer(Windows(name));
        device->OnImportSettings();
    }

    std::filesystem::path folder;
    std::filesystem::path processFolder;
    // Set by ControllerWithSet; after a second call it names the new device's set, no longer the
    // first one's.
    GUID set = GUID_NULL;
};

TEST_F(SettingsFilesTest, TheDataVersionIsReadFromTheMarkerInTheFirstThousandBytes) {
    // 43 characters: the id's 36 and the seven that lead up to the digits. The cases near byte
    // 1000 depend on this length.
    const std::string marker = std::string(kMarker) + "\" min=\"";
    struct Case {
        // Names the file that is written as well as the failing case, so it must be unique and
        // valid as a file name.
        const char* name;
        std::string text;
        LONGLONG version;
    };
    // -1 stands for no marker and 0 for a marker without digits. With 980 spaces just 20
    // characters of the id fit into the first 1000 bytes, giving -1; with 957 spaces the marker
    // ends exactly at byte 1000 and its digits are left out, giving 0. Numbers too large stop at
    // 4294967295, and a zero byte ends the search. The explicit length 3 keeps that zero byte in
    // the string.
    const Case cases[] = {
        {"seven", "<component id=\"" + marker + "7\"/>", 7},
        {"ten", "<x/><component id=\"" + marker + "10\"/>", 10},
        {"no marker", "<settings/>", -1},
        {"after byte 1000", std::string(1000, ' ') + marker + "7\"", -1},
        {"id cut by the end", std::string(980, ' ') + marker + "7\"", -1},
        {"digits cut by the end", std::string(1000 - marker.size(), ' ') + marker + "7\"", 0},
        {"no digits", marker + "x\"", 0},
        {"largest", marker + "4294967295\"", 4294967295},
        {"too large", marker + "99999999999\"", 4294967295},
        {"negative", marker + "-5\"", -5},
        {"behind a zero byte", std::string("a\0b", 3) + marker + "7\"", -1},
    };
    for (const Case& c : cases) {
        Write(c.name, c.text);
        EXPECT_EQ(ReadSettingsFileHeader(Windows(c.name).c_str()), c.version) << c.name;
    }
    // A file that cannot be opened gives the same result as one without a marker.
    EXPECT_EQ(ReadSettingsFileHeader(Windows("missing").c_str()), -1);
}

TEST_F(SettingsFilesTest, EachDeviceClassUsesTheSettingsOfItsSeries) {
    EXPECT_EQ(GetSettingsClassForDeviceType(kSeries[1].deviceClass), kSeries[1].setClass);
    EXPECT_EQ(GetSettingsClassForDeviceType(GuidFromText("{DF026FA6-10D0-4EED-832C-3C8BED096ABD}")),
              kSeries[0].setClass);
    // A device class without settings of its own gives GUID_NULL rather than the class of some
    // series.
    EXPECT_EQ(GetSettingsClassForDeviceType(StoreClass::BindableController), GUID_NULL);
    EXPECT_STREQ(GetSeriesName(kSeries[0].setClass), "Q62x Series");
    EXPECT_STREQ(GetSeriesName(kSeries[3].setClass), "Lumora");
    // The two-axis class has no series name to show, yet it counts as the Q62x class when sets are
    // compared.
    EXPECT_STREQ(GetSeriesName(kSeries[5].setClass), "");
    EXPECT_EQ(ComparableSettingsClass(kSeries[5].setClass), kSeries[0].setClass);
}

// An exported set of every class comes back whole: the same objects of the same classes with the same
// values, under the file's name, followed by the choice of the current settings.
TEST_F(SettingsFilesTest, AnExportedSetOfEveryClassImportsBackEqual) {
    for (const SeriesCase& series : kSeries) {
        SCOPED_TRACE(series.series);
        // The recorded dialog calls outlive a round; without this the exact list expected below
        // would also hold those of the earlier series.
        standin::config::ClearDialogCalls();
        CMotionDevice* device = ControllerWithSet(series.deviceClass, series.setClass);
        const std::string file = std::string("exported-") + series.series + ".xml";
        Export(device, file);
        // Cancelling the choice of current settings must not undo the import: the set is expected
        // to be durable afterwards.
        responder.OpenFileAnswer(Windows(file)).DialogAnswer(IDCANCEL);
        device->OnImportSettings();
        EXPECT_EQ(DialogOperations("CChangeSettings"),
                  (std::vector<std::string>{"SetBoardID 2", "DoModal 2"}));
        const GUID imported = ImportedSet(series.setClass);
        ASSERT_NE(imported, GUID_NULL);
        EXPECT_TRUE(store::IsDurable(L"local", imported));
        EXPECT_EQ(store::CurrentValue(L"local", imported, StoreAttribute::Name),
                  "exported-" + std::string(series.series));
        const std::vector<GUID> original = Tree(set);
        const std::vector<GUID> copy = Tree(imported);
        // Stops here on a difference, because the loop indexes both lists. The set, its container
        // and the 13 objects make 15 entries.
        ASSERT_EQ(copy.size(), original.size());
        for (size_t i = 0; i < original.size(); ++i) {
            EXPECT_NE(copy[i], original[i]);
            EXPECT_EQ(ClassOf(copy[i]), ClassOf(original[i]));
            // Position 0 is the set itself, which was renamed after the file; the objects below it
            // must keep their names.
            ExpectSameValues(original[i], copy[i], i != 0);
        }
        EXPECT_FALSE(store::HasPendingChanges(L"local"));
        // Removes the original and the import, so the next round's search starts without sets of
        // this class.
        RemoveObjectsOf(L"local", series.setClass);
    }
}

TEST_F(SettingsFilesTest, TheExportAsksForAFileNamedAfterTheSetAndKeepsItsBackReferences) {
    CMotionDevice* device = ControllerWithSet(kSeries[0].deviceClass, kSeries[0].setClass);
    // Taken before the export and compared after it, to show that writing the set without its
    // owners does not change the durable back references.
    const std::optional<std::string> owners = store::DurableValue(L"local", set, StoreAttribute::UsedBy);
    Export(device, "current.xml");
    const standin::Prompt dialog = responder.PromptsOf(standin::PromptKind::SaveFile)[0];
    EXPECT_EQ(dialog.caption, "Export Settings to ...");
    // The suggestion comes from the set's name, not from the name the test answers with.
    EXPECT_EQ(dialog.path, "Current.xml");
#ifndef _WIN32 // the system's dialog shows neither its filter's patterns, nor its extension, nor its flags
    EXPECT_EQ(dialog.filter, "xml Files (*.xml)|*.xml|All Files (*.*)|*.*||");
    EXPECT_EQ(dialog.extension, "xml");
    EXPECT_EQ(dialog.style, static_cast<UINT>(OFN_EXPLORER | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT));
#endif
    char current[MAX_PATH] = {};
    GetCurrentDirectoryA(MAX_PATH, current);
    EXPECT_EQ(dialog.directory, current) << "the process's folder at first";
    EXPECT_TRUE(std::filesystem::exists(Posix("current.xml")));
    EXPECT_EQ(MessageTexts().back(), "Current exported successfully.");
    EXPECT_EQ(store::DurableValue(L"local", set, StoreAttribute::UsedBy), owners);
    EXPECT_FALSE(store::HasPendingChanges(L"local"));

    // A cancelled import is enough to see which folder the open dialog starts in, and it leaves
    // the store alone.
    responder.OpenFileCancelled();
    device->OnImportSettings();
    // The system's dialog shows the folder without the separator it was given with.
    const auto withoutSeparator = [](std::string folder) {
        if (!folder.empty() && folder.back() == '\\')
            folder.pop_back();
        return folder;
    };
    EXPECT_EQ(withoutSeparator(responder.PromptsOf(standin::PromptKind::OpenFile)[0].directory),
              withoutSeparator(Windows("")))
        << "the folder of the last file";
    EXPECT_EQ(responder.PromptsOf(standin::PromptKind::OpenFile)[0].caption, "Import Settings from ...");
}

TEST_F(SettingsFilesTest, AStoreFailureOfTheExportLeavesTheBackReferencesDurableAndIsTold) {
    CMotionDevice* device = nullptr;
    std::optional<std::string> owners;
    // The three callbacks set up a round, run the command under failure and check what is left.
    // The setup rebuilds device and file state so that a round does not depend on how the one
    // before it ended.
    WalkStoreFailures(
        [&] {
            RemoveObjectsOf(L"local", kSeries[0].deviceClass);
            device = ControllerWithSet(kSeries[0].deviceClass, kSeries[0].setClass);
            owners = store::DurableValue(L"local", set, StoreAttribute::UsedBy);
            std::filesystem::remove(Posix("walk.xml"));
        },
        [&] {
            // How many prompts come depends on where the failure strikes, so they are all accepted
            // instead of being answered one by one.
            AcceptEveryPrompt()->file = Windows("walk.xml");
            device->OnExportSettings();
        },
        [&](ULONG) {
            EXPECT_FALSE(store::HasPendingChanges(L"local"));
            EXPECT_EQ(store::DurableValue(L"local", set, StoreAttribute::UsedBy), owners);
            const std::vector<std::string> texts = MessageTexts();
            ASSERT_FALSE(texts.empty()) << "the user is told how the export went";
            // A failure may be reported or may be one the export can bear; the checks above hold
            // for both outcomes, and just these two texts are allowed.
            if (texts.back() == kExportFailed)
                return;
            EXPECT_EQ(texts.back(), "Current exported successfully.");
        });
}

TEST_F(SettingsFilesTest, AMappedDeviceExportsThroughItsRemoteSystem) {
    CMotionDevice* device = Mapped({.id = 4, .type = 31});
    store::StartCallLog();
    Export(device, "remote.xml");
    store::StopCallLog();
    bool throughFileExport = false;
    // Both the method and the system have to match, as an export through the local system would
    // produce an equally good file.
    for (const store::Call& call : store::CallLog())
        throughFileExport = throughFileExport ||
                            (call.method == "IobsFileExport::ExportToFile" && call.system == kRemoteSystem);
    EXPECT_TRUE(throughFileExport);
    EXPECT_EQ(MessageTexts().back(), "Default exported successfully.");
    EXPECT_FALSE(store::HasPendingChanges(kRemoteSystem));
}

TEST_F(SettingsFilesTest, AMappedDeviceWhoseRemoteSystemCannotBeOpenedTellsTheExportFailed) {
    CMotionDevice* device = Mapped({.id = 4, .type = 31});
    AcceptEveryPrompt();
    // Injected after the device is mapped, since mapping needs the remote system, and limited to
    // that system so that opening the local one still works.
    store::InjectFault({.method = "obsGetConfiguration", .system = std::wstring(kRemoteSystem)});
    device->OnExportSettings();
    store::ClearFaults();
    EXPECT_TRUE(responder.PromptsOf(standin::PromptKind::SaveFile).empty()) << "nothing to choose a file for";
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{kExportFailed});
}

// The last four characters go when they are the file's extension; a name without one is kept whole.
TEST_F(SettingsFilesTest, AnImportedSetIsNamedAfterItsFileWithoutItsExtension) {
    // In "notes.txt" the last four characters are ".txt" and go; in "x.json" they are "json",
    // without a dot, and stay. "a.xml" would leave a single letter, and the set then keeps its
    // stored name, "Current".
    const std::pair<const char*, const char*> cases[] = {
        {"a.xml", "Current"},   {"ab.xml", "ab"},     {"SET.XML", "SET"},   {"settings", "settings"},
        {"notes.txt", "notes"}, {"abcdef", "abcdef"}, {"x.json", "x.json"},
    };
    for (const auto& [file, name] : cases) {
        CMotionDevice* device = ControllerWithSet(kSeries[0].deviceClass, kSeries[0].setClass);
        // The name has no extension, so the dialog's default one makes the file source.xml. The
        // rename then moves it away, and the next round's export finds nothing to replace.
        Export(device, "source");
        std::filesystem::rename(Posix("source.xml"), Posix(file));
        responder.OpenFileAnswer(Windows(file)).DialogAnswer(IDCANCEL);
        device->OnImportSettings();
        const GUID imported = ImportedSet(kSeries[0].setClass);
        const std::string stored = store::CurrentValue(L"local", imported, StoreAttribute::Name).value_or("");
        // Checks that the stored name begins with the expected one. If no set was imported the
        // text is empty and the check fails.
        EXPECT_EQ(stored.rfind(name, 0), 0u) << file << ": " << stored;
        RemoveObjectsOf(L"local", kSeries[0].setClass);
    }
}

TEST_F(SettingsFilesTest, ASetThatDoesNotFitTheDeviceStaysWithAMessageOnHowToCopyIt) {
    CMotionDevice* q61x = ControllerWithSet(kSeries[1].deviceClass, kSeries[1].setClass);
    Export(q61x, "q61x.xml");
    // Changes the set after the first export and leaves the device at two axes, so the second file
    // differs from the first in its axis count.
    store::Builder().Set(set, StoreAttribute::AxisCount, "4").Commit();
    Export(q61x, "four.xml");
    CMotionDevice* q62x = ControllerWithSet(kSeries[0].deviceClass, kSeries[0].setClass);
    responder.MessageBoxAnswer(IDOK);
    Import(q62x, "q61x.xml");
    EXPECT_EQ(MessageTexts().back().rfind(
                  "q61x.xml imported successfully!\n\nThis device cannot use the settings you "
                  "imported, because the settings are for the Q61x Series controller and "
                  "device selected is a Q62x Series.",
                  0),
              0u)
        << MessageTexts().back();
    // The menu path holds a character outside ASCII, so the expected text goes through AnsiText
    // before it is searched for in the message.
    EXPECT_NE(MessageTexts().back().find(
                  testing_support::AnsiText(L"Initialization Settings\u00bbCopy Settings From\u00bbq61x")),
              std::string::npos);
    EXPECT_EQ(standin::Prompts().back().style, static_cast<UINT>(MB_ICONINFORMATION));
    EXPECT_EQ(standin::Prompts().back().caption, "Axivane Configuration Message");
    EXPECT_TRUE(DialogOperations("CChangeSettings").empty());

    // A device of the file's own series, so that the axis count, 4 against 2, is the sole reason
    // left for the refusal.
    CMotionDevice* other = ControllerWithSet(kSeries[1].deviceClass, kSeries[1].setClass);
    responder.MessageBoxAnswer(IDOK);
    Import(other, "four.xml");
    EXPECT_NE(MessageTexts().back().find("because the settings have 4 axes and the device selected has 2."),
              std::string::npos)
        << MessageTexts().back();
    EXPECT_FALSE(store::HasPendingChanges(L"local"));
}

TEST_F(SettingsFilesTest, ALumoraSetFitsByTheClassOfItsFirstAxis) {
    const GUID axisClasses[] = {GuidFromText("{3057D1BB-8FCA-43F1-BF61-8A955FD25279}"),
                                GuidFromText("{16C07974-1A47-4C71-B84B-E182AEE583E9}")};
    for (const GUID& axis : axisClasses)
        store::DefineClass(axis, GUID_NULL);
    for (const GUID& axis : axisClasses) {
        CMotionDevice* device = ControllerWithSet(kSeries[3].deviceClass, kSeries[3].setClass);
        store::Builder local;
        local.References(set, StoreAttribute::AxisObjects, {local.Add(axis)});
        local.Commit();
        Export(device, "lumora.xml");
        const bool fits = axis == axisClasses[0];
        responder.OpenFileAnswer(Windows("lumora.xml"));
        // A set that fits leads to the choice dialog, one that does not leads to a message; the
        // queued answer has to be of the kind that will come.
        fits ? responder.DialogAnswer(IDCANCEL) : responder.MessageBoxAnswer(IDOK);
        device->OnImportSettings();
        EXPECT_EQ(DialogOperations("CChangeSettings").empty(), !fits) << "family 1000";
        // Both rounds use the same set class and the same record of dialog calls, so both are
        // cleared before the second axis class is tried.
        RemoveObjectsOf(L"local", kSeries[3].setClass);
        standin::config::ClearDialogCalls();
    }
}

// A file that cannot be imported adds nothing to the configuration and leaves nothing pending.
TEST_F(SettingsFilesTest, AFileThatCannotBeImportedLeavesTheConfigurationAsItWas) {
    CMotionDevice* device = ControllerWithSet(kSeries[0].deviceClass, kSeries[0].setClass);
    Export(device, "good.xml");
    std::ifstream source(Posix("good.xml"));
    const std::string good((std::istreambuf_iterator<char>(source)), std::istreambuf_iterator<char>());
    const std::string version = std::string(kMarker) + "\" min=\"10\"";
    // Both searches are asserted because replace throws when given a position that was not found.
    ASSERT_NE(good.find(version), std::string::npos) << good.substr(0, 300);
    const size_t firstClass = good.find("{178A75BF");
    ASSERT_NE(firstClass, std::string::npos);
    std::string unknownClass = good;
    // Nine characters, the brace and the first group of the id, are replaced; one changed digit
    // makes a class the store does not know while the file stays well formed.
    unknownClass.replace(firstClass, 9, "{178A75BE");
    std::string wrongVersion = good;
    // A version without digits reads as 0, which is not newer than 10, so the file passes the
    // version check and has to fail later with the general message.
    wrongVersion.replace(wrongVersion.find(version), version.size(), std::string(kMarker) + "\" min=\"ten\"");
    const std::pair<const char*, std::string> files[] = {
        {"malformed.xml", "<settings><unclosed>"},
        {"truncated.xml", good.substr(0, good.size() / 2)},
        {"wrong-version.xml", wrongVersion},
        {"inconsistent.xml", unknownClass},
        {"empty.xml", ""},
    };
    for (const auto& [name, text] : files)
        Write(name, text);
    std::ofstream(Posix("oversized.xml")) << good;
    // Extends the good text with zero bytes to 67108865 bytes, one more than 64 MiB.
    std::filesystem::resize_file(Posix("oversized.xml"), (64u << 20) + 1);
    // Counted after the device and its set are in place; a later count that differs means a
    // rejected file left objects behind.
    const size_t objects = store::ObjectCount(L"local");
    for (const char* name : {"malformed.xml", "truncated.xml", "wrong-version.xml", "inconsistent.xml",
                             "empty.xml", "oversized.xml",
#ifndef _WIN32 // the system's dialog itself refuses a file that does not exist (OFN_FILEMUSTEXIST)
                             "missing.xml"
#endif
         }) {
        responder.MessageBoxAnswer(IDOK);
        Import(device, name);
        EXPECT_EQ(MessageTexts().back(), kImportFailed) << name;
        EXPECT_EQ(standin::Prompts().back().caption, "Axivane Configuration Error") << name;
        EXPECT_EQ(store::ObjectCount(L"local"), objects) << name;
        EXPECT_FALSE(store::HasPendingChanges(L"local")) << name;
    }
}

TEST_F(SettingsFilesTest, AFileWithoutASettingsSetAddsNothing) {
    CMotionDevice* device = ControllerWithSet(kSeries[0].deviceClass, kSeries[0].setClass);
    IobsConfigurationPtr configuration(device->Configuration());
    store::Builder local;
    const GUID container = local.Add(StoreClass::SettingsContainer, {{StoreAttribute::Name, "Alone"}});
    local.Commit();
    const std::string path = Windows("container.xml");
    // Exports the container directly through the configuration, as the command would export a
    // whole set. The result is a file the store can read but that holds no settings set.
    ASSERT_EQ(configuration.ExportToFile(1, &container, std::wstring(path.begin(), path.end()).c_str()),
              S_OK);
    const size_t objects = store::ObjectCount(L"local");
    responder.MessageBoxAnswer(IDOK);
    Import(device, "container.xml");
    EXPECT_EQ(MessageTexts().back(), kImportFailed);
    EXPECT_EQ(store::ObjectCount(L"local"), objects);
    EXPECT_FALSE(store::HasPendingChanges(L"local"));
}

// Settings of a data version the installed software does not know are refused before the store reads
// the file, with both versions in the message.
TEST_F(SettingsFilesTest, AFileOfANewerDataVersionIsRefusedWithBothVersions) {
    CMotionDevice* device = ControllerWithSet(kSeries[0].deviceClass, kSeries[0].setClass);
    Export(device, "now.xml");
    std::ifstream source(Posix("now.xml"));
    const std::string text((std::istreambuf_iterator<char>(source)), std::istreambuf_iterator<char>());
    const std::string version = std::string(kMarker) + "\" min=\"10\"";
    ASSERT_NE(text.find(version), std::string::npos);
    // 11 is the first version above the installed 10, 2147483648 would turn negative in a signed
    // 32-bit number, and 99999999999 is shown as the limit 4294967295.
    const std::pair<const char*, const char*> cases[] = {
        {"11", "11"},
        {"2147483648", "2147483648"},
        {"4294967295", "4294967295"},
        {"99999999999", "4294967295"},
    };
    const size_t objects = store::ObjectCount(L"local");
    for (const auto& [written, shown] : cases) {
        // Starts from the untouched text, as the version searched for is gone once it has been
        // replaced.
        std::string later = text;
        later.replace(later.find(version), version.size(),
                      std::string(kMarker) + "\" min=\"" + written + "\"");
        Write("later.xml", later);
        responder.MessageBoxAnswer(IDOK);
        Import(device, "later.xml");
        EXPECT_EQ(MessageTexts().back(),
                  std::string("later.xml was not imported: its settings are of data version ") + shown +
                      ", newer than the installed data version 10.");
        EXPECT_EQ(standin::Prompts().back().caption, "Axivane Configuration Error");
        EXPECT_EQ(standin::Prompts().back().style, static_cast<UINT>(MB_ICONERROR));
        EXPECT_EQ(ImportedSet(kSeries[0].setClass), GUID_NULL) << written;
        EXPECT_EQ(store::ObjectCount(L"local"), objects) << written;
        EXPECT_FALSE(store::HasPendingChanges(L"local"));
        EXPECT_TRUE(DialogOperations("CChangeSettings").empty());
    }
}

// The upgrade commits its steps: an upgrade that fails takes out again what the file brought. Here the
// step to data version 8 cannot make the rebuilt set of a file of version 7.
TEST_F(SettingsFilesTest, AFileWhoseUpgradeFailsLeavesNothingOfItInTheConfiguration) {
    CMotionDevice* device = ControllerWithSet(kSeries[0].deviceClass, kSeries[0].setClass);
    std::filesystem::copy_file(SAMPLES_PATH "/short-motion-io-v7.xml", Posix("old.xml"));
    const size_t objects = store::ObjectCount(L"local");
    // Set after the controller is built, because building it creates an object of the same class.
    store::InjectFault({.method = "IobsConfiguration::CreateInstance", .cls = kSeries[0].setClass});
    responder.MessageBoxAnswer(IDOK);
    Import(device, "old.xml");
    store::ClearFaults();
    EXPECT_EQ(MessageTexts().back(), kImportFailed);
    EXPECT_EQ(ImportedSet(kSeries[0].setClass), GUID_NULL);
    EXPECT_EQ(store::ObjectCount(L"local"), objects);
    EXPECT_FALSE(store::HasPendingChanges(L"local"));
}

// Through the dispatch, as Ombrio runs the command.
TEST_F(SettingsFilesTest, AStoreFailureOfTheImportLeavesNothingPending) {
    CMotionDevice* device = ControllerWithSet(kSeries[0].deviceClass, kSeries[0].setClass);
    Export(device, "walk.xml");
    size_t objects = 0;
    WalkStoreFailures(
        [&] {
            // Takes out the set an earlier round may have imported, as well as the old device, so
            // the count taken below is the same starting point for the round.
            RemoveObjectsOf(L"local", kSeries[0].setClass);
            RemoveObjectsOf(L"local", kSeries[0].deviceClass);
            device = ControllerWithSet(kSeries[0].deviceClass, kSeries[0].setClass);
            objects = store::ObjectCount(L"local");
        },
        [&] {
            AcceptEveryPrompt()->file = Windows("walk.xml");
            device->Exec({DeviceCommandRow(DeviceCommand::ImportSettings).id, 0});
        },
        [&](ULONG) {
            EXPECT_FALSE(store::HasPendingChanges(L"local"));
            const std::vector<std::string> texts = MessageTexts();
            // An unchanged count means the import was undone and must have been reported; any
            // other count is accepted only if the imported set is there.
            if (store::ObjectCount(L"local") == objects) {
                EXPECT_EQ(texts.back(), kImportFailed);
                return;
            }
            EXPECT_NE(ImportedSet(kSeries[0].setClass), GUID_NULL) << "the set came whole";
        });
}

} // namespace
