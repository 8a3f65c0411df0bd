// The provider's configuration expert: which stored settings sets a whole-configuration export
// carries, the data version it records, and the import that refuses newer packages, upgrades older
// settings sets and copies them into the attached system with names of their own.
#include "core/motion_provider.h"
#include "utility/guid_text.h"

#include "core/host_services.h"
#include "core/item_types.h"
#include "core/module_paths.h"
#include "framework/module_handles.h"
#include "store/obs_exception.h"
#include "store/store_ids.h"
#include "upgrade/unique_name.h"
#include "upgrade/upgrade_dispatcher.h"
#include "utility/hresult_error.h"

#include <afxwin.h>
#include <obscomponent.h>
#include <oleauto.h>

#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace {

constexpr wchar_t kExpertName[] = L"Axivane";
constexpr wchar_t kExpertClass[] = L"{F636AFC9-8A41-4d81-9112-8AB66E6C3024}";
constexpr ULONG kExpertCapabilities = 7;
constexpr WORD kExpertIcon = 101;
constexpr WORD kExportedObjectIcon = 103;
constexpr ULONG kExportObjectFlag = 0x10;
constexpr ULONG kImportObjectFlags = 8;
constexpr LONG kSettingsSetKind = 1;
constexpr DWORD kConfigurationFlags = 0x840;
// Number of IDs asked of the enumerator at a time; a batch of any other size ends the enumeration.
constexpr ULONG kBatch = 10;
// BeginImport's answer to a package whose data version is above the installed one.
constexpr HRESULT kPackageNewer = static_cast<HRESULT>(0x80040419);

// The objects as the package's calls take them: an array of pointers that holds no references of its
// own, so the objects' own list must outlive it; null for no objects.
class CBorrowedObjects {
public:
    explicit CBorrowedObjects(const std::vector<CComPtr<IobsObject>>& objects)
        : m_objects(objects.begin(), objects.end()) {}
    // Refuses a temporary list at compile time: its references would be released before the
    // pointers are used.
    explicit CBorrowedObjects(std::vector<CComPtr<IobsObject>>&&) = delete;
    IobsObject** Get() { return m_objects.empty() ? nullptr : m_objects.data(); }

private:
    std::vector<IobsObject*> m_objects;
};

