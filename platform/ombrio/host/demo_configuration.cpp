#include "demo_configuration.h"

#include "demo_machine.h"

#include <AXVInit.h>
#include <obitem.h>
#include <standin/guid_text.h>
#include <standin/store.h>

#include <algorithm>
#include <stdexcept>

using standin::GuidFromText;

extern "C" HRESULT WINAPI obsGetConfiguration(LPCWSTR systemName, DWORD flags,
                                              IobsConfiguration** configuration);

namespace ombrio {

namespace {

// The node type of Ombrio's "Devices and Interfaces" nodes and their objects, local and remote.
constexpr GUID kDevicesNodeType = GuidFromText("{029EEF3E-A196-445D-855E-76454BD8237F}");
constexpr GUID kLocalDevicesNode = GuidFromText("{445BED7A-A46D-419A-83AF-EB9A5F6E63ED}");
constexpr GUID kRemoteDevicesNode = GuidFromText("{BD22EB07-D448-428B-B664-9D4C0D016D22}");

// An item asked for only to learn whether it is served leaves the module's maps again.
void ReleaseItem(IUnknown* item) {
    IobItemUI3* itemUI = nullptr;
    if (SUCCEEDED(item->QueryInterface(IID_IobItemUI3, reinterpret_cast<void**>(&itemUI))) && itemUI) {
        itemUI->Unregister();
        itemUI->Release();
    }
    item->Release();
}

} // namespace

IobsConfiguration* OpenLocalConfiguration(const std::string& filePath,
                                          const standin::driver::Machine& machine) {
    if (!filePath.empty() && FAILED(standin::store::BackWithFile(L"local", filePath)))
        return nullptr;
    // The remote systems are other machines' stores, set up anew at every start; the local system's is
    // kept in its file.
    if (!StoreMachine(machine, standin::store::ObjectCount(L"local") == 0))
        return nullptr;
    // The driver answers at the local board ID of each mapped device of the configuration for its
    // remote controller, as the driver software set it up when the machine started.
    AXVInit_Open();
    AXVInit_ApplyBoardConfiguration(0);
    AXVInit_Close();
    IobsConfiguration* configuration = nullptr;
    return SUCCEEDED(obsGetConfiguration(nullptr, 0, &configuration)) ? configuration : nullptr;
}

NodeRecord LocalDevicesNode() {
    NodeRecord node;
    node.object = kLocalDevicesNode;
    node.type = kDevicesNodeType;
    return node;
}

NodeRecord RemoteDevicesNode(const std::wstring& system) {
    NodeRecord node;
    node.machine = system;
    node.object = kRemoteDevicesNode;
    node.type = kDevicesNodeType;
    return node;
}

// Whether the provider makes an item for a record of the type and the object.
bool Serves(IobProvider* provider, const GUID& type, const GUID& object) {
    BVIM record{sizeof(BVIM), nullptr, object, 0, type, nullptr, 0};
    IUnknown* item = nullptr;
    if (provider->CreateItem(&record, nullptr, &item) != S_OK || !item)
        return false;
    ReleaseItem(item);
    return true;
}

// A type has a node of the provider's own when the provider serves its record with the provider as the
// object, and not a record of any other object: the other types are those of stored objects and of
// Ombrio's nodes.
std::vector<NodeRecord> ProviderNodes(IobProvider* provider, const std::vector<GUID>& types) {
    OBPROVIDERINFO info{};
    provider->GetProviderInfo(&info);
    std::vector<NodeRecord> nodes;
    std::vector<GUID> seen;
    for (const GUID& type : types) {
        if (std::find(seen.begin(), seen.end(), type) != seen.end())
            continue;
        seen.push_back(type);
        GUID anyObject{};
        CoCreateGuid(&anyObject);
        if (!Serves(provider, type, info.guidProvider) || Serves(provider, type, anyObject))
            continue;
        NodeRecord node;
        node.object = info.guidProvider;
        node.type = type;
        nodes.push_back(node);
    }
    return nodes;
}

} // namespace ombrio
