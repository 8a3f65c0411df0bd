// Writes the sample packages of the host: for each data version from 0 to 9, a package of that version
// holding a settings set of each class as it was stored then: built in the layout below data version 8,
// brought to the version by the steps up to it, and written by the store's own export. Then two
// settings files of data version 7 that the step to 8 cannot move whole: a Q62x set whose Motion I/O
// Settings container holds three instances of four, and a two-axis set whose resource numbers are out
// of range or taken twice.
//
//   write_upgrade_samples FOLDER    writes FOLDER/settings-v0.package ... settings-v9.package,
//                                   FOLDER/short-motion-io-v7.xml and FOLDER/odd-resources-v7.xml
#include "delay_load/library_search.h"
#include "store/store_ids.h"
#include "upgrade/testing/upgrade_fixture.h"
#include "upgrade/upgrade_dispatcher.h"

#include <ombrio_package.h>

#include <cstdio>
#include <cstring>

namespace {

using namespace upgrade_fixture;

// The value by which the samples mark the instances of each axis.
constexpr ULONG kSampleMark = 0x68C00A01;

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

// The settings set's instances of the role, each given the value of the attribute from `values` in turn.
void Number(store::Builder& builder, const OldLayoutDevice& made, SettingsRole role, ULONG attribute,
            const std::vector<std::string>& values, const std::wstring& system) {
    const std::vector<GUID> instances = Instances(made.containers.at(role), system);
    for (size_t i = 0; i < instances.size() && i < values.size(); ++i)
        builder.Set(instances[i], attribute, values[i]);
}

// A settings file of one settings set built in the old layout and brought to data version 7; `shape`
// changes the set before it is written.
template <class Shape>
HRESULT WriteVersion7File(const GUID& cls, const char* name, const std::string& path, Shape shape) {
    const std::wstring system = L"sample-file-" + std::wstring(name, name + std::strlen(name));
    store::Builder builder(system);
    const OldLayoutDevice made = AddOldLayoutDevice(builder, cls, name);
    if (HRESULT hr = builder.Commit(); FAILED(hr))
        return hr;
    IobsConfiguration* configuration = nullptr;
    if (HRESULT hr = obsGetConfiguration(system.c_str(), 0, &configuration); FAILED(hr))
        return hr;
    IobsObject* set = nullptr;
    HRESULT hr = configuration->GetObject(made.device, &set);
    if (SUCCEEDED(hr))
        hr = UpgradeLogicalDevice(&set, 0, 7);
    if (SUCCEEDED(hr)) {
        store::Builder shaped(system);
        shape(shaped, made, system);
        hr = shaped.Commit();
    }
    store::SetComponentVersion(system, StoreClass::DataVersion, 7);
    const std::string windowsPath = standin::ToWindowsPath(path);
    const std::wstring file(windowsPath.begin(), windowsPath.end());
    if (SUCCEEDED(hr))
        hr = configuration->ExportToFile(1, &made.device, file.c_str());
    if (set)
        set->Release();
    configuration->Release();
    return hr;
}

// Each Axis Configuration and Motion I/O instance carries the number of its axis in a value of its
// own; the Motion I/O container lists three of its four instances.
HRESULT WriteShortMotionIo(const std::string& path) {
    return WriteVersion7File(
        StoreClass::Q62xLogicalDevice, "Short bench", path,
        [](store::Builder& builder, const OldLayoutDevice& made, const std::wstring& system) {
            Number(builder, made, SettingsRole::AxisConfiguration, kSampleMark, {"101", "102", "103", "104"},
                   system);
            Number(builder, made, SettingsRole::MotionIo, kSampleMark, {"201", "202", "203", "204"}, system);
            std::vector<GUID> motionIo = Instances(made.containers.at(SettingsRole::MotionIo), system);
            builder.Remove(motionIo.back());
            motionIo.pop_back();
            builder.References(made.containers.at(SettingsRole::MotionIo), LayoutAttribute::InstanceList,
                               motionIo);
        });
}

// The Encoder and ADC Settings of the two axes name the resources 1 and 9 (out of range), the Digital
// I/O Settings of the four resources 1, 9, 3 and 3 (taken twice).
HRESULT WriteOddResources(const std::string& path) {
    return WriteVersion7File(
        StoreClass::TwoAxisLogicalDevice, "Resource bench", path,
        [](store::Builder& builder, const OldLayoutDevice& made, const std::wstring& system) {
            Number(builder, made, SettingsRole::Encoder, 0x58C0001A, {"1", "9"}, system);
            Number(builder, made, SettingsRole::Adc, 0x58C0001A, {"1", "9"}, system);
            Number(builder, made, SettingsRole::DigitalIo, 0x58C00020, {"1", "9", "3", "3"}, system);
        });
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
    const std::pair<const char*, HRESULT (*)(const std::string&)> files[] = {
        {"/short-motion-io-v7.xml", &WriteShortMotionIo},
        {"/odd-resources-v7.xml", &WriteOddResources},
    };
    for (const auto& [name, write] : files) {
        const std::string path = std::string(argv[1]) + name;
        if (HRESULT hr = write(path); FAILED(hr)) {
            std::fprintf(stderr, "%s: 0x%08lX\n", path.c_str(), static_cast<unsigned long>(hr));
            return 1;
        }
    }
    return 0;
}
