/*
 * Moves a provider's configuration to a package and back through the provider's expert interface,
 * and prints how it went. Export and import each carry one HRESULT along: a step runs only if the
 * ones before it succeeded, while the closing calls run after a failure too. The error text is
 * cleared at the start and fetched right after the failure, before closing calls can replace it.
 * Import also compares the data version found in the package with an installed one given by the
 * caller; DataVersionOf reads such a version from a library.
 */
#include "configuration_transfer.h"

#include "error_text.h"

#include <atlbase.h>
#include <obscomponent.h>
#include <ombrio_package.h>
#include <standin/store.h>

#include <iomanip>

namespace ombrio {

namespace {

// Item records the expert handed over, freed as Ombrio frees them.
class RecordArray {
public:
    // The strings and type arrays go first, since they are reached through the records. An array
    // that was never filled has a count of 0 and a null pointer, which CoTaskMemFree accepts. Pass
    // this class by reference, because a copy would free the same memory again.
    ~RecordArray() {
        for (ULONG i = 0; i < count; ++i) {
            SysFreeString(records[i].bstrMachine);
            CoTaskMemFree(records[i].pTypeGuids);
        }
        CoTaskMemFree(records);
    }
    BVIM* records = nullptr;
    ULONG count = 0;
};

// The result, and the reason a failure left in the thread's error object.
void PrintResult(std::ostream& out, HRESULT hr, const std::string& reason) {
    // Pads to eight digits, so E_NOINTERFACE appears as 0x80004002 and success as 0x00000000. Base
    // and fill are set back because the stream belongs to the caller.
    out << "0x" << std::hex << std::setw(8) << std::setfill('0') << static_cast<unsigned long>(hr) << std::dec
        << std::setfill(' ');
    if (FAILED(hr) && !reason.empty())
        out << ": " << reason;
    out << "\n";
}

// The smart pointer's constructor queries for the interface and stays null when the provider does
// not have it, which both callers test.
CComQIPtr<IobpcExpert2> ExpertOf(IobProvider* provider) {
    return CComQIPtr<IobpcExpert2>(provider);
}

// Gives an empty string for null, and a '?' for each character outside ASCII.
std::string Narrow(const wchar_t* text) {
    std::string narrow;
    for (; text && *text; ++text)
        narrow += static_cast<char>(*text < 0x80 ? *text : '?');
    return narrow;
}

// The data version the provider's export wrote into the package: the stream named by the provider.
std::optional<DWORD> ExportedVersion(IobProvider* provider, IobpcPackage* package) {
    OBPROVIDERINFO info{};
    CComPtr<IStream> stream;
    if (FAILED(provider->GetProviderInfo(&info)) || FAILED(package->OpenStream(info.guidProvider, &stream)) ||
        !stream)
        return std::nullopt;
    DWORD version = 0;
    ULONG read = 0;
    // A stream shorter than a DWORD can still be read successfully, so the byte count decides
    // whether the version is complete.
    if (FAILED(stream->Read(&version, sizeof version, &read)) || read != sizeof version)
        return std::nullopt;
    return version;
}

// Each set the import offers, by its name, with what the import does to its data.
void PrintOfferedSets(IobpcExpert2* expert, const RecordArray& offered, std::optional<DWORD> exported,
                      std::optional<DWORD> installed, std::ostream& out) {
    // Worked out once, as the version belongs to the package and not to a single set: 3 in the
    // package and 5 installed give ": upgraded from data version 3 to 5". It stays empty when
    // either version is unknown.
    std::string upgrade;
    if (exported && installed)
        upgrade = *exported < *installed ? ": upgraded from data version " + std::to_string(*exported) +
                                               " to " + std::to_string(*installed)
                                         : ": at the installed data version, not upgraded";
    for (ULONG i = 0; i < offered.count; ++i) {
        OBOBJECTINFO info{};
        // The structure's size has to be filled in before the call, as is usual for structures
        // with a cbSize.
        info.cbSize = sizeof info;
        // A set whose information cannot be had is still listed, under the name "?".
        const bool named = SUCCEEDED(expert->GetImportObjectInfo(&offered.records[i], &info));
        out << "  settings set \"" << (named ? Narrow(info.bstrName) : "?") << "\"" << upgrade << "\n";
        SysFreeString(info.bstrName);
        // The parent is a separate allocation with its own string and type array; these are freed
        // before the record that points to them.
        if (info.pParent) {
            SysFreeString(info.pParent->bstrMachine);
            CoTaskMemFree(info.pParent->pTypeGuids);
            CoTaskMemFree(info.pParent);
        }
    }
}

} // namespace

// Without the expert interface it returns E_NOINTERFACE and prints nothing; otherwise one line
// reports success or failure.
HRESULT ExportConfiguration(IobProvider* provider, const std::string& packagePath, std::ostream& out) {
    CComQIPtr<IobpcExpert2> expert = ExpertOf(provider);
    if (!expert)
        return E_NOINTERFACE;
    // Keeps a text left by an earlier call from being printed as the reason for this failure.
    ClearErrorText();
    HRESULT hr = expert->AttachConfiguration(nullptr, 0);
    RecordArray exported;
    CComPtr<IobpcPackage> package;
    if (SUCCEEDED(hr))
        hr = expert->GetExportSet(&exported.records, &exported.count);
    if (SUCCEEDED(hr))
        hr = CreatePackage(&package);
    if (SUCCEEDED(hr))
        hr = expert->Export(exported.records, exported.count, package, 0, 0);
    if (SUCCEEDED(hr))
        hr = SavePackage(package, packagePath);
    // Fetched before detaching, which is another call that may change the thread's error text.
    const std::string reason = FAILED(hr) ? TakeErrorText() : std::string();
    expert->DetachConfiguration();
    if (SUCCEEDED(hr))
        out << "Export of " << exported.count << " settings set(s) to " << packagePath << ": ";
    else
        out << "Export to " << packagePath << " failed: ";
    PrintResult(out, hr, reason);
    return hr;
}

// The order is load, begin, attach, enumerate, import, then commit or revert, end and detach. The
// installed version affects only what is printed.
HRESULT ImportConfiguration(IobProvider* provider, const std::string& packagePath, const std::wstring& system,
                            std::ostream& out, std::optional<DWORD> installedVersion) {
    CComQIPtr<IobpcExpert2> expert = ExpertOf(provider);
    if (!expert)
        return E_NOINTERFACE;
    // The system is made known to the store before the configuration is attached to it by name.
    standin::store::AddSystem(system);
    out << "Importing " << packagePath << "\n";
    CComPtr<IobpcPackage> package;
    ClearErrorText();
    HRESULT hr = LoadPackage(packagePath, &package);
    DWORD version = 0;
    RecordArray offered;
    if (SUCCEEDED(hr))
        hr = expert->BeginImport(package, 0, &version);
    if (SUCCEEDED(hr))
        hr = expert->AttachConfiguration2(system.c_str(), 0);
    // Needs only the package, so the version is printed even when beginning the import or
    // attaching has failed.
    const std::optional<DWORD> exportedVersion = package ? ExportedVersion(provider, package) : std::nullopt;
    if (exportedVersion)
        out << "Import from " << packagePath << " of data version " << *exportedVersion
            << (installedVersion ? ", the installed one is " + std::to_string(*installedVersion)
                                 : std::string())
            << "\n";
    if (SUCCEEDED(hr))
        hr = expert->EnumerateExportable(&offered.records, &offered.count);
    if (SUCCEEDED(hr))
        PrintOfferedSets(expert, offered, exportedVersion, installedVersion, out);
    if (SUCCEEDED(hr))
        hr = expert->Import(offered.records, offered.count, 0, 0, 0, 0);
    // Not const, because a failed commit further down replaces it.
    std::string reason = FAILED(hr) ? TakeErrorText() : std::string();
    // Without a package no import was begun, so there is nothing to commit, revert or end.
    if (package) {
        // An import whose commit fails is reverted as one that failed before.
        if (SUCCEEDED(hr)) {
            const HRESULT committed = expert->CommitImport(0, 0, 0);
            if (FAILED(committed)) {
                hr = committed;
                reason = TakeErrorText();
            }
        }
        // Tests hr again instead of using an else, so that it also catches the failure the commit
        // has just stored.
        if (FAILED(hr))
            expert->RevertImport(0, 0, 0);
        expert->EndImport();
    }
    expert->DetachConfiguration();
    // Printed for a failure too; the count is 0 when the import failed before the sets were
    // listed.
    out << "Import of " << offered.count << " settings set(s) from " << packagePath
        << " into the configuration of ";
    for (wchar_t c : system)
        out << static_cast<char>(c < 128 ? c : '?');
    out << ": ";
    PrintResult(out, hr, reason);
    // Asked after detaching, so it shows what the import left uncommitted in the store; it adds a
    // line but does not change the result.
    if (standin::store::HasPendingChanges(system))
        out << "  left pending: changes of the configuration imported into\n";
    return hr;
}

// Gives no version when the library cannot be loaded or does not export obsGetAsComponent.
std::optional<DWORD> DataVersionOf(const std::string& dataDictionaryPath) {
    HMODULE library = LoadLibraryA(dataDictionaryPath.c_str());
    if (!library)
        return std::nullopt;
    std::optional<DWORD> version;
    if (auto describe =
            reinterpret_cast<OBS_GET_AS_COMPONENT>(GetProcAddress(library, "obsGetAsComponent"))) {
        OBS_COMPONENT component{};
        component.cbSize = sizeof component;
        describe(&component);
        version = component.dataVersion;
    }
    // The version was copied out as a number, so it stays valid after the library is unloaded.
    FreeLibrary(library);
    return version;
}

} // namespace ombrio