// Runs an operation that Ombrio called; no exception leaves it.
template <class Operation> HRESULT Guarded(Operation operation) {
    // Failures that carry an HRESULT keep it, a failed allocation becomes E_OUTOFMEMORY, and
    // anything else becomes E_FAIL.
    try {
        return operation();
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (const CobsException& error) {
        return error.GetHResult();
    } catch (const CHResultError& error) {
        return error.GetHResult();
    } catch (...) {
        return E_FAIL;
    }
}

// Overwrites the whole record without releasing what it held, so a caller that reuses a filled
// record frees bstrMachine and pTypeGuids first. Both are null afterwards.
void FillRecord(BVIM& record, const GUID& object, LONG kind, const GUID& type) {
    std::memset(&record, 0, sizeof record);
    record.cbSize = sizeof(BVIM);
    record.guidObject = object;
    record.lKind = kind;
    record.guidType = type;
}

// LoadIcon hands out a shared icon, which the receiver must not destroy; the icon from
// GetExpertInfo is a different case.
HICON LoadModuleIcon(WORD id) {
    return LoadIconA(obModuleHandles().resourceInstance, MAKEINTRESOURCEA(id));
}

// The object's name as a BSTR.
HRESULT ReadName(IobsObject* object, BSTR* name) {
    LPWSTR text = nullptr;
    HRESULT hr = object->GetString(StoreAttribute::Name, &text);
    if (FAILED(hr))
        return hr;
    *name = SysAllocString(text);
    CoTaskMemFree(text);
    // An object without a name gives a null BSTR and still succeeds. A null BSTR for a text that
    // was there can only mean that the allocation failed.
    return *name || !text ? S_OK : E_OUTOFMEMORY;
}

// Asks for the references with no room to store them (0 and null), for the sake of the count
// alone. An object that cannot be opened counts 0, which GetExportSet treats like a set without
// users.
ULONG UserCount(IobsConfiguration* configuration, const GUID& id) {
    CComPtr<IobsObject> object;
    ULONG count = 0;
    if (SUCCEEDED(configuration->GetObject(id, &object)) && object)
        object->GetReferenceArray(StoreAttribute::UsedBy, 0, nullptr, &count);
    return count;
}

// Asks the item of every controller for its children: the device item does its own work then.
void VisitControllerItems(IobsConfiguration* configuration, IobProviderSite* site) {
    std::vector<GUID> controllers;
    // The result is not looked at: the controllers found before a failed fetch are still visited.
    CAxivaneUIProvider::EnumerateObjectsOfClass(configuration, StoreClass::MotionController, controllers);
    for (const GUID& id : controllers) {
        CComPtr<IobsObject> object;
        CComPtr<IUnknown> item;
        CComPtr<IobItemUI3> itemUI;
        CComPtr<IEnumBVIM> children;
        // Each step needs the pointer from the one before, and the chain ends at the first that
        // fails. Such a controller is passed over and the next one is tried; without a site no
        // item is visited.
        if (SUCCEEDED(configuration->GetObject(id, &object)) && object && site &&
            SUCCEEDED(site->GetItemOfStoredObject(object, &item)) && item &&
            SUCCEEDED(item->QueryInterface(IID_IobItemUI3, reinterpret_cast<void**>(&itemUI))) && itemUI &&
            SUCCEEDED(itemUI->EnumChildren(&children)) && children)
            children->Reset();
    }
}

// Leaves the reason of a package the import refuses in the thread's error object, where Ombrio reads
// what to tell the user (a store failure's own reason is taken by the exception that carries it);
// answers the refusal.
HRESULT RefusePackage(HRESULT refusal, const std::wstring& reason) {
    // When the error object cannot be made, only the reason is lost: the refusal is answered in
    // any case.
    CComPtr<ICreateErrorInfo> create;
    if (FAILED(CreateErrorInfo(&create)) || !create)
        return refusal;
    create->SetSource(const_cast<LPOLESTR>(L"AxivaneUI"));
    create->SetDescription(const_cast<LPOLESTR>(reason.c_str()));
    CComPtr<IErrorInfo> error;
    // SetErrorInfo takes a reference of its own, so the one held here can go at the end of the
    // scope.
    if (SUCCEEDED(create->QueryInterface(IID_IErrorInfo, reinterpret_cast<void**>(&error))) && error)
        SetErrorInfo(0, error);
    return refusal;
}

// "{0AF1E969-324F-404C-B5A7-ACD4DE2BFC9D}"
std::wstring GuidString(const GUID& id) {
    // Room for the 38 characters of the text and its terminating null. StringFromGUID2 writes
    // nothing into a shorter buffer.
    wchar_t text[39] = {};
    StringFromGUID2(id, text, 39);
    return text;
}

// Reads the exported data version from the package's version stream; `version` keeps its value
// when the package has no such stream. A stream that does not hold the 4 bytes is refused.
HRESULT ReadExportedVersion(IobpcPackage* package, ULONG& version) {
    CComPtr<IStream> stream;
    // An open that fails, for whatever reason, counts as a package without the stream: the answer
    // is S_OK and the caller's version stands.
    if (FAILED(package->OpenStream(kAxivaneProviderId, &stream)) || !stream)
        return S_OK;
    BYTE bytes[4] = {};
    ULONG read = 0;
    HRESULT hr = stream->Read(bytes, sizeof bytes, &read);
    stream.Release();
    // A read can succeed with fewer bytes than asked for, so the count is checked beside the
    // result. A stream of 2 bytes gives S_OK with read = 2 and is refused with E_FAIL.
    if (FAILED(hr) || read != sizeof bytes)
        return RefusePackage(FAILED(hr) ? hr : E_FAIL,
                             L"The package's data version cannot be read: its version stream does not "
                             L"hold the 4 bytes of a version.");
    // The lowest byte comes first: 0A 00 00 00 gives 10. The top byte is widened to ULONG before
    // the shift, so that 0x80 and above do not land in the sign of an int.
    version = bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<ULONG>(bytes[3]) << 24;
    return S_OK;
}

// Writes the form that ReadExportedVersion expects: 4 bytes, lowest first, so version 10 becomes
// 0A 00 00 00. The two functions have to change together.
HRESULT WriteVersionStream(IobpcPackage* package, ULONG version) {
    CComPtr<IStream> stream;
    HRESULT hr = package->CreateStream(kAxivaneProviderId, &stream);
    if (FAILED(hr) || !stream)
        return FAILED(hr) ? hr : E_FAIL;
    const BYTE bytes[4] = {static_cast<BYTE>(version), static_cast<BYTE>(version >> 8),
                           static_cast<BYTE>(version >> 16), static_cast<BYTE>(version >> 24)};
    ULONG written = 0;
    hr = stream->Write(bytes, sizeof bytes, &written);
    stream.Release();
    // A write can succeed and still store fewer bytes. That counts as a failure, because the
    // import refuses a stream that gives fewer than 4.
    if (SUCCEEDED(hr) && written != sizeof bytes)
        hr = STG_E_MEDIUMFULL;
    return hr;
}

} // namespace

