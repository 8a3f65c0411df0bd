/*
 * Queries a configuration for the objects of one store class, and finds the configuration to
 * query: a named machine's through the store library, the local one through the provider's site.
 */
#include "tree/device_lists.h"

#include "delay_load/obs_library.h"
#include "framework/provider.h"
#include "store/store_ids.h"

namespace {
IobsEnumIDPtr EnumObjectsOf(const IobsConfigurationPtr& configuration, const GUID& cls) {
    return configuration.EnumObjects(configuration.CreateObjectQuery(cls, 1, 0));
}
} // namespace

IobsEnumIDPtr EnumMotionControllers(const IobsConfigurationPtr& configuration) {
    return EnumObjectsOf(configuration, StoreClass::MotionController);
}

IobsEnumIDPtr EnumMappedDevices(const IobsConfigurationPtr& configuration) {
    return EnumObjectsOf(configuration, StoreClass::BindableController);
}

IobsConfigurationPtr ConfigurationOfSystem(BSTR machine) {
    IobsConfigurationPtr configuration;
    // A null BSTR has length 0, so it too selects the local system.
    if (SysStringLen(machine) != 0) {
        obsGetConfiguration(machine, 0, &configuration);
        return configuration;
    }
    CobProvider* provider = CobProvider::GetInstance();
    // Without a provider or a site the result stays empty.
    if (IobProviderSite* site = provider ? provider->GetSite() : nullptr)
        site->GetLocalConfiguration(&configuration);
    return configuration;
}
