// Machine files: what a valid file describes, and the line and field of what refuses one.
#include <standin/driver.h>
#include <standin/guid_text.h>
#include <standin/kernel32.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <unistd.h>

namespace {

using standin::driver::Firmware;

// Each test hands Read the text of a machine file; Read writes it to the fixture's own file and
// parses that file from disk. What comes back is either the machine described or nothing, with the
// reason in error. Tests of refusals then compare Problem, which starts at the line number, so
// their expectations don't depend on where the temporary file lies.
class MachineFile : public testing::Test {
protected:
    // Runs after failed tests too, so no file outlives its test. A test that never called Read has
    // no file to remove; the failing remove is ignored.
    void TearDown() override { std::remove(path.c_str()); }

    // The stream is a temporary that ends with its own statement, so the text is flushed and the
    // file closed before the parser opens it; a named stream would still hold buffered text.
    // Opening truncates, so a shorter text leaves nothing of an earlier one. The error is cleared
    // so that a message from an earlier Read can't pass for one of this call.
    std::optional<standin::driver::Machine> Read(const std::string& text) {
        std::ofstream(path) << text;
        error.clear();
        return standin::driver::ReadMachineFile(standin::ToWindowsPath(path), &error);
    }
    // The message without the file's name.
    std::string Problem() const { return error.substr(error.find(".xml:") + 5); }

