/*
 * Gives Ombrio's provider interfaces default answers, which a module's provider replaces by
 * overriding the virtual methods behind them. GetItemTypes and GetRequirements let those methods
 * fill vectors, then copy the result into task memory for the caller. The constructor and
 * InternalRelease maintain s_instance, through which the static methods reach the host and site
 * stored by Initialize. Item lookups have the site complete a record before they search the live
 * items.
 */
#include "framework/provider.h"
#include "utility/guid_text.h"

#include "framework/live_items.h"
#include "framework/module_handles.h"

#include <cstring>
#include <cwchar>

namespace {

constexpr GUID kDefaultExpertClass = GuidFromText("{5ACC6327-A747-4670-B98B-46D6EC31DED7}");
// The literal is unsigned, hence the cast; its top bit makes FAILED() true.
constexpr HRESULT kSystemNameNotSupported = static_cast<HRESULT>(0x80040413);

// The caller ends the array with CoTaskMemFree. The copy is bytewise, so a copied BSTR is still
// the same string, not a second one. GetItemTypes and GetRequirements turn an empty list away
// first, so null means the allocation failed.
template <class T> T* CopyToTaskMemory(const std::vector<T>& items) {
    auto* array = static_cast<T*>(CoTaskMemAlloc(items.size() * sizeof(T)));
    if (array)
        std::memcpy(static_cast<void*>(array), items.data(), items.size() * sizeof(T));
    return array;
}

void FreeStrings(std::vector<BSTR>& texts) {
    for (BSTR text : texts)
        SysFreeString(text);
    texts.clear();
}

} // namespace

// A newer provider simply takes the place of an older one, which lives on but is no longer
// reachable through GetInstance.
CobProvider::CobProvider() {
    s_instance = this;
}

// Only the provider that is the singleton clears it, so releasing an older provider leaves a newer
// one reachable.
ULONG CobProvider::InternalRelease() {
    LONG count = InterlockedDecrement(&m_dwRef);
    if (count == 0) {
        // The lock is taken at count 0 alone, so other releases cost just the decrement.
        CbvLockGuard guard(&obProviderLock, INFINITE);
        if (m_dwRef == 0 && s_instance == this)
            s_instance = nullptr;
    }
    return static_cast<ULONG>(count);
}

STDMETHODIMP CobProvider::Initialize(IUnknown* site, DWORD_PTR, IUnknown* host, DWORD_PTR) {
    if (!site || !host)
        return E_POINTER;
    CComPtr<IobHost> newHost;
    // The result is not checked: a host without IobHost leaves m_host null, and Initialize still
    // answers S_OK.
    host->QueryInterface(IID_IobHost, reinterpret_cast<void**>(&newHost));
    m_host = newHost;
    // The temporary CComQIPtr drops its reference at the end of this statement, so whoever passes
    // the site must keep it alive while the provider may use it.
    m_site = CComQIPtr<IobProviderSite>(site);
    return S_OK;
}

STDMETHODIMP CobProvider::Terminate() {
    // The host references end here, but m_site stays set.
    m_host.Release();
    m_secondHostObject.Release();
    return S_OK;
}

STDMETHODIMP CobProvider::GetHostValue(DWORD* value) {
    if (!value)
        return E_POINTER;
    *value = obModuleHandles().hostValue;
    return S_OK;
}

STDMETHODIMP CobProvider::SetHostValue(DWORD value) {
    // The value is module-wide: it is shared by all providers and outlives them.
    obModuleHandles().hostValue = value;
    return S_OK;
}

STDMETHODIMP CobProvider::Reserved9(DWORD_PTR, DWORD* value) {
    if (!value)
        return E_POINTER;
    *value = 0;
    return S_OK;
}

STDMETHODIMP CobProvider::GetItemTypes(GUID** types, ULONG* count) {
    if (!types || !count)
        return E_POINTER;
    std::vector<GUID> list;
    list.reserve(2);
    GetItemTypes(list);
    // With no types, neither out parameter is written.
    if (list.empty())
        return S_FALSE;
    GUID* array = CopyToTaskMemory(list);
    if (!array)
        return E_OUTOFMEMORY;
    *types = array;
    *count = static_cast<ULONG>(list.size());
    return S_OK;
}

