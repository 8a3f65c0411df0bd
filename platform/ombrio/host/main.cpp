// The host: loads the motion provider module as Ombrio does and runs it on the demo machine.
//   ombrio [--module PATH] [--configuration FILE] [--export PACKAGE] [--import PACKAGE [--into SYSTEM]]
//          [--remote "connect|disconnect|state SYSTEM"]... [--rename "NAME" "NEW NAME"]...
//          [--run "[ITEM NAME > ]ENTRY TEXT"]... [--answer WORD]... [--file PATH]...
//          [--pages ITEM [--pictures FOLDER] [--page-command "ENTRY TEXT"]... [--set CONTROL=VALUE]...]...
//          [--machine FILE] [--driver-fault FUNCTION=STATUS[,board=ID][,call=N][,every]]...
//          [--init-fault FUNCTION=STATUS[,board=ID][,call=N][,every]]...
//          [--store-fault OPERATION=HRESULT[,object=ID][,call=N][,every]]... [--trace] [--create-new]
// --machine describes the controllers the driver answers for (the staged demo machine by default);
// --driver-fault, --init-fault and --store-fault make calls of the simulated driver, the initialization
// library and the store fail with a result of the user's choice, and each failed call is printed;
// --trace prints every call of the three as it returns.
// --rename renames the item of that name as the user does in the tree. --run executes the command of a
// menu, context-menu or toolbar entry of the tree by its text (of the first item of that name when the
// text begins with it and " > "); what it asks the user is answered by the --answer words in order, its
// file dialogs by the --file paths in order, a password by a line of standard input (never a word of the
// command line), else on the terminal. --pages shows the property pages of the items of that
// name; they stay open while --set types a text into the control of that id on each open page and the
// --run commands run, and are printed again before they close. --create-new opens Ombrio's Create New
// dialog for the motion devices category and runs the wizard of its entry; its pages are answered by
// the --answer words too.
// Without --export and --import the demo exports the local configuration to a package in the staged
// installation and imports it into the empty configuration of the system "Imported".
// Exit status: 0; 1 when a file is refused or the export or import fails (the reason is printed);
// 2 for a wrong command line, an empty file or system name, or an --export onto a file the host has
// open. Only regular files are read: configuration and settings files of up to 64 MiB, packages of
// up to 128 MiB, the registry file of up to 1 MiB.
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

#include <cstring>
#include <iostream>
#include <optional>
#include <unistd.h>

namespace {

struct Options {
    std::string modulePath;
    std::string configurationFile;
    std::string exportPackage;
    std::string importPackage;
    std::wstring importSystem = L"Imported";
    // Run while the tree's items live, in order.
    std::vector<std::string> remoteCommands;
    std::vector<std::pair<std::string, std::string>> renames;
    std::vector<std::string> entryCommands;
    std::vector<std::string> answers;
    std::vector<std::string> files;
    // The items whose pages are shown, by name, and what the user types into the pages' controls.
    std::vector<std::wstring> pageItems;
    std::vector<std::pair<int, std::string>> controlTexts;
    std::string pictureFolder;
    std::vector<std::wstring> pageCommands;
    std::string machineFile;
    ombrio::MachineOptions machine;
    bool createNew = false;
};

// The installation's root: the folder above Ombrio's own.
std::string InstallationRoot() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder = path;
    folder = folder.substr(0, folder.rfind('\\'));
    return folder.substr(0, folder.rfind('\\') + 1);
}

// A path given on the command line, as a Windows path.
std::string WindowsPath(const char* path) {
    return path[0] == '/' ? standin::ToWindowsPath(path) : path;
}

// Options whose value names a file, a folder or a system: an empty one would be taken for none.
bool NeedsName(const char* option) {
    for (const char* named : {"--module", "--configuration", "--export", "--import", "--into", "--pictures",
                              "--machine", "--file"})
        if (std::strcmp(option, named) == 0)
            return true;
    return false;
}

// "1601=12": the control id and the text typed into it.
std::pair<int, std::string> ControlText(const char* option) {
    const char* equals = std::strchr(option, '=');
    return {std::atoi(std::string(option, equals).c_str()), equals + 1};
}

bool ParseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        if (hasValue && !*argv[i + 1] && NeedsName(argv[i])) {
            std::cerr << "ombrio: " << argv[i] << " needs a value that is not empty\n";
            return false;
        }
        if (std::strcmp(argv[i], "--module") == 0 && hasValue)
            options.modulePath = WindowsPath(argv[++i]);
        else if (std::strcmp(argv[i], "--configuration") == 0 && hasValue)
            options.configurationFile = WindowsPath(argv[++i]);
        else if (std::strcmp(argv[i], "--export") == 0 && hasValue)
            options.exportPackage = WindowsPath(argv[++i]);
        else if (std::strcmp(argv[i], "--import") == 0 && hasValue)
            options.importPackage = WindowsPath(argv[++i]);
        else if (std::strcmp(argv[i], "--remote") == 0 && hasValue)
            options.remoteCommands.push_back(argv[++i]);
        else if (std::strcmp(argv[i], "--rename") == 0 && i + 2 < argc)
            options.renames.emplace_back(argv[i + 1], argv[i + 2]), i += 2;
        else if (std::strcmp(argv[i], "--run") == 0 && hasValue)
            options.entryCommands.push_back(argv[++i]);
        else if (std::strcmp(argv[i], "--answer") == 0 && hasValue)
            options.answers.push_back(argv[++i]);
        else if (std::strcmp(argv[i], "--file") == 0 && hasValue)
            options.files.push_back(WindowsPath(argv[++i]));
        else if (std::strcmp(argv[i], "--pages") == 0 && hasValue)
            options.pageItems.emplace_back(argv[i + 1], argv[i + 1] + std::strlen(argv[i + 1])), ++i;
        else if (std::strcmp(argv[i], "--set") == 0 && hasValue && std::strchr(argv[i + 1], '='))
            options.controlTexts.push_back(ControlText(argv[++i]));
        else if (std::strcmp(argv[i], "--pictures") == 0 && hasValue)
            options.pictureFolder = argv[++i];
        else if (std::strcmp(argv[i], "--page-command") == 0 && hasValue)
            options.pageCommands.emplace_back(argv[i + 1], argv[i + 1] + std::strlen(argv[i + 1])), ++i;
        else if (std::strcmp(argv[i], "--machine") == 0 && hasValue)
            options.machineFile = WindowsPath(argv[++i]);
        else if (std::strcmp(argv[i], "--create-new") == 0)
            options.createNew = true;
        else if (std::strcmp(argv[i], "--into") == 0 && hasValue)
            options.importSystem = std::wstring(argv[i + 1], argv[i + 1] + std::strlen(argv[i + 1])), ++i;
        else if (ombrio::TakeMachineOption(argc, argv, i, options.machine))
            continue;
        else
            return false;
    }
    return true;
}

