#include "demo_configuration.h"

#include <standin/guid_text.h>
#include <standin/store.h>

#include <algorithm>
#include <stdexcept>

extern "C" HRESULT WINAPI obsGetConfiguration(LPCWSTR systemName, DWORD flags,
                                              IobsConfiguration** configuration);

namespace ombrio {

namespace {

constexpr GUID kMotionController = standin::GuidFromText("{0D195B04-376F-416B-82B3-58E4C8A5FC5F}");
constexpr GUID kQ62xSettings = standin::GuidFromText("{178A75BF-C7BA-488A-965D-D03F883E79B1}");
constexpr ULONG kName = 0xB8C0000B;
constexpr ULONG kBoardId = 0x58C00015;

bool AddDemoMachine() {
    try {
        standin::store::Builder local;
        GUID device = local.Add(kMotionController, {{kName, "Q624 Board 1"}, {kBoardId, "1"}});
        GUID settings = local.Add(kQ62xSettings, {{kName, "Default"}});
        local.Link(device, settings);
        return SUCCEEDED(local.Commit());
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace

IobsConfiguration* OpenLocalConfiguration(const std::string& filePath) {
    if (!filePath.empty() && FAILED(standin::store::BackWithFile(L"local", filePath)))
        return nullptr;
    if (standin::store::ObjectCount(L"local") == 0 && !AddDemoMachine())
        return nullptr;
    IobsConfiguration* configuration = nullptr;
    return SUCCEEDED(obsGetConfiguration(nullptr, 0, &configuration)) ? configuration : nullptr;
}

std::vector<GUID> TopLevelObjects(IobsConfiguration* configuration) {
    std::vector<GUID> objects;
    IobsQuery* query = nullptr;
    if (!configuration || FAILED(configuration->CreateObjectQuery(kMotionController, 1, 0, &query)))
        return objects;
    IobsEnumID* ids = nullptr;
    if (SUCCEEDED(configuration->EnumObjects(query, &ids))) {
        GUID batch[10];
        ULONG fetched = 0;
        HRESULT hr;
        do {
            hr = ids->Next(10, batch, &fetched);
            objects.insert(objects.end(), batch, batch + (SUCCEEDED(hr) ? fetched : 0));
        } while (hr == S_OK);
        ids->Release();
    }
    query->Release();
    return objects;
}

std::vector<NodeRecord> ProviderNodes(IobProvider* provider, const std::vector<GUID>& types) {
    OBPROVIDERINFO info{};
    provider->GetProviderInfo(&info);
    std::vector<NodeRecord> nodes;
    std::vector<GUID> seen;
    for (const GUID& type : types) {
        if (std::find(seen.begin(), seen.end(), type) != seen.end())
            continue;
        seen.push_back(type);
        NodeRecord node;
        node.object = info.guidProvider;
        node.type = type;
        nodes.push_back(node);
    }
    return nodes;
}

} // namespace ombrio
