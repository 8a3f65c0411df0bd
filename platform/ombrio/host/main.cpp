// The host: loads the motion provider module as Ombrio does and runs it on the demo machine. Its options
// are those of command_line.cpp (ombrio --help lists them). The steps follow the order in which Ombrio
// takes them: the registry and the machine, the module and its provider, the local configuration, the
// tree with the user's actions on it, then the whole-configuration export and import. Without --export
// and --import the demo exports the local configuration to a package in the staged installation and
// imports it into the empty configuration of the system "Imported".
// Exit status: 0; 1 when a file is refused or the export or import fails (the reason is printed);
// 2 for a wrong command line or an --export onto a file the host has open (which stay open while it
// runs: nothing else writes them meanwhile). Only regular files are read: configuration and settings
// files of up to 64 MiB, packages of up to 128 MiB, the registry file of up to 1 MiB.
#include "command_line.h"
#include "configuration_transfer.h"
#include "create_new_dialog.h"
#include "demo_configuration.h"
#include "demo_machine.h"
#include "error_text.h"
#include "guid_text.h"
#include "machine_options.h"
#include "node_tree.h"
#include "open_files.h"
#include "provider_session.h"

#include <standin/advapi32.h>
#include <standin/kernel32.h>
#include <standin/responder.h>

#include <iostream>
#include <optional>
#include <unistd.h>

namespace {

// The installation's root: the folder above Ombrio's own.
std::string InstallationRoot() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder = path;
    folder = folder.substr(0, folder.rfind('\\'));
    return folder.substr(0, folder.rfind('\\') + 1);
}

void PrintItemTypes(const std::vector<GUID>& types) {
    std::cout << "Item types: " << (types.empty() ? "none" : std::to_string(types.size())) << "\n";
    for (const GUID& type : types)
        std::cout << "  " << ombrio::GuidText(type) << "\n";
}

// The provider's own nodes, then the stored objects at the top of the configuration.
void PrintTree(ombrio::ProviderSession& session, IobsConfiguration* configuration,
               const standin::driver::Machine& machine, const std::vector<GUID>& types,
               const ombrio::Options& options) {
    ombrio::RemoteSystems remoteSystems(std::cout);
    ombrio::NodeTree tree(std::cout);
    ombrio::pages::PagePrinter pages(std::cout);
    pages.SetPictureFolder(options.pictureFolder);
    pages.SetCommands(options.pageCommands);
    pages.SetItemNames(options.pageItems);
    if (!options.pageItems.empty()) {
        session.Host().SetPages(&pages);
        tree.SetPages(&pages);
    }
    tree.SetConfiguration(configuration);
    tree.SetRemoteSystems(&remoteSystems);
    tree.SetRemoteSystemNames(ombrio::RemoteSystemNames(machine));
    for (const auto& [system, digest] : ombrio::RemotePasswordDigests(machine))
        remoteSystems.SetPasswordDigest(system, digest);
    session.Site().SetTree(&tree);
    session.Host().SetTree(&tree);
    std::cout << "Tree:\n";
    for (const ombrio::NodeRecord& node : ombrio::ProviderNodes(session.Provider(), types))
        tree.Show(session.Provider(), node);
    tree.ShowOmbrioNode(session.Provider(), ombrio::LocalDevicesNode(), "Devices and Interfaces");
    for (const std::wstring& system : ombrio::RemoteSystemNames(machine))
        tree.ShowOmbrioNode(session.Provider(), ombrio::RemoteDevicesNode(system), "Devices and Interfaces");
    for (const ombrio::RemoteCommand& command : options.remoteCommands)
        remoteSystems.Run(command.verb + " " + command.system);
    for (const auto& [name, newName] : options.renames)
        tree.Rename(name, newName);
    for (const ombrio::ControlSetting& setting : options.controlSettings)
        if (!pages.TypeInto(static_cast<int>(setting.control), setting.value))
            std::cout << "No open page has a control " << setting.control << "\n";
    for (const std::string& command : options.entryCommands)
        tree.RunCommand(command);
    if (options.createNew)
        ombrio::RunCreateNew(session.Provider(), std::cout);
    pages.ClosePages();
    tree.Clear();
    session.Host().SetPages(nullptr);
    session.Host().SetTree(nullptr);
    session.Site().SetTree(nullptr);
    tree.SetConfiguration(nullptr);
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

// False when the export or the import failed.
bool TransferConfiguration(ombrio::ProviderSession& session, const ombrio::Options& options,
                           const std::string& root) {
    const bool demo = options.exportPackage.empty() && options.importPackage.empty();
    const std::string package = demo ? root + "demo.package" : options.exportPackage;
    bool done = true;
    if (!package.empty())
        done = SUCCEEDED(ombrio::ExportConfiguration(session.Provider(), package, std::cout));
    if (demo || !options.importPackage.empty())
        done = SUCCEEDED(ombrio::ImportConfiguration(
                   session.Provider(), demo ? package : options.importPackage,
                   options.importSystem.empty() ? std::wstring(L"Imported") : options.importSystem,
                   std::cout)) &&
               done;
    return done;
}

} // namespace

int main(int argc, char** argv) {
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

    // Whatever asks the user is answered by the listed words and files, a password by standard input,
    // else on the terminal.
    if (!options.answers.empty() || !options.files.empty())
        standin::SetAnswerSource(standin::AnswersInTurn({standin::ListedFiles(options.files),
                                                         standin::ListedAnswers(options.answers),
                                                         standin::PasswordAnswers(std::cin, std::cout)}));
    else if (isatty(STDIN_FILENO))
        standin::SetAnswerSource(standin::TerminalAnswers(std::cin, std::cout));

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
        std::cerr << "Cannot inject the fault: " << problem << "\n";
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
    PrintTree(session, configuration, *machine, types, options);
    const bool transferred = TransferConfiguration(session, options, root);
    configuration->Release();

    HRESULT unload = session.Stop();
    std::cout << "Provider released; DllCanUnloadNow: " << (unload == S_OK ? "S_OK" : "S_FALSE") << "\n";
    return transferred ? 0 : 1;
}