// ---- Operations of the expert ----------------------------------------------------------------

HRESULT CAxivaneUIProvider::EnumerateObjectsOfClass(IobsConfiguration* configuration, const GUID& cls,
                                                    std::vector<GUID>& ids) {
    // Appends to `ids` and keeps what was there, also the batches read before a failed fetch. The
    // answer is that of the last Next, so an enumeration that runs to its end usually gives
    // S_FALSE: callers test it with SUCCEEDED or FAILED, not against S_OK.
    if (!configuration)
        return E_POINTER;
    CComPtr<IobsQuery> query;
    HRESULT hr = configuration->CreateObjectQuery(cls, 1, 0, &query);
    if (FAILED(hr))
        return hr;
    CComPtr<IobsEnumID> enumerator;
    hr = configuration->EnumObjects(query, &enumerator);
    if (SUCCEEDED(hr) && enumerator) {
        ids.reserve(ids.size() + kBatch);
        GUID batch[kBatch];
        ULONG fetched = 0;
        // Runs until a batch is not full. With 11 objects there are two fetches, of 10 and 1; with
        // 20 there are three, of 10, 10 and 0, because a full batch does not tell whether more
        // follow.
        do {
            fetched = 0;
            hr = enumerator->Next(kBatch, batch, &fetched);
            // The limit keeps the copy inside `batch`, whatever count the enumerator reports.
            if (SUCCEEDED(hr))
                ids.insert(ids.end(), batch, batch + std::min(fetched, kBatch));
        } while (SUCCEEDED(hr) && fetched == kBatch);
    } else if (SUCCEEDED(hr)) {
        // Success without an enumerator would look like an empty class, so it is answered as a
        // failure.
        hr = E_FAIL;
    }
    return hr;
}

std::vector<CComPtr<IobsObject>> CAxivaneUIProvider::ResolveRecords(IobsConfiguration* configuration,
                                                                    const BVIM* records, ULONG count) {
    // The result has one entry for each record, at the same index. An object that is not found
    // leaves a null entry, so the list still matches `count` in the package calls; whoever uses an
    // entry directly checks it for null.
    std::vector<CComPtr<IobsObject>> resolved(count);
    for (ULONG i = 0; i < count; ++i) {
        CComPtr<IobsObject> object;
        if (SUCCEEDED(configuration->GetObject(records[i].guidObject, &object)))
            resolved[i] = std::move(object);
    }
    return resolved;
}

HRESULT CAxivaneUIProvider::GetRecordsOfObjects(const std::vector<GUID>& ids,
                                                IobsConfiguration* configuration, BVIM** records) {
    *records = nullptr;
    // No IDs give a null array and S_OK. Otherwise the caller owns the array, to be freed with
    // CoTaskMemFree, and also the machine name and type list inside each record.
    if (ids.empty())
        return S_OK;
    auto* filled = static_cast<BVIM*>(CoTaskMemAlloc(ids.size() * sizeof(BVIM)));
    if (!filled)
        return E_OUTOFMEMORY;
    for (size_t i = 0; i < ids.size(); ++i) {
        FillRecord(filled[i], GUID_NULL, 0, GUID_NULL);
        // An ID without a moniker keeps its place as an empty record, so that the number of
        // records still equals the number of IDs. Whatever the failed call had put into the record
        // is freed before FillRecord clears the pointers.
        if (FAILED(obGetMonikerOf(filled[i], configuration, ids[i]))) {
            SysFreeString(filled[i].bstrMachine);
            CoTaskMemFree(filled[i].pTypeGuids);
            FillRecord(filled[i], GUID_NULL, 0, GUID_NULL);
        }
    }
    *records = filled;
    return S_OK;
}

