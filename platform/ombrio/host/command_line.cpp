/*
 * Turns the program's arguments into Options by way of a table with one row per option.
 * ParseCommandLine finds the row of each word, checks that its values are there and not empty, and
 * hands them to the row's take function, which converts and stores them or gives a reason for
 * refusal. Dependencies between options are checked after the last word, so the options may come
 * in any order. PrintHelp walks the same table, so a new row is both parsed and listed.
 */
#include "command_line.h"

#include <standin/kernel32.h>
#include <standin/responder.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <iomanip>

namespace ombrio {

namespace {

// A path given on the command line, as an absolute Windows path: a POSIX path from the root is one of
// drive Z:, a relative one is taken from the current folder, and a Windows path written with slashes
// takes backslashes, as the system's file dialogs take no slash in a name.
std::string WindowsPath(const std::string& path) {
    // The cast matters because isalpha is undefined for negative values, which a plain char above
    // 127 can have.
    const bool hasDrive =
        path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':';
    // Covers a drive and a leading backslash, such as a network path; "Z:/tmp/image.qfw" becomes
    // "Z:\tmp\image.qfw".
    if (hasDrive || path[0] == '\\') {
        std::string windows = path;
        std::replace(windows.begin(), windows.end(), '/', '\\');
        return windows;
    }
    if (path[0] == '/')
        return standin::ToWindowsPath(path);
    std::error_code error;
    // With the error_code overload a current folder that cannot be read raises no exception; the
    // path is then converted as it was given.
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    // Normalizing works on the text alone: "../a.xml" in /home/x becomes /home/a.xml, whether or
    // not the file exists.
    return standin::ToWindowsPath(error ? path : absolute.lexically_normal().string());
}

// In the ANSI code page, as the tree's names are compared.
std::wstring Wide(const char* text) {
    // One wide character per byte is enough for the result, and one more holds the terminator.
    std::wstring wide(std::strlen(text) + 1, L'\0');
    const int length = MultiByteToWideChar(CP_ACP, 0, text, -1, wide.data(), static_cast<int>(wide.size()));
    // The length of -1 above makes the count include the terminator: "Z axis" gives 7 and is cut
    // to 6. A failed conversion gives 0 and leaves an empty string.
    wide.resize(length > 0 ? static_cast<size_t>(length - 1) : 0);
    return wide;
}

// Returns false in each case, so a caller can set the reason and leave in one statement.
bool Refuse(std::string& problem, const std::string& why) {
    problem = why;
    return false;
}

// One option. The take functions are lambdas without captures, as only those convert to a plain
// function pointer.
struct OptionRow {
    const char* name;
    // Must not be null, since PrintHelp reads its first character.
    const char* values; // the names of its values in the help; empty for none
    // Has to cover each value that take reads: the parser checks the presence of just this many
    // words before the call.
    int valueCount;
    const char* help;
    // Takes the values into the options; false, with the reason, when they are none the option takes.
    bool (*take)(Options& options, const char* const* values, std::string& problem);
};

// The options, in the order --help lists them.
constexpr OptionRow kOptions[] = {
    {"--help", "", 0, "prints this list and ends",
     [](Options& o, const char* const*, std::string&) {
         // Besides asking for the list, this makes the parser skip the check for options that need
         // another.
         o.help = true;
         return true;
     }},
    {"--module", "PATH", 1, "loads another build of the module",
     [](Options& o, const char* const* v, std::string&) {
         // A single-valued option given twice keeps its last value, while those stored in vectors
         // add up in the order given.
         o.modulePath = WindowsPath(v[0]);
         return true;
     }},
    {"--machine", "FILE", 1, "the machine the simulated driver answers for (the staged demo machine)",
     [](Options& o, const char* const* v, std::string&) {
         o.machineFile = WindowsPath(v[0]);
         return true;
     }},
    {"--driver-fault", "FUNCTION=STATUS[,...]", 1,
     "makes the driver function's call fail with STATUS; after it board=ID, call=N, every",
     [](Options& o, const char* const* v, std::string&) {
         // Stored as text; the parser does not look into the function, the status or the
         // qualifiers.
         o.machine.driverFaults.push_back(v[0]);
         return true;
     }},
    {"--init-fault", "FUNCTION=STATUS[,...]", 1,
     "makes the initialization library's call fail with STATUS; after it board=ID, call=N, every",
     [](Options& o, const char* const* v, std::string&) {
         o.machine.initFaults.push_back(v[0]);
         return true;
     }},
    {"--store-fault", "OPERATION=HRESULT[,...]", 1,
     "makes the store's call fail with HRESULT; after it object={ID}, call=N, every",
     [](Options& o, const char* const* v, std::string&) {
         o.machine.storeFaults.push_back(v[0]);
         return true;
     }},
    {"--trace", "", 0, "prints the driver's, the initialization library's and the store's calls",
     [](Options& o, const char* const*, std::string&) {
         o.machine.trace = true;
         return true;
     }},
    {"--configuration", "FILE", 1, "keeps the local configuration in FILE (an empty one gets the machine's)",
     [](Options& o, const char* const* v, std::string&) {
         o.configurationFile = WindowsPath(v[0]);
         return true;
     }},
    {"--export", "PACKAGE", 1, "exports the whole local configuration to PACKAGE",
     [](Options& o, const char* const* v, std::string&) {
         o.exportPackage = WindowsPath(v[0]);
         return true;
     }},
    {"--import", "PACKAGE", 1, "imports PACKAGE into an empty configuration, \"Imported\", for this run",
     [](Options& o, const char* const* v, std::string&) {
         o.importPackage = WindowsPath(v[0]);
         return true;
     }},
    {"--into", "SYSTEM", 1, "imports into local (the --configuration) or a remote system (with --import)",
     [](Options& o, const char* const* v, std::string&) {
         o.importSystem = v[0];
         return true;
     }},
    {"--remote", "\"connect|disconnect|state SYSTEM\"", 1, "changes or shows the system's connection",
     [](Options& o, const char* const* v, std::string& problem) {
         const std::string command = v[0];
         // Splits at the first space only, so a system's name may contain spaces: "state LAB PC"
         // gives "state" and "LAB PC".
         const size_t space = command.find(' ');
         const std::string verb = command.substr(0, space);
         // Refuses a verb alone, a verb followed by nothing but one space, and other verbs; the
         // comparison is case-sensitive.
         if (space == std::string::npos || space + 1 == command.size() ||
             (verb != "connect" && verb != "disconnect" && verb != "state"))
             return Refuse(problem, "\"" + command + "\" is not connect, disconnect or state and a system");
         o.remoteCommands.push_back({verb, command.substr(space + 1)});
         return true;
     }},
    {"--rename", "\"NAME\" \"NEW NAME\"", 2, "renames the item of that name, as the user does in the tree",
     [](Options& o, const char* const* v, std::string&) {
         o.renames.emplace_back(v[0], v[1]);
         return true;
     }},
    {"--run", "\"[ITEM NAME > ]ENTRY TEXT\"", 1, "runs the command of a menu, context-menu or toolbar entry",
     [](Options& o, const char* const* v, std::string&) {
         o.entryCommands.push_back(v[0]);
         return true;
     }},
    {"--answer", "WORD", 1, "answers the next question: ok, cancel, yes, no, retry, back, next, finish, ...",
     [](Options& o, const char* const* v, std::string& problem) {
         // Checked while parsing, so an unknown word is refused with the command line and not when
         // a question comes up. The word is stored as typed.
         if (!standin::IsAnswerWord(v[0]))
             return Refuse(problem, std::string("\"").append(v[0]).append(
                                        "\" answers no question (a button's name, or a dialog button's id)"));
         o.answers.push_back(v[0]);
         return true;
     }},
    {"--file", "PATH", 1, "answers the next file dialog with PATH",
     [](Options& o, const char* const* v, std::string&) {
         // Queued in order, in the Windows form that the file dialogs take.
         o.files.push_back(WindowsPath(v[0]));
         return true;
     }},
    {"--pages", "ITEM", 1, "shows the property pages of the items named ITEM",
     [](Options& o, const char* const* v, std::string&) {
         o.pageItems.push_back(Wide(v[0]));
         return true;
     }},
    {"--set", "[PAGE:]CONTROL=VALUE", 1,
     "types VALUE into the control (or chooses its row) on the open pages, dialogs or wizard pages",
     [](Options& o, const char* const* v, std::string& problem) {
         // A new setting for each option, added only once the whole text has been parsed.
         ControlSetting setting;
         if (!ParseControlSetting(v[0], setting, problem))
             return false;
         o.controlSettings.push_back(setting);
         return true;
     }},
    {"--page-command", "\"ENTRY TEXT\"", 1, "runs the entry of that text on each shown page (with --pages)",
     [](Options& o, const char* const* v, std::string&) {
         o.pageCommands.push_back(Wide(v[0]));
         return true;
     }},
    {"--pictures", "FOLDER", 1, "writes each shown page as a PNG picture into FOLDER (with --pages)",
     [](Options& o, const char* const* v, std::string&) {
         o.pictureFolder = v[0];
         return true;
     }},
    {"--create-new", "", 0, "runs the Create New wizard of the motion devices category",
     [](Options& o, const char* const*, std::string&) {
         o.createNew = true;
         return true;
     }},
};

// Takes the exact name only: no abbreviations, and "--into=X" is not found. The pointer refers to
// the static table, or is null when no row matches.
const OptionRow* RowOf(const char* name) {
    for (const OptionRow& row : kOptions)
        if (std::strcmp(row.name, name) == 0)
            return &row;
    return nullptr;
}

// Options that take effect only with another.
bool CompleteOptions(const Options& options, std::string& problem) {
    // Reports the first option that lacks its partner and does not collect further ones.
    if (!options.importSystem.empty() && options.importPackage.empty())
        return Refuse(problem, "--into needs --import");
    if (options.pageItems.empty() && !options.pictureFolder.empty())
        return Refuse(problem, "--pictures needs --pages");
    if (options.pageItems.empty() && !options.pageCommands.empty())
        return Refuse(problem, "--page-command needs --pages");
    return true;
}

} // namespace

// Stops at the first problem; options taken before it remain in `options`, so the caller should
// use them only after true.
bool ParseCommandLine(int argc, const char* const* argv, Options& options, std::string& problem) {
    for (int i = 1; i < argc; ++i) {
        const OptionRow* row = RowOf(argv[i]);
        // Searching backwards from position 0 can match only at the start, so this tells a
        // mistyped option from a stray word.
        if (!row)
            return Refuse(problem, std::string(argv[i]).rfind("--", 0) == 0
                                       ? std::string("unknown option ") + argv[i]
                                       : std::string("\"").append(argv[i]).append("\" is no option"));
        // Counts the words after the option: for "ombrio --rename A" argc is 3 and i is 1, which
        // leaves 1 where 2 are needed. A value may itself begin with "--", so "--run --help" runs
        // an entry named "--help".
        if (argc - 1 - i < row->valueCount)
            return Refuse(problem, std::string(row->name) + " needs " + row->values);
        // Checked before take is called, so the take functions can count on at least one character
        // in each value.
        for (int value = 1; value <= row->valueCount; ++value)
            if (!*argv[i + value])
                return Refuse(problem, std::string(row->name) + " needs a value that is not empty");
        // Take gives only the reason; the option's name is put in front here.
        std::string why;
        if (!row->take(options, argv + i + 1, why))
            return Refuse(problem, std::string(row->name) + ": " + why);
        // Steps over the values, and the loop's own increment over the option: "--rename" at 1
        // leaves i at 3, and the next word read is 4.
        i += row->valueCount;
    }
    // With --help the line is accepted even if an option lacks its partner; unknown options and
    // bad values have been refused by then.
    return options.help || CompleteOptions(options, problem);
}

void PrintHelp(std::ostream& out) {
    out << "usage: ombrio [OPTION]...\n"
           "Loads the motion provider module as Ombrio does, on a simulated machine, and prints what it "
           "shows.\n"
           "Without --export and --import the configuration goes out to a package and back into the system "
           "\"Imported\".\n\n";
    for (const OptionRow& row : kOptions) {
        const std::string usage = std::string(row.name) + (*row.values ? " " : "") + row.values;
        // setw pads to 38 characters but does not cut. The usage of --remote has 42, so it gets a
        // single space to keep it apart from its help text.
        out << "  " << std::left << std::setw(38) << usage << (usage.size() >= 38 ? " " : "") << row.help
            << "\n";
    }
    out << "\nExit status: 0 when everything asked was done; 1 when something asked could not be done (an\n"
           "item, entry, page, control, system or file not found, or refused input); 2 for a wrong command "
           "line.\n";
}

} // namespace ombrio
