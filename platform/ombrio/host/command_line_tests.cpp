// The host's command line: what each option takes, and the reason a command line is refused.
#include "command_line.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

namespace {

using testing::HasSubstr;

struct Parsed {
    // What ParseCommandLine returned; when false, problem holds the reason and options may be
    // partly filled.
    bool taken;
    ombrio::Options options;
    std::string problem;
};

// Takes the vector by value because the program's name has to go in front: the parser starts at
// index 1 and would otherwise miss the first argument.
Parsed Parse(std::vector<const char*> arguments) {
    arguments.insert(arguments.begin(), "ombrio");
    // Value-initialized, so each call starts from default options and an empty problem, and
    // nothing carries over between cases.
    Parsed parsed{};
    parsed.taken = ombrio::ParseCommandLine(static_cast<int>(arguments.size()), arguments.data(),
                                            parsed.options, parsed.problem);
    return parsed;
}

// Goes through the refusals of the parser in turn: unknown words, too few values, empty values,
// values the option itself rejects, and options without their partner.
TEST(CommandLine, RefusesWhatIsNoCommandLineOfTheHostAndNamesTheOption) {
    struct Case {
        std::vector<const char*> arguments;
        const char* problem;
    };
    // The expected texts also fix the order of the checks: an empty --answer is reported as empty,
    // not as a word that answers no question, because emptiness is tested before the option sees
    // its value. The quotes after "--run needs" come from the values column of the option table.
    const Case cases[] = {
        {{"--nope"}, "unknown option --nope"},
        {{"stray"}, "\"stray\" is no option"},
        {{"--run"}, "--run needs \"[ITEM NAME > ]ENTRY TEXT\""},
        {{"--rename", "A"}, "--rename needs \"NAME\" \"NEW NAME\""},
        {{"--rename", "A", ""}, "--rename needs a value that is not empty"},
        {{"--run", ""}, "--run needs a value that is not empty"},
        {{"--answer", ""}, "--answer needs a value that is not empty"},
        {{"--remote", ""}, "--remote needs a value that is not empty"},
        {{"--pages", ""}, "--pages needs a value that is not empty"},
        {{"--pages", "A", "--page-command", ""}, "--page-command needs a value that is not empty"},
        {{"--answer", "maybe"}, "--answer: \"maybe\" answers no question"},
        {{"--remote", "reboot LAB-PC"}, "--remote: \"reboot LAB-PC\" is not connect, disconnect or state"},
        {{"--remote", "state"}, "--remote: \"state\" is not connect"},
        {{"--into", "LAB-PC"}, "--into needs --import"},
        {{"--pictures", "/tmp"}, "--pictures needs --pages"},
        {{"--page-command", "Save"}, "--page-command needs --pages"},
        {{"--set", "1601"}, "--set: \"1601\" is not [PAGE:]CONTROL=VALUE"},
    };
    for (const Case& c : cases) {
        const Parsed parsed = Parse(c.arguments);
        EXPECT_FALSE(parsed.taken) << c.problem;
        // Compares a part of the message, so a case may give just the beginning of a long reason.
        EXPECT_THAT(parsed.problem, HasSubstr(c.problem));
    }
}

// Control ids are decimal or 0x hexadecimal and fit a dialog template's 16 bits; the page is what stands
// before the last ':' ahead of the '='.
TEST(CommandLine, SetTakesAControlIdOfTheRangeAndAnOptionalPage) {
    struct Case {
        const char* text;
        const char* page;
        unsigned control;
        const char* value;
    };
    // The first '=' ends the control id, so "0=a=b" sets control 0 to "a=b". A colon after it
    // belongs to the value, as in "x:y", while the page may contain colons of its own. "0XfFfF="
    // is the upper limit, 65535, with an empty value, which is allowed because the argument as a
    // whole is not empty.
    const Case taken[] = {
        {"1601=12", "", 1601, "12"},
        {"0x641=5", "", 0x641, "5"},
        {"0XfFfF=", "", 0xFFFF, ""},
        {"0=a=b", "", 0, "a=b"},
        {"General:1227=Q658", "General", 1227, "Q658"},
        {"Axis 1: Axis Configuration:1601=x:y", "Axis 1: Axis Configuration", 1601, "x:y"},
        {"3:1601=7", "3", 1601, "7"},
    };
    for (const Case& c : taken) {
        const Parsed parsed = Parse({"--set", c.text});
        // Ends the test on a refusal, since the setting read below would not exist.
        ASSERT_TRUE(parsed.taken) << c.text << ": " << parsed.problem;
        ASSERT_EQ(parsed.options.controlSettings.size(), 1u);
        const ombrio::ControlSetting& setting = parsed.options.controlSettings[0];
        EXPECT_EQ(setting.page, c.page) << c.text;
        EXPECT_EQ(setting.control, c.control) << c.text;
        EXPECT_EQ(setting.value, c.value) << c.text;
    }
    // 65536 and 0x10000 are one above the 16-bit limit, and 4294967297 is 2^32 + 1, which would
    // pass as 1 if it were cut to 32 bits. Signs and leading spaces are listed because the C
    // library's number functions accept them. "12a" and "0x64g" check that the whole id must be
    // digits, "0x" that there must be some, and ":5=5" that a page, once its colon is there, is
    // not empty.
    for (const char* refused : {"abc=5", "=5", "0x=5", "65536=5", "0x10000=5", "4294967297=5", "-1=5", "+5=5",
                                " 5=5", "5 =5", "0x64g=5", "12a=5", ":5=5"}) {
        const Parsed parsed = Parse({"--set", refused});
        EXPECT_FALSE(parsed.taken) << refused;
        // Checks only that the reason names the option; the wording for each malformed text is
        // left open.
        EXPECT_THAT(parsed.problem, HasSubstr("--set: ")) << refused;
    }
}

// One long command line shows that values are skipped correctly from option to option: a wrong
// step after the two values of --rename would make the next word an unknown option.
TEST(CommandLine, TakesEachOptionsValues) {
    const Parsed parsed = Parse({"--configuration",
                                 "/tmp/c.xml",
                                 "--import",
                                 "/tmp/p.package",
                                 "--into",
                                 "LAB-PC",
                                 "--remote",
                                 "state LAB PC",
                                 "--rename",
                                 "A",
                                 "B",
                                 "--answer",
                                 "Yes",
                                 "--answer",
                                 "1232",
                                 "--pages",
                                 "Z axis",
                                 "--page-command",
                                 "Save",
                                 "--create-new"});
    // --into and --page-command are accepted here because --import and --pages are on the same
    // line.
    ASSERT_TRUE(parsed.taken) << parsed.problem;
    const ombrio::Options& o = parsed.options;
    EXPECT_EQ(o.configurationFile, "Z:\\tmp\\c.xml");
    EXPECT_EQ(o.importSystem, "LAB-PC");
    // Asserted, not just expected, because the next lines read the first element.
    ASSERT_EQ(o.remoteCommands.size(), 1u);
    EXPECT_EQ(o.remoteCommands[0].verb, "state");
    // The space inside the system's name survives, as only the first one separates it from the
    // verb.
    EXPECT_EQ(o.remoteCommands[0].system, "LAB PC");
    EXPECT_EQ(o.renames, (std::vector<std::pair<std::string, std::string>>{{"A", "B"}}));
    // Repeated answers keep their order and spelling; a number passes as the id of a dialog
    // button.
    EXPECT_EQ(o.answers, (std::vector<std::string>{"Yes", "1232"}));
    EXPECT_EQ(o.pageItems, std::vector<std::wstring>{L"Z axis"});
    EXPECT_TRUE(o.createNew);
}

// A relative path is one of the current folder, not of the drive's; a Windows path written with
// slashes is the same path with backslashes, which the system's file dialogs take.
TEST(CommandLine, ARelativePathIsMadeAbsolute) {
    // One relative path and one with a drive, which take different branches of the path
    // conversion.
    const Parsed parsed = Parse({"--configuration", "ce.xml", "--file", "Z:/tmp/image.qfw"});
    ASSERT_TRUE(parsed.taken);
    // The current folder depends on where the test runs, so only the drive and the file name are
    // compared.
    EXPECT_THAT(parsed.options.configurationFile, testing::EndsWith("\\ce.xml"));
    EXPECT_THAT(parsed.options.configurationFile, testing::StartsWith("Z:\\"));
    EXPECT_EQ(parsed.options.files, std::vector<std::string>{"Z:\\tmp\\image.qfw"});
}

TEST(CommandLine, HelpListsEveryOptionOnALineOfItsOwn) {
    // The option before --help is still parsed, so --help does not stop the reading of the line.
    const Parsed parsed = Parse({"--run", "X", "--help"});
    EXPECT_TRUE(parsed.taken);
    EXPECT_TRUE(parsed.options.help);
    std::ostringstream help;
    ombrio::PrintHelp(help);
    // The list is written out by hand rather than taken from the table, so an option that drops
    // out of the table fails here. An option added to the table has to be added here too.
    for (const char* option : {"--help",
                               "--module PATH",
                               "--machine FILE",
                               "--driver-fault",
                               "--configuration FILE",
                               "--export PACKAGE",
                               "--import PACKAGE",
                               "--into SYSTEM",
                               "--remote",
                               "--rename",
                               "--run",
                               "--answer WORD",
                               "--file PATH",
                               "--pages ITEM",
                               "--set [PAGE:]CONTROL=VALUE",
                               "--page-command",
                               "--pictures FOLDER",
                               "--create-new",
                               "--init-fault",
                               "--store-fault",
                               "--trace"})
        EXPECT_THAT(help.str(), HasSubstr("\n  " + std::string(option))) << option;
    EXPECT_THAT(help.str(), HasSubstr("Exit status: 0"));
}

} // namespace
