/*
 * Answers Ombrio's requests for item types and item objects from a registry that is built on the
 * first request. The table has to be set before that, because EnsureItemInfoMap builds from it
 * once and later calls reuse the result. Creation asks the base class first and falls back to the
 * registry rows. Apart from this, the code lists the ids the provider requires and compares the
 * data version of a named system with the local one.
 */
#include "core/motion_provider.h"
#include "utility/guid_text.h"

#include "delay_load/obs_library.h"
#include "store/store_ids.h"

#include <string>

namespace {

constexpr GUID kRequiredTypes[] = {
    GuidFromText("{90986C50-AF09-4792-95C0-16AD567B5BB5}"),
    GuidFromText("{F76147E6-83B2-4854-9912-04A0DA03E3A9}"),
};
constexpr GUID kRequiredComponent = GuidFromText("{70FF49DB-58AD-4728-BF1A-D4ABD5C7F8A8}");

// The component id in its braced upper-case text, through the ANSI code page and back.
BSTR RequiredComponentText() {
    LPOLESTR wide = nullptr;
    if (FAILED(StringFromCLSID(kRequiredComponent, &wide)))
        return nullptr;
    // The text of a GUID with braces has 38 characters and a terminator, so 64 elements are enough
    // for both buffers, and being plain ASCII it survives the trip through the code page.
    char narrow[64] = {};
    WideCharToMultiByte(CP_ACP, 0, wide, -1, narrow, sizeof narrow, nullptr, nullptr);
    CoTaskMemFree(wide);
    OLECHAR back[64] = {};
    MultiByteToWideChar(CP_ACP, 0, narrow, -1, back, 64);
    return SysAllocString(back);
}

constexpr HRESULT kVersionUnreadable = static_cast<HRESULT>(0x80040415);
constexpr HRESULT kVersionNewer = static_cast<HRESULT>(0x80040417);

// The version of the data class stored in the configuration; S_OK only when it could be read.
HRESULT ReadClassVersion(IobsConfiguration* configuration, const CLSID& dataClass, ULONG* version) {
    CComPtr<IobsConfigurationEx> versions;
    if (!configuration ||
        FAILED(configuration->QueryInterface(IID_IobsConfigurationEx, reinterpret_cast<void**>(&versions))) ||
        !versions)
        return E_NOINTERFACE;
    return versions->GetComponentVersion(dataClass, version);
}

} // namespace

HRESULT CAxivaneUIProvider::GetRequiredTypes(std::vector<GUID>& types, std::vector<BSTR>& texts) {
    for (const GUID& type : kRequiredTypes) {
        types.push_back(type);
        // Each type gets a string of its own, since the receiver frees them one by one.
        texts.push_back(RequiredComponentText());
    }
    return S_OK;
}

GUID CAxivaneUIProvider::GetProviderId(GUID& id) {
    id = kAxivaneProviderId;
    return id;
}

bool CAxivaneUIProvider::BuildItemInfoMap() {
    obBuildItemInfoMap(m_itemInfoMap, m_itemTypeTable);
    return true;
}

// A build that runs out of memory leaves the registry empty and is tried again on the next request.
bool CAxivaneUIProvider::EnsureItemInfoMap() {
    if (m_itemInfoMapBuilt)
        return true;
    try {
        m_itemInfoMapBuilt = BuildItemInfoMap();
    } catch (...) {
        // Rows inserted before the exception are removed, or the next attempt would add them a
        // second time.
        m_itemInfoMap.DeleteRows();
        return false;
    }
    return m_itemInfoMapBuilt;
}

void CAxivaneUIProvider::GetItemTypes(std::vector<GUID>& types) {
    if (!EnsureItemInfoMap())
        return;
    CobProvider::GetItemTypes(types);
    // A type with two registry rows, such as one with a Local and a Remote line, is listed twice.
    for (const auto& row : m_itemInfoMap)
        types.push_back(row.first);
}

HRESULT CAxivaneUIProvider::CreateItemUI(BVIM* record, IUnknown* outer, IUnknown** item) {
    if (!record || !item)
        return E_POINTER;
    if (!EnsureItemInfoMap())
        return E_OUTOFMEMORY;
    // Only S_OK from the base ends the search; any other result, failures included, leads on to
    // the registry.
    if (CobProvider::CreateItemUI(record, outer, item) == S_OK)
        return S_OK;
    // A C++ exception must not cross the COM boundary, so it becomes a plain failure code.
    try {
        return DispatchCreateItemUI(record, outer, item, m_itemInfoMap, this);
    } catch (...) {
        return E_FAIL;
    }
}

HRESULT CAxivaneUIProvider::CreateItemUIEx(BVIM* record, IUnknown* parent, ULONG index, IUnknown* outer,
                                           IUnknown** item) {
    if (!record || !item)
        return E_POINTER;
    if (!EnsureItemInfoMap())
        return E_OUTOFMEMORY;
    if (CobProvider::CreateItemUIEx(record, parent, index, outer, item) == S_OK)
        return S_OK;
    try {
        return DispatchCreateItemUIEx(record, parent, index, outer, item, m_itemInfoMap, this);
    } catch (...) {
        return E_FAIL;
    }
}

// A local configuration that cannot be opened or asked counts as a failed read: version 0.
HRESULT CAxivaneUIProvider::CheckConfigurationVersion(LPCWSTR systemName, IobsConfiguration* configuration) {
    if (!systemName)
        return S_OK;
    const CLSID& dataClass = StoreClass::DataVersion;
    ULONG remoteVersion = 0;
    if (ReadClassVersion(configuration, dataClass, &remoteVersion) != S_OK)
        return kVersionUnreadable;
    ULONG localVersion = 0;
    CComPtr<IobsConfiguration> local;
    if (SUCCEEDED(obsGetConfiguration(nullptr, 0, &local)) && local &&
        FAILED(ReadClassVersion(local, dataClass, &localVersion)))
        localVersion = 0;
    // Local 7 accepts remote 7 or 6 and refuses 8. An unreadable local version is 0 and so refuses
    // a remote version from 1 up.
    return localVersion < remoteVersion ? kVersionNewer : S_OK;
}