// The record is zeroed first, so that a dictionary that leaves it as it was gives version 0 rather
// than whatever the stack held; only the version is read from it.
HRESULT CAxivaneUIProvider::GetDataDictionaryVersion(ULONG* version) {
    if (!version)
        return E_POINTER;
    // The dictionary lies in a folder next to the module's own: for a module in C:\Axivane\Bin the
    // path becomes C:\Axivane\Data Dictionaries\AXVDD.dll.
    std::string path = GetOwnModuleDirectory();
    StripLastPathComponent(path);
    path += "Data Dictionaries\\AXVDD.dll";
    HMODULE library = LoadLibraryA(path.c_str());
    if (!library)
        return E_FAIL;
    auto describe = reinterpret_cast<OBS_GET_AS_COMPONENT>(GetProcAddress(library, "obsGetAsComponent"));
    if (!describe) {
        FreeLibrary(library);
        return E_FAIL;
    }
    OBS_COMPONENT component;
    std::memset(&component, 0, sizeof component);
    describe(&component);
    // The library is needed for this one call only. The version is a plain number inside the local
    // record, so it can be read after the library is gone.
    FreeLibrary(library);
    *version = component.dataVersion;
    return S_OK;
}

HRESULT CAxivaneUIProvider::UpgradeSettings(IobsObject** settings, ULONG fromVersion, ULONG toVersion,
                                            CUpgradeNames& names) {
    return UpgradeLogicalDevice(settings, fromVersion, toVersion, names);
}

// One index of the taken names serves every copy, so that the check costs a reading of each class.
void CAxivaneUIProvider::MakeNamesUnique(IobsObject** copies, ULONG count) {
    EnsureUniqueNames({copies, count});
}

// A configuration that the store could not open is a failure even when the store reported none.
HRESULT CAxivaneUIProvider::Attach(LPCWSTR systemName) {
    HRESULT result = 0;
    // The member is assigned before the checks, so a configuration that fails the version check
    // stays attached until the next attach, DetachConfiguration or EndImport.
    m_attachedConfiguration = GetHostConfiguration(kConfigurationFlags, systemName, &result);
    // Compares with 0 instead of using FAILED: a success code other than S_OK ends the attach too.
    if (result != 0)
        return result;
    if (!m_attachedConfiguration)
        return E_FAIL;
    return CheckConfigurationVersion(systemName, m_attachedConfiguration);
}

// ---- IobpcExpert2 ----------------------------------------------------------------------------