void PrintItemTypes(const std::vector<GUID>& types) {
    std::cout << "Item types: " << (types.empty() ? "none" : std::to_string(types.size())) << "\n";
    for (const GUID& type : types)
        std::cout << "  " << ombrio::GuidText(type) << "\n";
}

// The provider's own nodes, then the stored objects at the top of the configuration.
void PrintTree(ombrio::ProviderSession& session, IobsConfiguration* configuration,
               const standin::driver::Machine& machine, const std::vector<GUID>& types,
               const Options& options) {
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
    for (const standin::driver::RemoteSystem& system : machine.remoteSystems)
        if (const auto digest = ombrio::DigestFromHex(system.passwordDigest))
            remoteSystems.SetPasswordDigest(std::wstring(system.name.begin(), system.name.end()), *digest);
    session.Site().SetTree(&tree);
    session.Host().SetTree(&tree);
    std::cout << "Tree:\n";
    for (const ombrio::NodeRecord& node : ombrio::ProviderNodes(session.Provider(), types))
        tree.Show(session.Provider(), node);
    tree.ShowOmbrioNode(session.Provider(), ombrio::LocalDevicesNode(), "Devices and Interfaces");
    for (const std::wstring& system : ombrio::RemoteSystemNames(machine))
        tree.ShowOmbrioNode(session.Provider(), ombrio::RemoteDevicesNode(system), "Devices and Interfaces");
    for (const std::string& command : options.remoteCommands)
        if (!remoteSystems.Run(command))
            std::cout << "Not a remote command: " << command << "\n";
    for (const auto& [name, newName] : options.renames)
        tree.Rename(name, newName);
    for (const auto& [control, text] : options.controlTexts)
        if (!pages.TypeInto(control, text))
            std::cout << "No open page has a control " << control << "\n";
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

// A package is never written over a file the host has open.
bool ExportTargetIsFree(const Options& options, const std::string& root) {
    if (options.exportPackage.empty())
        return true;
    const auto open = ombrio::OpenFileAt({{"the registry file", root + "registry.reg"},
                                          {"the configuration file", options.configurationFile},
                                          {"the module", options.modulePath}},
                                         options.exportPackage);
    if (open)
        std::cerr << "ombrio: --export " << options.exportPackage << " names " << open->role
                  << ", which the host has open; the package is not written\n";
    return !open;
}

// False when the export or the import failed.
bool TransferConfiguration(ombrio::ProviderSession& session, const Options& options,
                           const std::string& root) {
    const bool demo = options.exportPackage.empty() && options.importPackage.empty();
    const std::string package = demo ? root + "demo.package" : options.exportPackage;
    bool done = true;
    if (!package.empty())
        done = SUCCEEDED(ombrio::ExportConfiguration(session.Provider(), package, std::cout));
    if (demo || !options.importPackage.empty())
        done =
            SUCCEEDED(ombrio::ImportConfiguration(session.Provider(), demo ? package : options.importPackage,
                                                  options.importSystem, std::cout)) &&
            done;
    return done;
}

} // namespace

int main(int argc, char** argv) {
    const std::string root = InstallationRoot();
    Options options;
    options.modulePath = root + "Axivane\\Bin\\AxivaneUI.obx";
    if (!ParseOptions(argc, argv, options)) {
        std::cerr << "usage: ombrio [--module PATH] [--configuration FILE] [--export PACKAGE] "
                     "[--import PACKAGE [--into SYSTEM]] [--remote \"connect|disconnect|state SYSTEM\"]... "
                     "[--rename \"NAME\" \"NEW NAME\"]... [--run \"[ITEM NAME > ]ENTRY TEXT\"]... [--answer "
                     "WORD]... "
                     "[--file PATH]... "
                     "[--pages ITEM [--pictures FOLDER] [--page-command \"ENTRY TEXT\"]... [--set "
                     "CONTROL=VALUE]...]... "
                     "[--machine FILE] "
                     "[--driver-fault FUNCTION=STATUS[,board=ID][,call=N][,every]]... "
                     "[--init-fault FUNCTION=STATUS[,board=ID][,call=N][,every]]... "
                     "[--store-fault OPERATION=HRESULT[,object=ID][,call=N][,every]]... [--trace] "
                     "[--create-new]\n";
        return 2;
    }
    if (!ExportTargetIsFree(options, root))
        return 2;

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
    std::string problem;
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
