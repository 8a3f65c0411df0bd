#include "configuration_transfer.h"

#include "error_text.h"

#include <atlbase.h>
#include <ombrio_package.h>
#include <standin/store.h>

#include <iomanip>

namespace ombrio {

namespace {

// Item records the expert handed over, freed as Ombrio frees them.
class RecordArray {
public:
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
    out << "0x" << std::hex << std::setw(8) << std::setfill('0') << static_cast<unsigned long>(hr) << std::dec
        << std::setfill(' ');
    if (FAILED(hr) && !reason.empty())
        out << ": " << reason;
    out << "\n";
}

CComQIPtr<IobpcExpert2> ExpertOf(IobProvider* provider) {
    return CComQIPtr<IobpcExpert2>(provider);
}

} // namespace

HRESULT ExportConfiguration(IobProvider* provider, const std::string& packagePath, std::ostream& out) {
    CComQIPtr<IobpcExpert2> expert = ExpertOf(provider);
    if (!expert)
        return E_NOINTERFACE;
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
    const std::string reason = FAILED(hr) ? TakeErrorText() : std::string();
    expert->DetachConfiguration();
    out << "Export of " << exported.count << " settings set(s) to " << packagePath << ": ";
    PrintResult(out, hr, reason);
    return hr;
}

HRESULT ImportConfiguration(IobProvider* provider, const std::string& packagePath, const std::wstring& system,
                            std::ostream& out) {
    CComQIPtr<IobpcExpert2> expert = ExpertOf(provider);
    if (!expert)
        return E_NOINTERFACE;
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
    if (SUCCEEDED(hr))
        hr = expert->EnumerateExportable(&offered.records, &offered.count);
    if (SUCCEEDED(hr))
        hr = expert->Import(offered.records, offered.count, 0, 0, 0, 0);
    std::string reason = FAILED(hr) ? TakeErrorText() : std::string();
    if (package) {
        // An import whose commit fails is reverted as one that failed before.
        if (SUCCEEDED(hr)) {
            const HRESULT committed = expert->CommitImport(0, 0, 0);
            if (FAILED(committed)) {
                hr = committed;
                reason = TakeErrorText();
            }
        }
        if (FAILED(hr))
            expert->RevertImport(0, 0, 0);
        expert->EndImport();
    }
    expert->DetachConfiguration();
    out << "Import of " << offered.count << " settings set(s) from " << packagePath
        << " into the configuration of ";
    for (wchar_t c : system)
        out << static_cast<char>(c < 128 ? c : '?');
    out << ": ";
    PrintResult(out, hr, reason);
    if (standin::store::HasPendingChanges(system))
        out << "  left pending: changes of the configuration imported into\n";
    return hr;
}

} // namespace ombrio