STDMETHODIMP CAxivaneUIProvider::GetExpertInfo(OBEXPERTINFO* info) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (!info)
        return E_POINTER;
    std::memset(info, 0, sizeof *info);
    info->cbSize = sizeof(OBEXPERTINFO);
    // The name and the icon belong to the caller. The icon is loaded without LR_SHARED, in the
    // system's small icon size, and is released with DestroyIcon.
    info->bstrName = SysAllocString(kExpertName);
    info->hIcon = static_cast<HICON>(
        ::LoadImageA(obModuleHandles().resourceInstance, MAKEINTRESOURCEA(kExpertIcon), IMAGE_ICON,
                     GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
    CLSIDFromString(kExpertClass, &info->clsidExpert);
    GetProviderId(info->guidProvider);
    info->dwCapabilities = kExpertCapabilities;
    return S_OK;
}

STDMETHODIMP CAxivaneUIProvider::GetExportSet(BVIM** records, ULONG* count) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (!records || !count)
        return E_POINTER;
    *records = nullptr;
    *count = 0;
    if (!m_attachedConfiguration)
        return E_FAIL;
    return Guarded([&] {
        // Comes before the enumeration, so that whatever the items change in the configuration is
        // already seen by it.
        VisitControllerItems(m_attachedConfiguration, GetSite());
        std::vector<GUID> sets;
        HRESULT hr = EnumerateObjectsOfClass(m_attachedConfiguration, StoreClass::ExportableSettings, sets);
        // Keeps only the sets that at least one object refers to.
        std::erase_if(sets, [&](const GUID& id) { return UserCount(m_attachedConfiguration, id) == 0; });
        // With no set left the caller gets null, 0 and the enumeration's own success code.
        if (FAILED(hr) || sets.empty())
            return hr;
        // The caller frees this array with CoTaskMemFree. That is enough, as FillRecord leaves no
        // string or type list in the records.
        auto* filled = static_cast<BVIM*>(CoTaskMemAlloc(sets.size() * sizeof(BVIM)));
        if (!filled)
            return E_OUTOFMEMORY;
        for (size_t i = 0; i < sets.size(); ++i)
            FillRecord(filled[i], sets[i], kSettingsSetKind, ItemType::SettingsSet);
        *records = filled;
        *count = static_cast<ULONG>(sets.size());
        return hr;
    });
}

STDMETHODIMP CAxivaneUIProvider::GetExportObjectInfo(BVIM* record, OBOBJECTINFO* info) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (!info)
        return E_POINTER;
    std::memset(info, 0, sizeof *info);
    info->cbSize = sizeof(OBOBJECTINFO);
    // Details are given only after AttachConfiguration with a system name. In the other case the
    // answer is S_OK with a record that holds nothing but its size, and `record` is not looked at,
    // so it may be null.
    if (!m_attachedWithSystemName)
        return S_OK;
    if (!record)
        return E_POINTER;
    if (!m_attachedConfiguration)
        return E_FAIL;
    CComPtr<IobsObject> object;
    HRESULT hr = m_attachedConfiguration->GetObject(record->guidObject, &object);
    BSTR name = nullptr;
    if (SUCCEEDED(hr))
        hr = object ? ReadName(object, &name) : E_FAIL;
    if (FAILED(hr))
        return hr;
    // Allocated before `info` receives anything, so that a failure has only the name to free and
    // leaves the caller a record with nothing to release.
    auto* parent = static_cast<BVIM*>(CoTaskMemAlloc(sizeof(BVIM)));
    if (!parent) {
        SysFreeString(name);
        return E_OUTOFMEMORY;
    }
    // Each exported set is shown under the same fixed parent, whatever the record. The caller owns
    // this record and the name.
    FillRecord(*parent, ItemType::LocalDevicesOwner, 0, ItemType::DeviceCategory);
    info->dwFlags |= kExportObjectFlag;
    info->bstrName = name;
    info->hIcon = LoadModuleIcon(kExportedObjectIcon);
    info->pParent = parent;
    return S_OK;
}

// The data version is read and recorded before anything is added, so that a package never holds
// settings sets without the version they were written with.
STDMETHODIMP CAxivaneUIProvider::Export(BVIM* records, ULONG count, IobpcPackage* package, DWORD_PTR,
                                        DWORD_PTR) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    // A count of 0 needs no records: such an export writes the version stream and adds nothing.
    if (!package || (count && !records))
        return E_POINTER;
    if (!m_attachedConfiguration)
        return E_FAIL;
    ULONG version = 0;
    HRESULT hr = GetDataDictionaryVersion(&version);
    if (SUCCEEDED(hr))
        hr = WriteVersionStream(package, version);
    if (FAILED(hr) || !count)
        return hr;
    return Guarded([&] {
        // A record whose object is not found stays in the list as a null entry, so the package
        // receives `count` entries all the same.
        const std::vector<CComPtr<IobsObject>> resolved =
            ResolveRecords(m_attachedConfiguration, records, count);
        CBorrowedObjects objects(resolved);
        // Leaves out the references to the objects that use a set here, so the sets in the package
        // do not carry them.
        const ULONG excluded[] = {StoreAttribute::UsedBy};
        return package->AddObjects(count, objects.Get(), 1, 1, excluded);
    });
}

