/*
 * Opens store configurations and reads text from their objects; opening the local one throws on
 * failure, while the host's result is passed on unchecked.
 */
#include "tree/device_store.h"

#include "core/host_services.h"
#include "delay_load/obs_library.h"

namespace {
constexpr DWORD kConfigurationFlags = 0x840;
} // namespace

std::wstring ReadStoredString(const IobsObjectPtr& object, ULONG attribute) {
    LPWSTR text = object.GetString(attribute);
    std::wstring value = text ? text : L"";
    // The text is the caller's to free once copied; CoTaskMemFree accepts null.
    CoTaskMemFree(text);
    return value;
}

IobsConfigurationPtr OpenHostConfiguration(LPCWSTR system) {
    IobsConfigurationPtr configuration;
    configuration.Attach(GetHostConfiguration(kConfigurationFlags, system, nullptr).Detach());
    return configuration;
}

IobsConfigurationPtr OpenLocalConfiguration() {
    IobsConfigurationPtr configuration;
    const HRESULT hr = obsGetConfiguration(L"local", 0, &configuration);
    // Success without an object also throws, as E_FAIL.
    if (FAILED(hr) || !configuration)
        throw CobsException("obsGetConfiguration", nullptr, __uuidof(IobsConfiguration),
                            FAILED(hr) ? hr : E_FAIL);
    return configuration;
}

void RevertChanges(const IobsConfigurationPtr& configuration) {
    if (configuration)
        configuration->Revert();
}
