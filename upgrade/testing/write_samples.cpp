// Writes the sample packages of the host: for each data version from 0 to 9, a package of that version
// holding a settings set of each class as it was stored then: built in the layout below data version 8,
// brought to the version by the steps up to it, and written by the store's own export.
//
//   write_upgrade_samples FOLDER    writes FOLDER/settings-v0.package ... settings-v9.package
#include "delay_load/library_search.h"
#include "upgrade/testing/upgrade_fixture.h"
#include "upgrade/upgrade_dispatcher.h"

#include <ombrio_package.h>

#include <cstdio>

namespace {

using namespace upgrade_fixture;

// The provider's stream of the exported data version.
constexpr GUID kAxivaneProviderId = GuidFromText("{0AF1E969-324F-404C-B5A7-ACD4DE2BFC9D}");

struct Sample {
    GUID cls;
    const char* name;
};
constexpr Sample kSamples[] = {
    {StoreClass::Q62xLogicalDevice, "Q62x bench"},
    {StoreClass::Q61xLogicalDevice, "Q61x bench"},
    {StoreClass::Q65xLogicalDevice, "Q65x bench"},
    {StoreClass::TwoAxisLogicalDevice, "Two-axis bench"},
};

HRESULT WriteVersion(IobpcPackage* package, ULONG version) {
    IStream* stream = nullptr;
    HRESULT hr = package->CreateStream(kAxivaneProviderId, &stream);
    if (FAILED(hr))
        return hr;
    const BYTE bytes[4] = {static_cast<BYTE>(version), 0, 0, 0};
    ULONG written = 0;
    hr = stream->Write(bytes, sizeof bytes, &written);
    stream->Release();
    return hr;
}

HRESULT WriteSample(ULONG version, const std::string& path) {
    const std::wstring system = L"sample-" + std::to_wstring(version);
    store::Builder builder(system);
    std::vector<GUID> sets;
    for (const Sample& sample : kSamples) {
        const OldLayoutDevice made =
            AddOldLayoutDevice(builder, sample.cls, sample.name, sample.cls == StoreClass::Q65xLogicalDevice);
        int number = 0;
        for (const GUID& instance : Instances(made.containers.at(SettingsRole::Encoder), system))
            builder.Set(instance, 0x58C0001A, std::to_string(++number));
        sets.push_back(made.device);
    }
    if (HRESULT hr = builder.Commit(); FAILED(hr))
        return hr;
    IobsConfiguration* configuration = nullptr;
    if (HRESULT hr = obsGetConfiguration(system.c_str(), 0, &configuration); FAILED(hr))
        return hr;
    std::vector<IobsObject*> objects;
    for (const GUID& id : sets) {
        IobsObject* set = nullptr;
        configuration->GetObject(id, &set);
        if (HRESULT hr = UpgradeLogicalDevice(&set, 0, version); FAILED(hr))
            return hr;
        objects.push_back(set);
    }
    IobpcPackage* package = nullptr;
    HRESULT hr = ombrio::CreatePackage(&package);
    const ULONG excluded[] = {StoreAttribute::UsedBy};
    if (SUCCEEDED(hr))
        hr = WriteVersion(package, version);
    if (SUCCEEDED(hr))
        hr = package->AddObjects(static_cast<ULONG>(objects.size()), objects.data(), OBPC_WITH_REFERENCED, 1,
                                 excluded);
    if (SUCCEEDED(hr))
        hr = ombrio::SavePackage(package, standin::ToWindowsPath(path));
    if (package)
        package->Release();
    for (IobsObject* object : objects)
        object->Release();
    configuration->Release();
    return hr;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: write_upgrade_samples FOLDER\n");
        return 2;
    }
    store::SetDataDictionaryPath(standin::ToWindowsPath(AXVDD_PATH));
    // The store's libraries are bound on first use, as the module binds them.
    AddDelayLoadSearchDirectory(standin::ToWindowsPath(OBS_FOLDER));
    for (ULONG version = 0; version < 10; ++version) {
        const std::string path = std::string(argv[1]) + "/settings-v" + std::to_string(version) + ".package";
        if (HRESULT hr = WriteSample(version, path); FAILED(hr)) {
            std::fprintf(stderr, "%s: 0x%08lX\n", path.c_str(), static_cast<unsigned long>(hr));
            return 1;
        }
    }
    return 0;
}