STDMETHODIMP CAxivaneUIProvider::DetachConfiguration() {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    // Releases the configuration alone. The flag of a named attach keeps its value until
    // AttachConfiguration or EndImport sets it anew.
    m_attachedConfiguration.Release();
    return S_OK;
}

STDMETHODIMP CAxivaneUIProvider::BeginImport(IobpcPackage* package, DWORD_PTR, DWORD* value) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (value)
        *value = 0;
    if (!package)
        return E_POINTER;
    // Starts from the field because a package without a version stream leaves the value as it is;
    // after EndImport that is 0, the oldest version.
    ULONG exported = m_exportedDataVersion;
    HRESULT hr = ReadExportedVersion(package, exported);
    if (FAILED(hr))
        return hr;
    hr = GetDataDictionaryVersion(&m_installedDataVersion);
    if (FAILED(hr))
        return hr;
    // An equal version passes: with 10 installed, packages of 9 and 10 are accepted and 11 is
    // refused. Both values are unsigned, so 0x80000000 counts as newer and not as negative.
    if (m_installedDataVersion < exported)
        return RefusePackage(kPackageNewer, L"The package was exported with data version " +
                                                std::to_wstring(exported) +
                                                L", newer than the installed data version " +
                                                std::to_wstring(m_installedDataVersion) + L".");
    CComPtr<IobsConfiguration> source;
    hr = package->GetConfiguration(&source);
    if (FAILED(hr) || !source)
        return FAILED(hr) ? hr : E_FAIL;
    // The package, its configuration and its version are kept only now that every check has
    // passed; a refused package leaves these three fields as they were.
    m_sourceConfiguration = source;
    m_importPackage = package;
    m_exportedDataVersion = exported;
    return S_OK;
}

STDMETHODIMP CAxivaneUIProvider::EnumerateExportable(BVIM** records, ULONG* count) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (!records || !count)
        return E_POINTER;
    *records = nullptr;
    *count = 0;
    if (!m_sourceConfiguration)
        return E_FAIL;
    return Guarded([&] {
        std::vector<GUID> sets;
        HRESULT hr = EnumerateObjectsOfClass(m_sourceConfiguration, StoreClass::ExportableSettings, sets);
        if (FAILED(hr))
            return hr;
        // The count is set only once the records exist, so a failure leaves the caller with null
        // and 0. All sets of the package are offered, with no look at their users: Export leaves
        // UsedBy out, so a count of users would say nothing here.
        if (HRESULT filled = GetRecordsOfObjects(sets, m_sourceConfiguration, records); FAILED(filled))
            return filled;
        *count = static_cast<ULONG>(sets.size());
        return hr;
    });
}

STDMETHODIMP CAxivaneUIProvider::GetImportObjectInfo(BVIM* record, OBOBJECTINFO* info) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (!info || !record)
        return E_POINTER;
    // Cleared before the checks that follow, so that a failure leaves a record with only its size
    // and nothing to free.
    std::memset(info, 0, sizeof *info);
    info->cbSize = sizeof(OBOBJECTINFO);
    if (!m_sourceConfiguration)
        return E_FAIL;
    CComPtr<IobsObject> object;
    HRESULT hr = m_sourceConfiguration->GetObject(record->guidObject, &object);
    BSTR name = nullptr;
    if (SUCCEEDED(hr))
        hr = object ? ReadName(object, &name) : E_FAIL;
    if (FAILED(hr))
        return hr;
    // The caller frees the name; the icon is shared and is not destroyed.
    info->bstrName = name;
    info->hIcon = LoadModuleIcon(kExpertIcon);
    info->dwFlags = kImportObjectFlags;
    return S_OK;
}

