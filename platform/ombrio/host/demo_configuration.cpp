#include "demo_configuration.h"

#include <standin/store.h>

#include <algorithm>
#include <stdexcept>

extern "C" HRESULT WINAPI obsGetConfiguration(LPCWSTR systemName, DWORD flags,
                                              IobsConfiguration** configuration);

namespace ombrio {

namespace {

constexpr GUID kMotionController = GuidFromText("{0D195B04-376F-416B-82B3-58E4C8A5FC5F}");
constexpr GUID kQ62xSettings = GuidFromText("{178A75BF-C7BA-488A-965D-D03F883E79B1}");
constexpr ULONG kName = 0xB8C0000B;
constexpr ULONG kBoardId = 0x58C00015;

std::vector<GUID> topLevel;

} // namespace

IobsConfiguration* OpenDemoConfiguration() {
    try {
        standin::store::Builder local;
        GUID device = local.Add(kMotionController, {{kName, "Q624 Board 1"}, {kBoardId, "1"}});
        GUID settings = local.Add(kQ62xSettings, {{kName, "Default"}});
        local.Link(device, settings);
        if (FAILED(local.Commit()))
            return nullptr;
        topLevel = {device};
    } catch (const std::exception&) {
        return nullptr;
    }
    IobsConfiguration* configuration = nullptr;
    return SUCCEEDED(obsGetConfiguration(nullptr, 0, &configuration)) ? configuration : nullptr;
}

std::vector<GUID> DemoTopLevelObjects() {
    return topLevel;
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
