// Machine files: what a valid file describes, and the line and field of what refuses one.
#include <standin/driver.h>
#include <standin/kernel32.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <unistd.h>

namespace {

using standin::driver::Firmware;

class MachineFile : public testing::Test {
protected:
    void TearDown() override { std::remove(path.c_str()); }

    std::optional<standin::driver::Machine> Read(const std::string& text) {
        std::ofstream(path) << text;
        error.clear();
        return standin::driver::ReadMachineFile(standin::ToWindowsPath(path), &error);
    }
    // The message without the file's name.
    std::string Problem() const { return error.substr(error.find(".xml:") + 5); }

    std::string path = testing::TempDir() + "machine_" + std::to_string(getpid()) + ".xml";
    std::string error;
};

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
  <system name="LAB-PC" password-sha256="ea04ce2fd2f13280316f95f00ab14a32e1a859c5c3c19d7a13676834c1e7516c">
    <controller id="1" type="35" name="Q658 Board 1" axes="4" state="1"/>
  </system>
</machine>
)");
    ASSERT_TRUE(machine) << error;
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
    EXPECT_EQ(machine->remoteSystems[0].controllers[0].board.axes.size(), 4u);
    EXPECT_EQ(machine->remoteSystems[0].controllers[0].state, 1);
    EXPECT_EQ(machine->remoteSystems[0].passwordDigest,
              "ea04ce2fd2f13280316f95f00ab14a32e1a859c5c3c19d7a13676834c1e7516c");

    ASSERT_TRUE(standin::driver::SetUpMachine(*machine));
    EXPECT_EQ(standin::driver::FindBoard(1)->ioBase, 0x300);
    EXPECT_EQ(standin::driver::Boards().size(), 3u);
}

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
        EXPECT_FALSE(Read(std::string("<?xml version='1.0'?>\n<machine>\n") + c.body + "\n</machine>\n"))
            << c.body;
        EXPECT_EQ(Problem().substr(0, std::string(c.problem).size()), c.problem) << c.body << "\n" << error;
    }
    EXPECT_FALSE(Read("<?xml version='1.0'?>\n<boards/>\n"));
    EXPECT_EQ(Problem(), "2: boards: is not <machine>");
}

TEST_F(MachineFile, RefusesAFileThatCannotBeRead) {
    EXPECT_FALSE(standin::driver::ReadMachineFile("Z:\\no\\such\\machine.xml", &error));
    EXPECT_EQ(error, "Z:\\no\\such\\machine.xml: cannot be read");
}

TEST(MachineSetUp, RefusesAnInconsistentBoardAndChangesNothing) {
    standin::driver::Reset();
    ASSERT_TRUE(standin::driver::AddBoard({.id = 1}));
    std::string error;
    standin::driver::Machine machine;
    machine.boards = {{.id = 2}, {.id = 3, .family = 1234}};
    EXPECT_FALSE(standin::driver::SetUpMachine(machine, &error));
    EXPECT_EQ(error, "board 3: family: 1234 is neither 1000 nor 3000");
    EXPECT_EQ(standin::driver::Boards().size(), 1u);
    EXPECT_FALSE(standin::driver::ChangeBoard(1, [](standin::driver::Board& board) { board.level = 300; }));
    EXPECT_EQ(standin::driver::FindBoard(1)->level, 5u);
}

} // namespace