// An upgrade that fails ends the import before anything is copied: settings sets of an older data
// version never reach a configuration of the installed one.
STDMETHODIMP CAxivaneUIProvider::Import(BVIM* records, ULONG count, DWORD_PTR, DWORD_PTR, DWORD_PTR,
                                        DWORD_PTR) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (count && !records)
        return E_POINTER;
    // Needs a successful BeginImport for the package and its configuration, and an attach for the
    // target.
    if (!m_sourceConfiguration || !m_importPackage || !m_attachedConfiguration)
        return E_FAIL;
    std::vector<CComPtr<IobsObject>> objects;
    HRESULT hr = Guarded([&] {
        objects = ResolveRecords(m_sourceConfiguration, records, count);
        return S_OK;
    });
    if (FAILED(hr))
        return hr;
    // An upgrade may replace the object: the upgrade takes over the reference held and answers the
    // replacement's in its place. The names that one set's check reads serve the checks of the next.
    CUpgradeNames names;
    // With equal versions the loop is left out and the sets are copied as they are.
    if (m_exportedDataVersion < m_installedDataVersion)
        for (CComPtr<IobsObject>& object : objects) {
            // The record's object was not found. The entry is passed over here but stays in the
            // list, so that the indexes still match for CopyObjects.
            if (!object)
                continue;
            GUID id = GUID_NULL;
            // Read before the upgrade, which may replace the object: the message has to name the
            // set that was asked for.
            object->GetID(&id);
            hr = Guarded([&] {
                // Takes the address of the raw pointer because the operator& of CComPtr asserts
                // that the pointer is null, and here it holds the object.
                return UpgradeSettings(&object.p, m_exportedDataVersion, m_installedDataVersion, names);
            });
            if (FAILED(hr))
                return RefusePackage(
                    hr, L"The settings set " + GuidString(id) + L" cannot be upgraded from data version " +
                            std::to_wstring(m_exportedDataVersion) + L" to " +
                            std::to_wstring(m_installedDataVersion) + L": nothing is imported.");
        }
    return Guarded([&] {
        CBorrowedObjects sources(objects);
        // The package writes a reference of each copy into the array; the copies take them over.
        std::vector<CComPtr<IobsObject>> copies(count);
        std::vector<IobsObject*> written(count, nullptr);
        const HRESULT copied = m_importPackage->CopyObjects(count, sources.Get(), 1, m_attachedConfiguration,
                                                            count ? written.data() : nullptr);
        // Runs whatever CopyObjects answered, so that copies written before a failure are released
        // too. Attach adds no reference, and an entry that stayed null remains null.
        for (ULONG i = 0; i < count; ++i)
            copies[i].Attach(written[i]);
        // The result of this inner call is dropped: the sets are copied by now, so an exception
        // from the renaming does not change the answer, and they keep the names they have at that
        // point.
        if (SUCCEEDED(copied) && count)
            Guarded([&] {
                MakeNamesUnique(written.data(), count);
                return S_OK;
            });
        return copied;
    });
}

STDMETHODIMP CAxivaneUIProvider::CommitImport(DWORD_PTR, DWORD_PTR, DWORD_PTR) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    // Import leaves its changes uncommitted. They are stored here or undone by RevertImport, and
    // either call has to come before EndImport, which releases the configuration.
    return m_attachedConfiguration ? m_attachedConfiguration->Commit(0, nullptr) : E_FAIL;
}

STDMETHODIMP CAxivaneUIProvider::RevertImport(DWORD_PTR, DWORD_PTR, DWORD_PTR) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return m_attachedConfiguration ? m_attachedConfiguration->Revert() : E_FAIL;
}

STDMETHODIMP CAxivaneUIProvider::EndImport() {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    m_importPackage.Release();
    m_sourceConfiguration.Release();
    m_attachedConfiguration.Release();
    m_attachedWithSystemName = 0;
    m_installedDataVersion = 0;
    // The next BeginImport takes this field as the version of a package without a version stream,
    // so a value left over from one import would be given to another.
    m_exportedDataVersion = 0;
    return S_OK;
}

STDMETHODIMP CAxivaneUIProvider::AttachConfiguration(LPCWSTR systemName, DWORD_PTR) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    // Set before the attach and not taken back when that fails. GetExportObjectInfo reads it to
    // decide whether it gives details.
    m_attachedWithSystemName = systemName ? 1 : 0;
    return Attach(systemName);
}

STDMETHODIMP CAxivaneUIProvider::AttachConfiguration2(LPCWSTR systemName, DWORD_PTR) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    // Leaves the flag of a named attach as it is, unlike AttachConfiguration.
    return Attach(systemName);
}
