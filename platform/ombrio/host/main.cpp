// The host: loads the motion provider module as Ombrio does and runs it on the demo machine.
//   ombrio [--module PATH]
#include "demo_configuration.h"
#include "guid_text.h"
#include "node_tree.h"
#include "provider_session.h"

#include <standin/advapi32.h>
#include <standin/kernel32.h>

#include <cstring>
#include <iostream>

namespace {

// The installation's root: the folder above Ombrio's own.
std::string InstallationRoot() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder = path;
    folder = folder.substr(0, folder.rfind('\\'));
    return folder.substr(0, folder.rfind('\\') + 1);
}

int Usage() {
    std::cerr << "usage: ombrio [--module PATH]\n";
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    const std::string root = InstallationRoot();
    std::string modulePath = root + "Axivane\\Bin\\AxivaneUI.obx";
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--module") == 0 && i + 1 < argc)
            modulePath = argv[++i];
        else
            return Usage();
    }

    // The installation's registry: where Ombrio's store services and the driver software live.
    if (!standin::LoadRegistryFile(root + "registry.reg"))
        return 1;

    ombrio::ProviderSession session(modulePath, std::cout);
    if (!session.Start())
        return 1;
    session.PrintIdentity();
    std::vector<GUID> types = session.ItemTypes();
    std::cout << "Item types: " << (types.empty() ? "none" : std::to_string(types.size())) << "\n";
    for (const GUID& type : types)
        std::cout << "  " << ombrio::GuidText(type) << "\n";

    // The tree: the provider's own nodes, then the stored objects of the demo configuration.
    ombrio::NodeTree tree(std::cout);
    IobsConfiguration* configuration = ombrio::OpenDemoConfiguration();
    tree.SetConfiguration(configuration);
    session.Site().SetTree(&tree);
    std::cout << "Tree:\n";
    for (const ombrio::NodeRecord& node : ombrio::ProviderNodes(session.Provider(), types))
        tree.Show(session.Provider(), node);
    for (const GUID& object : ombrio::DemoTopLevelObjects())
        tree.Show(session.Provider(), tree.RecordOfObject(object));
    tree.Clear();
    session.Site().SetTree(nullptr);
    tree.SetConfiguration(nullptr);
    if (configuration)
        configuration->Release();
    HRESULT unload = session.Stop();
    std::cout << "Provider released; DllCanUnloadNow: " << (unload == S_OK ? "S_OK" : "S_FALSE") << "\n";
    return 0;
}