STDMETHODIMP CobProvider::GetProviderInfo(OBPROVIDERINFO* info) {
    if (!info)
        return E_POINTER;
    // The fields are set one by one rather than clearing the record, so the caller's bytes in
    // info->reserved stay as they were.
    info->dwVersion = 7;
    info->dwReserved1 = 0;
    GetProviderId(info->guidProvider);
    info->dwReserved2 = 0;
    info->dwFlags1 = 1;
    info->dwFlags2 = 1;
    return S_OK;
}

STDMETHODIMP CobProvider::Reserved12(DWORD* a, DWORD* b, DWORD_PTR) {
    if (!a || !b)
        return E_POINTER;
    *a = *b = 0;
    return S_OK;
}

STDMETHODIMP CobProvider::CreateItem(BVIM* record, IUnknown* outer, IUnknown** item) {
    return CreateItemUI(record, outer, item);
}

STDMETHODIMP CobProvider::CreateItemEx(BVIM* record, IUnknown* parent, ULONG index, IUnknown* outer,
                                       IUnknown** item) {
    return CreateItemUIEx(record, parent, index, outer, item);
}

STDMETHODIMP CobProvider::SetSecondHostObject(IUnknown* object) {
    // The first object wins until Terminate releases it; later ones are ignored without an error.
    if (!m_secondHostObject)
        m_secondHostObject = object;
    return S_OK;
}

// The texts are handed over to Ombrio only on S_OK; otherwise they are freed here.
STDMETHODIMP CobProvider::GetRequirements(GUID** types, BSTR** texts, ULONG* count) {
    if (!types || !texts || !count)
        return E_POINTER;
    std::vector<GUID> typeList;
    std::vector<BSTR> textList;
    typeList.reserve(2);
    textList.reserve(2);
    HRESULT hr;
    try {
        // An override may throw, and an exception must not cross the COM boundary, so it becomes
        // E_FAIL.
        hr = GetRequiredTypes(typeList, textList);
    } catch (...) {
        FreeStrings(textList);
        return E_FAIL;
    }
    // Type i belongs to text i, so two types with one text can't be paired. This check comes
    // before the one of hr, so unequal lists answer E_FAIL whatever hr says.
    if (typeList.size() != textList.size()) {
        FreeStrings(textList);
        return E_FAIL;
    }
    *count = static_cast<ULONG>(typeList.size());
    // Even a failure code from GetRequiredTypes reaches Ombrio as S_FALSE.
    if (hr != S_OK || typeList.empty()) {
        FreeStrings(textList);
        return S_FALSE;
    }
    GUID* typeArray = CopyToTaskMemory(typeList);
    BSTR* textArray = CopyToTaskMemory(textList);
    // Either allocation may have failed alone; CoTaskMemFree accepts null, so both are freed
    // without a test.
    if (!typeArray || !textArray) {
        CoTaskMemFree(typeArray);
        CoTaskMemFree(textArray);
        FreeStrings(textList);
        *count = 0;
        return E_OUTOFMEMORY;
    }
    *types = typeArray;
    *texts = textArray;
    return S_OK;
}

