// Fixture of the upgrade's tests: the stand-in store with the staged data dictionary, and old-layout
// logical devices built straight into the local configuration.
#pragma once

#include "store/testing/store_fixture.h"
#include "upgrade/logical_device_layouts.h"
#include "utility/guid_text.h"

#include <standin/store.h>

#include <map>
#include <string>
#include <vector>

namespace upgrade_fixture {

namespace store = standin::store;

// A settings container with `instances` instances, each with the given values.
inline GUID AddContainer(store::Builder& builder, ULONG instances,
                         const std::vector<std::pair<ULONG, std::string>>& values = {}) {
    std::vector<GUID> list;
    for (ULONG i = 0; i < instances; ++i)
        list.push_back(builder.Add(StoreClass::SynchronizationSettings, values, false));
    GUID container = builder.Add(StoreClass::SettingsContainer, {}, false);
    builder.References(container, LayoutAttribute::InstanceList, list);
    return container;
}

// A logical device of the old layout: a named container per role of its class, each with the instance
// count of the class, referenced by the device and in its settings list.
struct OldLayoutDevice {
    GUID device;
    std::map<SettingsRole, GUID> containers;
};

inline constexpr SettingsRole kOldLayoutRoles[] = {
    SettingsRole::AxisConfiguration,
    SettingsRole::MotionIo,
    SettingsRole::Trajectory,
    SettingsRole::FindReference,
    SettingsRole::DigitalIo,
    SettingsRole::Gearing,
    SettingsRole::Adc,
    SettingsRole::Encoder,
    SettingsRole::Pwm,
};

inline OldLayoutDevice AddOldLayoutDevice(store::Builder& builder, const GUID& cls,
                                          const std::string& name = "Rig", bool withSynchronization = false) {
    OldLayoutDevice made{builder.Add(cls, {{StoreAttribute::Name, name}}, false), {}};
    std::vector<SettingsRole> roles(std::begin(kOldLayoutRoles), std::end(kOldLayoutRoles));
    if (withSynchronization)
        roles.push_back(SettingsRole::Synchronization);
    for (SettingsRole role : roles) {
        const std::optional<ULONG> reference = OldLayoutContainerReference(cls, role);
        if (!reference)
            continue;
        const GUID container = AddContainer(builder, OldLayoutInstanceCount(cls, role));
        builder.Reference(made.device, *reference, container).Link(made.device, container);
        made.containers[role] = container;
    }
    return made;
}

// The ids of a reference list, in order.
inline std::vector<GUID> ListOf(const GUID& object, ULONG attribute, const std::wstring& system = L"local") {
    std::vector<GUID> ids;
    const std::string text = store::CurrentValue(system, object, attribute).value_or("");
    for (size_t at = 0; at + 38 <= text.size(); at += 39)
        ids.push_back(GuidFromText(text.substr(at, 38).c_str()));
    return ids;
}

inline std::vector<GUID> Instances(const GUID& container, const std::wstring& system = L"local") {
    return ListOf(container, LayoutAttribute::InstanceList, system);
}

inline std::string Value(const GUID& object, ULONG attribute) {
    return store::CurrentValue(L"local", object, attribute).value_or("(none)");
}

class UpgradeFixture : public store_fixture::StoreFixture {
protected:
    // A raw interface with one reference, as the upgrade's callers hold it.
    IobsObject* Take(const GUID& id) const { return Object(id).Detach(); }
    int Calls(const std::string& method) const {
        int calls = 0;
        for (const store::Call& call : store::CallLog())
            calls += call.method == method;
        return calls;
    }
};

} // namespace upgrade_fixture
