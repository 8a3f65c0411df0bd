// A package file, imported as the host imports --import into a system of its own: the package's
// container and the store file of its objects are read, then the module's configuration expert reads
// the package's data version and imports and upgrades each settings set in it. A refused package is
// refused with a reason and imports nothing; nothing is written beside the file, and the temporary
// copy of its object file is gone once it is read.
#include "fuzz_input.h"

#include "configuration_transfer.h"
#include "demo_configuration.h"
#include "demo_machine.h"
#include "provider_session.h"

#include <standin/advapi32.h>
#include <standin/kernel32.h>
#include <standin/store.h>

#include <fstream>
#include <sstream>

namespace {

constexpr wchar_t kSystem[] = L"Imported";

// The staged installation's module on the demo machine, started once as the host starts it.
IobProvider* Provider() {
    static std::ostringstream printed;
    static ombrio::ProviderSession* session = [] {
        fuzzing::Require(standin::LoadRegistryFile(standin::ToWindowsPath(STAGE_PATH "/registry.reg")),
                         "the staged registry file cannot be loaded");
        const std::optional<standin::driver::Machine> machine =
            ombrio::SetUpMachine(standin::ToWindowsPath(STAGE_PATH "/Ombrio/demo-machine.xml"), nullptr);
        fuzzing::Require(machine.has_value(), "the demo machine cannot be set up");
        auto* started = new ombrio::ProviderSession(standin::ToWindowsPath(MODULE_PATH), printed);
        fuzzing::Require(started->Start(), "the module does not start: " + printed.str());
        IobsConfiguration* local = ombrio::OpenLocalConfiguration("", *machine);
        fuzzing::Require(local != nullptr, "the local configuration cannot be opened");
        local->Release();
        return started;
    }();
    return session->Provider();
}

// Empties the system again after an import: its configuration is loaded from a store file of the
// settings component alone, written anew each time.
void EmptyTheSystem() {
    static const std::string file = standin::ToWindowsPath(fuzzing::OwnFile("empty-configuration.xml"));
    std::ofstream(standin::ToPosixPath(file), std::ios::trunc)
        << "<?xml version=\"1.0\"?>\n<obsData>\n <component id=\"A1491D3D-D772-4226-9A6D-B5461D4A8DA3\" "
           "min=\"10\"/>\n</obsData>\n";
    const HRESULT emptied = standin::store::BackWithFile(kSystem, file);
    fuzzing::Require(SUCCEEDED(emptied), "the system cannot be emptied: " + fuzzing::TakeErrorDescription());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    IobProvider* provider = Provider();
    const fuzzing::InputFile input(data, size, "configuration.package");
    std::ostringstream printed;
    const HRESULT hr = ombrio::ImportConfiguration(provider, input.WindowsPath(), kSystem, printed);
    if (SUCCEEDED(hr)) {
        EmptyTheSystem();
        return 0;
    }
    // "Import of ... into the configuration of Imported: 0x800300FB: The file ... is not a package: ..."
    const std::string line = printed.str();
    const size_t result = line.find(": 0x");
    const size_t reason = result == std::string::npos ? result : result + 12;
    fuzzing::Require(reason < line.size() && line.compare(reason, 2, ": ") == 0 && line.size() > reason + 3,
                     "a refused package gives no reason: " + line);
    fuzzing::Require(standin::store::ObjectCount(kSystem) == 0 && !standin::store::HasPendingChanges(kSystem),
                     "a refused package imported objects");
    return 0;
}