STDMETHODIMP CobProvider::GetExpertInfo(OBEXPERTINFO* info) {
    if (!info)
        return E_POINTER;
    std::memset(info, 0, sizeof *info);
    info->cbSize = sizeof(OBEXPERTINFO);
    info->bstrName = SysAllocString(L"Unimplemented import/export expert");
    info->hIcon = static_cast<HICON>(::LoadImageA(
        nullptr, IDI_QUESTION, IMAGE_ICON, GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
    info->clsidExpert = kDefaultExpertClass;
    GetProviderId(info->guidProvider);
    info->dwCapabilities = 1;
    return S_OK;
}

STDMETHODIMP CobProvider::Export(BVIM*, ULONG, IobpcPackage*, DWORD_PTR, DWORD_PTR) {
    MessageBoxA(nullptr, "Warning:  provider has not overridden CobProvider::Export() method.", nullptr,
                MB_OK);
    return S_OK;
}

STDMETHODIMP CobProvider::Import(BVIM*, ULONG, DWORD_PTR, DWORD_PTR, DWORD_PTR, DWORD_PTR) {
    MessageBoxA(nullptr, "Warning:  provider has not overridden CobProvider::Import() method.", nullptr,
                MB_OK);
    return S_OK;
}

// The call stays virtual, so an override of the Reserved3 without arguments answers here too.
STDMETHODIMP CobProvider::Reserved20() {
    return static_cast<IobpcExpert*>(this)->Reserved3();
}

STDMETHODIMP CobProvider::AttachConfiguration(LPCWSTR systemName, DWORD_PTR a) {
    // Without a name, the answer comes from the virtual Reserved5; AttachConfiguration2 answers
    // S_OK directly.
    return systemName ? kSystemNameNotSupported : Reserved5(a);
}

STDMETHODIMP CobProvider::BeginImport2(IobpcPackage* package, DWORD_PTR, DWORD* value) {
    // The second argument is replaced by 0. An override of BeginImport thereby serves both
    // versions.
    return BeginImport(package, 0, value);
}

STDMETHODIMP CobProvider::AttachConfiguration2(LPCWSTR systemName, DWORD_PTR) {
    return systemName ? kSystemNameNotSupported : S_OK;
}

HICON CobProvider::LoadImage(WORD id) {
    // LR_SHARED leaves the icon to the system, so callers must not destroy it; that is why
    // KeepIcon does nothing.
    return static_cast<HICON>(::LoadImageA(obModuleHandles().resourceInstance, MAKEINTRESOURCEA(id),
                                           IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                           GetSystemMetrics(SM_CYSMICON), LR_SHARED));
}

DWORD CobProvider::GetApplicationValue() {
    return obModuleHandles().applicationValue;
}

int CobProvider::LoadString(UINT id, LPSTR buffer, int size) {
    return ::LoadStringA(obModuleHandles().resourceInstance, id, buffer, size);
}

HRESULT CobProvider::GetRequiredTypes(std::vector<GUID>&, std::vector<BSTR>&) {
    return S_FALSE;
}

// S_FALSE passes SUCCEEDED() though item is left unwritten, so callers must compare with S_OK.
HRESULT CobProvider::CreateItemUI(BVIM*, IUnknown*, IUnknown**) {
    return S_FALSE;
}

HRESULT CobProvider::CreateItemUIEx(BVIM*, IUnknown*, ULONG, IUnknown*, IUnknown**) {
    return S_FALSE;
}

void CobProvider::GetItemTypes(std::vector<GUID>&) {}

GUID CobProvider::GetProviderId(GUID& id) {
    id = GUID_NULL;
    return id;
}

bool CobProvider::IsRemoteTarget(const BVIM* record, IUnknown*) {
    if (!record || SysStringLen(record->bstrMachine) == 0)
        return false;
    if (!std::wcsstr(record->bstrMachine, L"127.0.0.1"))
        return true;
    return std::wcsstr(record->bstrMachine, L"127.0.0.1::RT::") != nullptr;
}

// No reference is added; Terminate or another Initialize can end the pointer's validity.
IobHost* CobProvider::GetHost() {
    return s_instance ? s_instance->m_host.p : nullptr;
}

IUnknown* obGetProviderSecondHostObject() {
    CobProvider* provider = CobProvider::GetInstance();
    return provider ? provider->m_secondHostObject.p : nullptr;
}

// The site writes into the record, so callers pass a working copy. The object it returns is
// dropped at once, as only the completed record is needed as the key.
CComPtr<IobItemUI> CobProvider::FindCompletedItem(BVIM& record) {
    CobProvider* provider = GetInstance();
    IobProviderSite* site = provider ? provider->GetSite() : nullptr;
    if (!site)
        return nullptr;
    CComPtr<IUnknown> object;
    const HRESULT hr = site->CompleteRecord(&record, &object);
    object.Release();
    return FAILED(hr) ? nullptr : obFindLiveItem(record);
}

CComPtr<IobItemUI> CobProvider::FindItemByMoniker(const BVIM* record) {
    // A null record leaves this as constructed, and the site is still asked to complete it.
    CBVIM working;
    if (record)
        CBVIM::Copy(working, *record);
    return FindCompletedItem(working);
}

CComPtr<IobItemUI> CobProvider::FindItemByObjectId(const GUID& objectId) {
    CBVIM working;
    // Only the object id is set; the other fields are for the site to fill in.
    working.guidObject = objectId;
    return FindCompletedItem(working);
}
