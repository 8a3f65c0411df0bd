// The host's command line: one row per option in a table that both the parser and --help read, and
// what the options ask for.
#pragma once

#include "control_setting.h"
#include "machine_options.h"

#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace ombrio {

// "connect SYSTEM", "disconnect SYSTEM" or "state SYSTEM".
struct RemoteCommand {
    std::string verb;
    std::string system;
};

// What a command line asks for. Paths of files are Windows paths, made absolute; the picture folder
// stays as given.
struct Options {
    std::string modulePath;
    std::string configurationFile;
    std::string exportPackage;
    std::string importPackage;
    std::string importSystem; // empty: none given
    // Run while the tree's items live, in order.
    std::vector<RemoteCommand> remoteCommands;
    std::vector<std::pair<std::string, std::string>> renames;
    std::vector<std::string> entryCommands;
    std::vector<std::string> answers;
    std::vector<std::string> files;
    // The items whose pages are shown, by name, and what the user types into the controls of the pages,
    // dialogs and wizard pages.
    std::vector<std::wstring> pageItems;
    std::vector<ControlSetting> controlSettings;
    std::string pictureFolder;
    std::vector<std::wstring> pageCommands;
    std::string machineFile;
    MachineOptions machine; // the faults asked for and the trace
    bool createNew = false;
    bool help = false;
};

// Takes the command line's options into `options` (whose defaults the caller has set). False when it is
// not a command line the host takes: an unknown option, one without its value, an empty value, a value
// the option cannot take, or an option without the one it needs; *problem names the option and says why.
bool ParseCommandLine(int argc, const char* const* argv, Options& options, std::string& problem);

// The usage, one line per option, and the exit statuses.
void PrintHelp(std::ostream& out);

} // namespace ombrio
