// The host: loads the motion provider module as Ombrio does and runs it on the demo machine. Its options
// are those of command_line.cpp (ombrio --help lists them). The steps follow the order in which Ombrio
// takes them: the registry and the machine, the module and its provider, the local configuration, the
// tree with the user's actions on it, then the whole-configuration export and import. Without --export
// and --import the demo exports the local configuration to a package in the staged installation and
// imports it into the empty configuration of the system "Imported", as --import does without --into.
// Exit status: 0; 1 when a file is refused or the export or import fails (the reason is printed);
// 2 for a wrong command line or an --export onto a file the host has open (which stay open while it
// runs: nothing else writes them meanwhile). Only regular files are read: configuration and settings
// files of up to 64 MiB, packages of up to 128 MiB, the registry file of up to 1 MiB.
#include "command_line.h"
#include "configuration_transfer.h"
#include "demo_configuration.h"
#include "demo_machine.h"
#include "error_text.h"
#include "guid_text.h"
#include "machine_options.h"
#include "open_files.h"
#include "provider_session.h"
#include "tree_session.h"

#include <standin/advapi32.h>
#include <standin/kernel32.h>
#include <standin/responder.h>

#include <algorithm>
#include <iostream>
#include <optional>

namespace {

// The installation's root: the folder above Ombrio's own.
std::string InstallationRoot() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder = path;
    folder = folder.substr(0, folder.rfind('\\'));
    return folder.substr(0, folder.rfind('\\') + 1);
}

// The provider lists a type once for each way it serves it (the local and the remote system's rows):
// each type is printed once, with the number of times it was listed.
void PrintItemTypes(const std::vector<GUID>& types) {
    std::vector<std::pair<GUID, int>> distinct;
    for (const GUID& type : types) {
        auto found = std::find_if(distinct.begin(), distinct.end(),
                                  [&](const auto& seen) { return seen.first == type; });
        if (found == distinct.end())
            distinct.emplace_back(type, 1);
        else
            ++found->second;
    }
    std::cout << "Item types: " << (types.empty() ? "none" : std::to_string(distinct.size()));
    if (distinct.size() != types.size())
        std::cout << " (listed " << types.size() << " times)";
    std::cout << "\n";
    for (const auto& [type, listed] : distinct)
        std::cout << "  " << ombrio::GuidText(type)
                  << (listed > 1 ? " (listed " + std::to_string(listed) + " times)" : "") << "\n";
}

// The data dictionary the module reads its data version from: "Data Dictionaries" beside its folder.
std::string DataDictionaryOf(const std::string& modulePath) {
    std::string folder = modulePath.substr(0, modulePath.rfind('\\'));
    folder = folder.substr(0, folder.rfind('\\') + 1);
    return folder + "Data Dictionaries\\AXVDD.dll";
}

// The files the host reads and holds open while it runs; the store holds the configuration file, the
// loader the module.
std::vector<ombrio::OpenFile> HeldByTheHost(const ombrio::Options& options, const std::string& root) {
    return {{"the registry file", root + "registry.reg"},
            {"the machine file",
             options.machineFile.empty() ? ombrio::DemoMachineFile(root) : options.machineFile},
            {"the package to import", options.importPackage}};
}

// A package is never written over a file the host has open.
bool ExportTargetIsFree(const ombrio::Options& options, const std::string& root) {
    if (options.exportPackage.empty())
        return true;
    std::vector<ombrio::OpenFile> files = HeldByTheHost(options, root);
    files.push_back({"the configuration file", options.configurationFile});
    files.push_back({"the module", options.modulePath});
    const auto open = ombrio::OpenFileAt(files, options.exportPackage);
    if (open)
        std::cerr << "ombrio: --export " << options.exportPackage << " names " << open->role
                  << ", which the host has open; the package is not written\n";
    return !open;
}

// The system whose configuration receives an import: the local system's, kept in the --configuration
// file; a remote system's of the machine; else (and without --into, and in the demo's round trip) a
// configuration of its own by that name ("Imported"), which lives as long as the host runs.
std::wstring ImportTarget(const ombrio::Options& options, const standin::driver::Machine& machine,
                          bool demo) {
    if (demo || options.importSystem.empty())
        return L"Imported";
    if (options.importSystem == "local")
        return L"local";
    const std::vector<std::wstring> names = ombrio::RemoteSystemNames(machine);
    for (size_t i = 0; i < machine.remoteSystems.size() && i < names.size(); ++i)
        if (machine.remoteSystems[i].name == options.importSystem)
            return names[i];
    std::cout << "The system \"" << options.importSystem
              << "\" is none of the machine's: its configuration lives as long as the host runs\n";
    return std::wstring(options.importSystem.begin(), options.importSystem.end());
}