    // The process ID keeps test processes that run at the same time from writing to each other's
    // file. The extension has to stay .xml, because Problem searches for it.
    std::string path = testing::TempDir() + "machine_" + std::to_string(getpid()) + ".xml";
    std::string error;
};

// One file that uses much of the format at once. Controllers are checked by their position in the
// file, which is the order of the boards, not by their id.
TEST_F(MachineFile, DescribesControllersErrorTextsAndRemoteSystems) {
    auto machine = Read(R"(<?xml version="1.0"?>
<machine>
  <controller id="1" type="31" name="Q624 Board 1" family="3000" level="5" firmware="update-advised"
              status-register="0x22" io-base="0x300" interrupt="5" memory-manager="yes">
    <information id="0x80C" value="0x05000102"/>
    <axis number="1"/>
    <axis number="2" status="-70072"/>
    <pending-error code="-70500" command="0x12" resource="3"/>
  </controller>
  <controller id="2" type="28" name="Virtual Q624" virtual="yes"/>
  <controller id="3" type="99" name="Lumora" axis-limit="8" status="-70192" defaults-reads="4">
    <drive type="2001" id="7" axis="1" name="X axis"/>
    <drive type="2100" id="8" present="no"/>
    <defaults-error code="-70501"/>
  </controller>
  <error code="-70500" text="Encoder overflow."/>
  <system name="LAB-PC" password-sha256="ea07b2d414919b761c0a4e53b5a834bb6a9de79569f740455f0a29587b9e0773">
    <controller id="1" type="35" name="Q658 Board 1" axes="4" state="1"/>
  </system>
</machine>
)");
    // An assertion rather than an expectation, since what follows dereferences the machine. The
    // parser's message is shown when it fails.
    ASSERT_TRUE(machine) << error;
    // The controller inside the system element is not among these three; it belongs to its remote
    // system.
    ASSERT_EQ(machine->boards.size(), 3u);
    const standin::driver::Board& q624 = machine->boards[0];
    EXPECT_EQ(q624.name, "Q624 Board 1");
    EXPECT_EQ(q624.family, 3000u);
    EXPECT_EQ(q624.firmware, Firmware::UpdateAdvised);
    EXPECT_EQ(q624.statusRegister, 0x22);
    EXPECT_EQ(q624.ioBase, 0x300);
    EXPECT_TRUE(q624.memoryManager);
    EXPECT_EQ(q624.information.at(0x80C), 0x05000102u);
    ASSERT_EQ(q624.axes.size(), 2u);
    // Axes keep the order of the file, so index 1 is axis number 2, the one given a status.
    EXPECT_EQ(q624.axes[1].status, -70072);
    EXPECT_EQ(q624.pendingError.commandId, 0x12);
    EXPECT_TRUE(machine->boards[1].isVirtual);
    const standin::driver::Board& lumora = machine->boards[2];
    EXPECT_EQ(lumora.statusRead, -70192);
    EXPECT_EQ(lumora.defaultsReads, 4);
    ASSERT_EQ(lumora.drives.size(), 2u);
    EXPECT_EQ(lumora.drives[0].name, "X axis");
    EXPECT_FALSE(lumora.drives[1].present);
    EXPECT_EQ(lumora.defaultsError.code, -70501);
    EXPECT_EQ(machine->errorTexts.at(-70500), "Encoder overflow.");
    ASSERT_EQ(machine->remoteSystems.size(), 1u);
    EXPECT_EQ(machine->remoteSystems[0].name, "LAB-PC");
    // This controller lists no axis elements: axes="4" alone makes four entries.
    EXPECT_EQ(machine->remoteSystems[0].controllers[0].board.axes.size(), 4u);
    EXPECT_EQ(machine->remoteSystems[0].controllers[0].state, 1);
    EXPECT_EQ(machine->remoteSystems[0].passwordDigest,
              "ea07b2d414919b761c0a4e53b5a834bb6a9de79569f740455f0a29587b9e0773");

    // Up to here the machine is only a value. SetUpMachine hands it to the driver, whose state
    // FindBoard and Boards read. The count of exactly three also fails if boards of an earlier
    // test in the same process remain.
    ASSERT_TRUE(standin::driver::SetUpMachine(*machine));
    EXPECT_EQ(standin::driver::FindBoard(1)->ioBase, 0x300);
    EXPECT_EQ(standin::driver::Boards().size(), 3u);
}

// The file-level counterpart of the checks on single values: each body breaks one rule, and both
// the line and the field named in the refusal are compared.
TEST_F(MachineFile, RefusesWhatIsMalformedOrInconsistentWithItsLineAndField) {
    struct Case {
        const char* body;
        const char* problem;
    };
    const Case cases[] = {
        {"<controller id='1' type=31/>", "3: xml: "},
        {"<controller type='31'/>", "3: id: is missing"},
        {"<controller id='33' type='31'/>", "3: id: 33 is not 1 to 32"},
        {"<controller id='x' type='31'/>", "3: id: \"x\" is not a number"},
        {"<controller id='1' type='31' colour='red'/>", "3: colour: is not a field of <controller>"},
        {"<controller id='1' type='31' family='2000'/>", "3: family: 2000 is neither 1000 nor 3000"},
        {"<controller id='1' type='31' firmware='old'/>",
         "3: firmware: \"old\" is none of current, update-advised, update-required, wrong"},
        {"<controller id='1' type='31' virtual='maybe'/>", "3: virtual: \"maybe\" is neither yes nor no"},
        {"<controller id='1' type='31' status='5'/>", "3: status: 5 is not -2147483648 to 0"},
        {"<controller id='1' type='31'/>\n<controller id='1' type='35'/>", "4: id: 1 is listed twice"},
        {"<controller id='1' type='31'>\n<axis number='2'/>\n<axis number='2'/>\n</controller>",
         "3: axis: number 2 is listed twice"},
        {"<controller id='1' type='31'>\n<axis number='31'/>\n</controller>", "4: number: 31 is not 0 to 30"},
        {"<controller id='1' type='31'>\n<drive type='2001' id='1'/>\n</controller>",
         "3: drive: only a software controller (type 99) has drives"},
        {"<controller id='1' type='99'>\n<axis number='1'/>\n</controller>",
         "3: axis: a software controller's axes are its bound drives"},
        {"<controller id='1' type='99' axis-limit='2'>\n<drive type='1' id='1' axis='3'/>\n</controller>",
         "3: axis-limit: 2 is below axis 3"},
        {"<controller id='1' type='99'>\n<drive type='1' id='1' axis='1'/>\n<drive type='1' id='2' "
         "axis='1'/>\n"
         "</controller>",
         "3: drive: axis 1 is bound twice"},
        {"<controller id='1' type='31'>\n<wheel/>\n</controller>", "4: wheel: is no element of <controller>"},
        {"<error code='-70500'/>", "3: text: is missing"},
        {"<system name='A'/>\n<system name='A'/>", "4: name: A is listed twice"},
        {"<system name='A' password-sha256='abc'/>", "3: password-sha256: is not 64 hexadecimal digits"},
        {"<system name='A'>\n<controller id='2' type='31'/>\n<controller id='2' type='31'/>\n</system>",
         "5: id: 2 is listed twice in the system"},
    };
    for (const Case& c : cases) {
        // Expectations, not assertions, so that one failing case doesn't hide those after it; the
        // body is printed to tell which case it was.
        EXPECT_FALSE(Read(std::string("<?xml version='1.0'?>\n<machine>\n") + c.body + "\n</machine>\n"))
            << c.body;
        // Only the beginning is compared, as long as the expected text. The case ending in "xml: "
        // thereby leaves the parser's own wording open.
        EXPECT_EQ(Problem().substr(0, std::string(c.problem).size()), c.problem) << c.body << "\n" << error;
    }
    EXPECT_FALSE(Read("<?xml version='1.0'?>\n<boards/>\n"));
    EXPECT_EQ(Problem(), "2: boards: is not <machine>");
}

// What the configuration stores of the controllers, the remote controllers' driver answers and the
// mapped devices.
TEST_F(MachineFile, DescribesWhatTheConfigurationHoldsOfEachController) {
    // This text has no XML declaration, so one is not required.
    auto machine = Read(R"(<machine>
  <controller id="1" type="31" kind="0" enabled="no" type-stored="no">
    <init-failure attribute="279" status="-30001"/>
    <settings-set name="First">
      <axis number="2" name="Second" kind="5"/>
      <settings category="motion-io" number="2"/>
    </settings-set>
    <settings-set name="Running" current="yes"/>
    <reference attribute="0x20C00400" class="drive-device-2" number="4" name="Drive"/>
  </controller>
  <controller id="3" type="99">
    <settings-set name="Default" current="yes">
      <axis number="1" class="drive-device-1"/>
      <axis number="2"/>
    </settings-set>
  </controller>
  <system name="LAB-PC">
    <controller id="2" type="99" family="3000" level="4" firmware="wrong" virtual="yes" status="-70192"
                axes="2" state="1"/>
  </system>
  <mapped id="5" system="lab-pc" controller="2" type-stored="no"/>
</machine>
)");
    ASSERT_TRUE(machine) << error;
    const standin::driver::Board& board = machine->boards[0];
    // An optional value compared with 0: it fails both for another kind and for no kind at all.
    // The second controller gives no kind and must stay empty.
    EXPECT_EQ(board.kind, 0u) << "kind 0 is a kind of its own";
    EXPECT_FALSE(machine->boards[1].kind.has_value());
    EXPECT_FALSE(board.stored.enabled);
    EXPECT_FALSE(board.stored.typeStored);
    EXPECT_EQ(board.failingAttributes.at(279), -30001);
    // Asserted because the sets are dereferenced next.
    ASSERT_TRUE(board.stored.settingsSets);
    const auto& sets = *board.stored.settingsSets;
    ASSERT_EQ(sets.size(), 2u);
    EXPECT_EQ(sets[0].name, "First");
    EXPECT_FALSE(sets[0].current);
    EXPECT_TRUE(sets[1].current);
    // Axes and settings share one list in the order of the file, each entry holding one of several
    // types. std::get throws if an entry is of another type than the one asked for, so the order
    // is checked along with the contents.
    ASSERT_EQ(sets[0].members.size(), 2u);
    const auto& axis = std::get<standin::driver::SettingsAxis>(sets[0].members[0]);
    EXPECT_EQ(axis.name, "Second");
    EXPECT_EQ(axis.containerKind, 5u);
    // The file gives only the category and the number; class and name are both derived from
    // "motion-io".
    const auto& settings = std::get<standin::driver::StoredObject>(sets[0].members[1]);
    EXPECT_EQ(settings.cls, standin::GuidFromText("{B6D4CC8C-B36D-47D3-BA8C-157F2A4B833E}"));
    EXPECT_EQ(settings.name, "Motion I/O");
    EXPECT_EQ(settings.number, 2);
    ASSERT_EQ(board.stored.references.size(), 1u);
    EXPECT_EQ(board.stored.references[0].attribute, 0x20C00400u);
    // The file names a class by a word, and the parser turns it into the class's GUID.
    EXPECT_EQ(board.stored.references[0].object.cls,
              standin::GuidFromText("{3D8F52F6-3650-4C92-A163-9AED4B68A42A}"));
    const auto& softwareAxes = (*machine->boards[1].stored.settingsSets)[0].members;
    EXPECT_EQ(std::get<standin::driver::SettingsAxis>(softwareAxes[0]).axisClass,
              standin::GuidFromText("{DDBDFA13-FB07-45CE-A0F1-933E36FB0C23}"));
    EXPECT_FALSE(std::get<standin::driver::SettingsAxis>(softwareAxes[1]).axisClass)
        << "the family's axis class";
    const standin::driver::RemoteController& remote = machine->remoteSystems[0].controllers[0];
    EXPECT_EQ(remote.board.family, 3000u);
    EXPECT_EQ(remote.board.level, 4u);
    EXPECT_EQ(remote.board.firmware, Firmware::Wrong);
    EXPECT_TRUE(remote.board.isVirtual);
    EXPECT_EQ(remote.board.statusRead, -70192);
    EXPECT_EQ(standin::driver::AxisCount(remote.board), 2) << "drives bound to axes 1 and 2";
    EXPECT_EQ(remote.state, 1);
    // The mapped element says "lab-pc" while the system is called "LAB-PC": the reference is
    // resolved without regard to case, or the file would have been refused.
    ASSERT_EQ(machine->mappedDevices.size(), 1u);
    EXPECT_EQ(machine->mappedDevices[0].id, 5);
    EXPECT_EQ(machine->mappedDevices[0].controller, 2);
    EXPECT_FALSE(machine->mappedDevices[0].typeStored);

    ASSERT_TRUE(standin::driver::SetUpMachine(*machine));
    EXPECT_EQ(standin::driver::FindRemoteBoard("Lab-Pc", 2)->family, 3000u) << "any case";
    // ID 1 exists as a local controller but not in LAB-PC, so a remote lookup must not fall back
    // to the local boards.
    EXPECT_FALSE(standin::driver::FindRemoteBoard("LAB-PC", 1));
}

TEST_F(MachineFile, ReadsNumbersAsDecimalUnlessTheyBeginWith0x) {
    // "010" must give 10, where C's octal rule would give 8, and "08" isn't even valid octal. The
    // prefix and its digits may be in either case. The values stay within the ids 1 to 32, with 32
    // as the upper end.
    const std::pair<const char*, int> read[] = {
        {"010", 10}, {"08", 8}, {"0x1F", 31}, {"0X0a", 10}, {"32", 32}};
    for (const auto& [text, id] : read) {
        auto machine = Read(std::string("<machine><controller id='") + text + "' type='31'/></machine>");
        ASSERT_TRUE(machine) << text << ": " << error;
        EXPECT_EQ(machine->boards[0].id, id) << text;
    }
    // Text a lenient conversion would accept in part or after skipping blanks: "5 " and "1e1"
    // begin with a number, "0x" has a prefix without digits, and the last one overflows.
    for (const char* text :
         {"+5", " 5", "5 ", "1e1", "0x", "-", "0x1G", "010.0", "99999999999999999999999"}) {
        EXPECT_FALSE(Read(std::string("<machine><controller id='1' type='") + text + "'/></machine>"))
            << text;
        // Makes sure the refusal is about the type field and not about something else in the file.
        EXPECT_NE(error.find(": type: "), std::string::npos) << text << ": " << error;
    }
    // A minus sign may stand before the prefix: this is -16, within the status range that ends at
    // 0.
    EXPECT_TRUE(Read("<machine><controller id='1' type='31' status='-0x10'/></machine>")) << error;
}

TEST_F(MachineFile, RefusesWhatTheConfigurationCannotHoldWithItsLineAndField) {
    struct Case {
        const char* body;
        const char* problem;
    };
    // One byte more than the 255 allowed. Both strings have to outlive the table, which keeps only
    // a pointer to the text.
    const std::string longName(256, 'n');
    const std::string tooLong = "<controller id='1' type='31' name='" + longName + "'/>";
    const Case cases[] = {
        {"<system name='local'/>", "3: name: local is the local system's name"},
        {"<system name='LOCAL'/>", "3: name: LOCAL is the local system's name"},
        {"<system name='Local'/>", "3: name: Local is the local system's name"},
        {"<system name='Lab'/>\n<system name='LAB'/>", "4: name: LAB is listed twice"},
        {"<controller id='1' type='31' axes='2'/>",
         "3: axes: is a field of a remote system's controller only"},
        {"<system name='A'>\n<controller id='1' type='31' axes='2'>\n<axis "
         "number='1'/>\n</controller>\n</system>",
         "4: axes: is given besides <axis> or <drive> elements"},
        {"<controller id='1' type='31'>\n<settings-set name='A'/>\n<settings-set name='A'/>\n</controller>",
         "5: name: A is the name of another settings set"},
        {"<controller id='1' type='31'>\n<settings-set name='A' current='yes'/>\n<settings-set name='B' "
         "current='yes'/>\n</controller>",
         "5: current: another settings set is the current one"},
        {"<controller id='1' type='31'>\n<settings-set name='A'>\n<axis number='1'/>\n<axis number='1'/>\n"
         "</settings-set>\n</controller>",
         "6: number: 1 is listed twice in the settings set"},
        {"<controller id='1' type='99'>\n<settings-set name='A'>\n<axis number='1' kind='5'/>\n"
         "</settings-set>\n</controller>",
         "5: kind: a software controller's axes are no settings containers"},
        {"<controller id='1' type='31'>\n<settings-set name='A'>\n<axis number='1' class='drive-device-1'/>\n"
         "</settings-set>\n</controller>",
         "5: class: only a software controller's axes have a class"},
        {"<controller id='1' type='31'>\n<settings-set name='A'>\n<axis number='1' kind='13'/>\n"
         "</settings-set>\n</controller>",
         "5: kind: 13 is not 0 to 12"},
        {"<controller id='1' type='31'>\n<settings-set name='A'>\n<settings category='wheel'/>\n"
         "</settings-set>\n</controller>",
         "5: category: \"wheel\" is none of axis-configuration, motion-io,"},
        {"<controller id='1' type='31'>\n<reference attribute='0x20C00014' class='adc'/>\n</controller>",
         "4: attribute: is neither 0x20C00017 nor 0x20C00400"},
        {"<controller id='1' type='31'>\n<reference attribute='0x20C00017' class='adc'/>\n"
         "<reference attribute='0x20C00017' class='pwm'/>\n</controller>",
         "5: attribute: is given twice"},
        {"<controller id='1' type='31'>\n<init-failure attribute='298' status='0'/>\n</controller>",
         "4: status: 0 is not -2147483648 to -1"},
        {"<system name='A'><controller id='2' type='31'/></system>\n<mapped id='1' system='B' "
         "controller='2'/>",
         "4: system: B is no remote system of the file"},
        {"<system name='A'><controller id='2' type='31'/></system>\n<mapped id='1' system='a' "
         "controller='3'/>",
         "4: controller: 3 is no controller of A"},
        {"<controller id='1' type='31'/>\n<system name='A'><controller id='2' type='31'/></system>\n"
         "<mapped id='1' system='A' controller='2'/>",
         "5: id: 1 is another local device's board ID"},
        {tooLong.c_str(), "3: name: is longer than 255 bytes"},
        {"<controller id='1' type='31' name='&amp;'/>\n<machine/>", "4: machine: is no element of <machine>"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(Read(std::string("<?xml version='1.0'?>\n<machine>\n") + c.body + "\n</machine>\n"))
            << c.body;
        // Comparing only the beginning lets the category case stop after the first two names of a
        // longer list.
        EXPECT_EQ(Problem().substr(0, std::string(c.problem).size()), c.problem) << c.body << "\n" << error;
    }
}

// A document type declaration is refused before an entity of it is expanded, however often it is used.
TEST_F(MachineFile, RefusesADocumentTypeDeclarationBeforeExpandingAnything) {
    // Expanded, the name would be 8000 times 1000 characters, 8 million in all, while the file
    // itself is only about 25 KB. It is thus far below the size limit, which can't be what refuses
    // it.
    std::string text = "<?xml version='1.0'?>\n<!DOCTYPE machine [\n<!ENTITY a '" + std::string(1000, 'a') +
                       "'>\n]>\n<machine><controller id='1' type='31' name='";
    for (int i = 0; i < 8000; ++i)
        text += "&a;";
    text += "'/></machine>\n";
    const auto started = std::chrono::steady_clock::now();
    EXPECT_FALSE(Read(text));
    // The generous bound leaves room for a slow test machine. The steady clock isn't moved by
    // changes of the system time.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    EXPECT_EQ(Problem(), "2: DOCTYPE: a machine file has no document type or entity declarations");
    // A declaration without any entities is refused as well.
    EXPECT_FALSE(Read("<!DOCTYPE machine>\n<machine/>\n"));
    EXPECT_EQ(Problem(), "1: DOCTYPE: a machine file has no document type or entity declarations");
}

// Lines are counted beyond the 65,535 of the parser's own field, elements' and the parser's own errors.
TEST_F(MachineFile, NamesTheLineOfAProblemFarDownTheFile) {
    const std::string lines(70000, '\n');
    EXPECT_FALSE(Read("<machine>" + lines + "<controller id='1' type='31' family='2000'/>\n</machine>\n"));
    EXPECT_EQ(Problem(), "70001: family: 2000 is neither 1000 nor 3000");
    EXPECT_FALSE(Read("<machine>" + lines + "<controller id='1' type=31/>\n</machine>\n"));
    // The 11 characters are the line number and "xml:"; the parser's wording after them is left
    // open.
    EXPECT_EQ(Problem().substr(0, 11), "70001: xml:");
}

TEST_F(MachineFile, RefusesMoreThanItsLimits) {
    std::string systems = "<machine>\n";
    for (int i = 0; i <= 400; ++i)
        systems += "<system name='S" + std::to_string(i) + "'/>\n";
    EXPECT_FALSE(Read(systems + "</machine>\n"));
    EXPECT_EQ(Problem(), "402: system: is one more than the 400 remote systems a machine file holds");
    std::string sets = "<machine><controller id='1' type='31'>\n";
    for (int i = 0; i <= 32; ++i)
        sets += "<settings-set name='S" + std::to_string(i) + "'/>\n";
    EXPECT_FALSE(Read(sets + "</controller></machine>\n"));
    EXPECT_EQ(Problem(),
              "34: settings-set: is one more than the 32 settings sets of a controller a machine file holds");
    // The spaces alone are one byte over 1 MiB, and the tags add to that.
    EXPECT_FALSE(Read("<machine>" + std::string((1 << 20) + 1, ' ') + "</machine>"));
    // The file's name comes first in the message, so the last 20 characters are compared, the
    // length of the expected text.
    EXPECT_EQ(error.substr(error.size() - 20), "is larger than 1 MiB");
}

TEST_F(MachineFile, RefusesAFileThatCannotBeRead) {
    // Calls the reader directly, because Read would create the file first. The message has the
    // path as it was passed, with no line number after it.
    EXPECT_FALSE(standin::driver::ReadMachineFile("Z:\\no\\such\\machine.xml", &error));
    EXPECT_EQ(error, "Z:\\no\\such\\machine.xml: cannot be read");
}

// Works without the fixture, as the machine is built in memory and no file is involved. It shows
// that the consistency rules also hold for boards that never went through the parser.
TEST(MachineSetUp, RefusesAnInconsistentBoardAndChangesNothing) {
    // The driver's state is shared by the tests of a process; without this, boards of an earlier
    // test would spoil the count below.
    standin::driver::Reset();
    ASSERT_TRUE(standin::driver::AddBoard({.id = 1}));
    std::string error;
    standin::driver::Machine machine;
    // The valid board comes first on purpose: if boards were added one by one until the first bad
    // one, board 2 would remain and the count would be 2.
    machine.boards = {{.id = 2}, {.id = 3, .family = 1234}};
    EXPECT_FALSE(standin::driver::SetUpMachine(machine, &error));
    // With no file to point to, the message names the board in place of the line.
    EXPECT_EQ(error, "board 3: family: 1234 is neither 1000 nor 3000");
    EXPECT_EQ(standin::driver::Boards().size(), 1u);
    // The callback does write 300 to the board it is given, but the refused change must not reach
    // the stored one, which keeps the level it had when added with only an id.
    EXPECT_FALSE(standin::driver::ChangeBoard(1, [](standin::driver::Board& board) { board.level = 300; }));
    EXPECT_EQ(standin::driver::FindBoard(1)->level, 5u);
}

} // namespace
