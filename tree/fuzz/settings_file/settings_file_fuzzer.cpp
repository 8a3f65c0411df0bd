// A settings file, read as the device's Import Settings reads it: the store adds the file's objects
// to the configuration, the header's data version is read, and the first settings set is upgraded
// from that version to the installed one. A file the store refuses gives its reason and adds
// nothing; nothing is written beside the file. The store's text utilities, which the upgrade binds
// on first use, are linked, as Ombrio has them loaded.
#include "fuzz_input.h"

#include "store/store_ids.h"
#include "tree/settings_file_header.h"
#include "upgrade/upgrade_dispatcher.h"

#include <standin/kernel32.h>
#include <standin/store.h>

#include <atlbase.h>

#include <algorithm>

extern "C" HRESULT WINAPI obsGetConfiguration(LPCWSTR systemName, DWORD flags,
                                              IobsConfiguration** configuration);

namespace {

constexpr ULONG kInstalledVersion = 10;

std::wstring Wide(const std::string& text) {
    return std::wstring(text.begin(), text.end());
}

// The first settings set of the imported objects, in file order; null when there is none.
CComPtr<IobsObject> FirstSettingsSet(IobsConfiguration* configuration, IobsEnumID* imported) {
    GUID id = GUID_NULL;
    ULONG fetched = 0;
    while (imported->Next(1, &id, &fetched) == S_OK && fetched == 1) {
        CComPtr<IobsObject> object;
        if (FAILED(configuration->GetObject(id, &object)) || !object)
            continue;
        CComPtr<IobsClass> cls;
        GUID classId = GUID_NULL;
        if (SUCCEEDED(object->GetClass(&cls)) && cls)
            cls->GetID(&classId);
        if (StoreClass::IsSettingsSet(classId))
            return object;
    }
    return nullptr;
}

// Reads the file as Import Settings does; false when the store refused it (nothing was added).
bool Import(const fuzzing::InputFile& input) {
    CComPtr<IobsConfiguration> configuration;
    fuzzing::Require(SUCCEEDED(obsGetConfiguration(nullptr, 0, &configuration)) && configuration,
                     "the local configuration cannot be had");
    const CComQIPtr<IobsConfigurationEx> extended(configuration);
    fuzzing::Require(extended != nullptr, "the configuration cannot import files");
    CComPtr<IobsEnumID> imported;
    const HRESULT hr = extended->ImportFromFile(Wide(input.WindowsPath()).c_str(), &imported);
    if (FAILED(hr) || !imported) {
        fuzzing::Require(FAILED(hr) && !fuzzing::TakeErrorDescription().empty(),
                         "a refused settings file gives no reason");
        return false;
    }
    CComPtr<IobsObject> set = FirstSettingsSet(configuration, imported);
    imported.Release();
    const LONGLONG fileVersion = ReadSettingsFileHeader(input.PosixPath().c_str());
    if (set)
        UpgradeLogicalDevice(&set.p, static_cast<ULONG>(std::max<LONGLONG>(fileVersion, 0)),
                             kInstalledVersion);
    set.Release();
    configuration->Revert();
    return true;
}

void UseTheStagedCatalogue() {
    standin::store::SetDataDictionaryPath(standin::ToWindowsPath(AXVDD_PATH));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool catalogue = (UseTheStagedCatalogue(), true);
    (void)catalogue;
    const fuzzing::InputFile input(data, size, "settings.xml");
    if (!Import(input)) {
        fuzzing::Require(standin::store::ObjectCount(L"local") == 0 &&
                             !standin::store::HasPendingChanges(L"local"),
                         "a refused settings file added to the configuration");
        return 0;
    }
    // The upgrade commits its steps: the next input starts from an empty store again.
    standin::store::Reset();
    UseTheStagedCatalogue();
    return 0;
}