// False when the export or the import failed.
bool TransferConfiguration(ombrio::ProviderSession& session, const ombrio::Options& options,
                           const standin::driver::Machine& machine, const std::string& root) {
    const bool demo = options.exportPackage.empty() && options.importPackage.empty();
    const std::string package = demo ? root + "demo.package" : options.exportPackage;
    bool done = true;
    if (!package.empty())
        done = SUCCEEDED(ombrio::ExportConfiguration(session.Provider(), package, std::cout));
    if (!demo && options.importPackage.empty())
        return done;
    return SUCCEEDED(
               ombrio::ImportConfiguration(session.Provider(), demo ? package : options.importPackage,
                                           ImportTarget(options, machine, demo), std::cout,
                                           ombrio::DataVersionOf(DataDictionaryOf(options.modulePath)))) &&
           done;
}

int Run(int argc, char** argv, ombrio::IndentedOutput& nesting) {
    const std::string root = InstallationRoot();
    ombrio::Options options;
    options.modulePath = root + "Axivane\\Bin\\AxivaneUI.obx";
    std::string problem;
    if (!ombrio::ParseCommandLine(argc, argv, options, problem)) {
        std::cerr << "ombrio: " << problem << " (ombrio --help lists the options)\n";
        return 2;
    }
    if (options.help) {
        ombrio::PrintHelp(std::cout);
        return 0;
    }
    if (!ExportTargetIsFree(options, root))
        return 2;
    const ombrio::HeldFiles held(HeldByTheHost(options, root));

    // The installation's registry: where Ombrio's store services and the driver software live.
    if (!standin::LoadRegistryFile(root + "registry.reg"))
        return 1;

    // The machine the driver simulates, and the failures asked for; the host does not start without.
    std::optional<standin::driver::Machine> machine = ombrio::SetUpMachine(
        options.machineFile.empty() ? ombrio::DemoMachineFile(root) : options.machineFile, &problem);
    if (!machine) {
        std::cerr << "Cannot use the machine file: " << problem << "\n";
        return 1;
    }
    if (!ombrio::UseMachineOptions(options.machine, std::cout, &problem)) {
        std::cerr << "ombrio: " << problem << " (ombrio --help lists the options)\n";
        return 2;
    }

    ombrio::ProviderSession session(options.modulePath, std::cout);
    if (!session.Start())
        return 1;
    session.PrintIdentity();
    std::vector<GUID> types = session.ItemTypes();
    PrintItemTypes(types);

    ombrio::ClearErrorText();
    IobsConfiguration* configuration = ombrio::OpenLocalConfiguration(options.configurationFile, *machine);
    if (!configuration) {
        const std::string reason = ombrio::TakeErrorText();
        std::cerr << "Cannot open the local configuration" << (reason.empty() ? "" : ": ") << reason << "\n";
        return 1;
    }
    bool done = true;
    {
        ombrio::TreeSession tree(session, configuration, *machine, options, std::cout, &nesting);
        done = tree.Show(types) && done;
        done = tree.RunRemoteCommands() && done;
        done = tree.Rename() && done;
        done = tree.TypeIntoPages() && done;
        done = tree.RunCommands() && done;
        done = tree.CreateNew() && done;
        done = tree.Close() && done;
    }
    done = TransferConfiguration(session, options, *machine, root) && done;
    configuration->Release();

    HRESULT unload = session.Stop();
    std::cout << "Provider released; DllCanUnloadNow: " << (unload == S_OK ? "S_OK" : "S_FALSE") << "\n";
    return done ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    // The printout nests what an action does below the action.
    ombrio::IndentedOutput nesting(std::cout.rdbuf());
    std::cout.rdbuf(&nesting);
    const int status = Run(argc, argv, nesting);
    std::cout.flush();
    std::cout.rdbuf(nesting.Target());
    return status;
}
