/*
 * Presents one system's motion controllers and mapped devices as the children of a single tree
 * node. EnumChildren finds the system by the machine name in the node's record, collects a record
 * per device id, and hands the finished list to an enumerator that owns it. Name, icons, state and
 * the overview page are fixed values that do not depend on the devices.
 */
#include "tree/device_category.h"

#include "framework/bvim_enumerators.h"
#include "framework/exception_result.h"
#include "framework/module_handles.h"
#include "framework/provider.h"
#include "tree/device_lists.h"
#include "tree/item_views.h"
#include "utility/guid_text.h"

#include <memory>
#include <vector>

namespace {

const ItemViewRow kOverviewView = {.page = PageClass::CMotionDeviceCategoryDisplay,
                                   .viewId = GuidFromText("{F9223DC8-188D-43C5-BED1-B292C11B4B9F}"),
                                   .titleId = 53,
                                   .iconId = 103};

constexpr UINT kCategoryName = 506;
// In characters with the terminator; it fits both buffers of GetName, since an ANSI byte converts
// to at most one wide character.
constexpr int kCategoryNameSize = 100;
constexpr LONG kClosedIcon = 103;
constexpr LONG kOpenIcon = 102;
constexpr DWORD kCategoryState = 17;

// The records of the enumerated objects, each made by the host from the object's id on the system.
void AppendRecords(std::vector<CBVIM>& records, const IobsEnumIDPtr& ids, BSTR machine) {
    // Without a provider or site the devices are still listed, with just their id and machine
    // name.
    CobProvider* provider = CobProvider::GetInstance();
    IobProviderSite* site = provider ? provider->GetSite() : nullptr;
    GUID id = GUID_NULL;
    ULONG fetched = 0;
    while (ids.Next(1, &id, &fetched) == S_OK && fetched == 1) {
        CBVIM record;
        // Set before MakeRecord, so the host sees which system the id belongs to. SysStringLen is
        // 0 for a null BSTR too.
        if (SysStringLen(machine) != 0)
            record.bstrMachine = SysAllocString(machine);
        record.guidObject = id;
        if (site)
            site->MakeRecord(&record);
        records.push_back(record);
    }
}

} // namespace

HRESULT CMotionDeviceCategory::Initialize(const GUID* objectId, IobsObject* object,
                                          IobsConfiguration* configuration, IobHost* host,
                                          CobProvider* provider) {
    m_iconIds[0] = kClosedIcon;
    m_iconIds[1] = kOpenIcon;
    const HRESULT hr = CobItemUI::Initialize(objectId, object, configuration, host, provider);
    // Written after the base call and whatever its result, which is what the caller gets.
    CobItemUI::m_state = kCategoryState;
    return hr;
}

STDMETHODIMP CMotionDeviceCategory::GetName(BSTR* name) {
    if (!name)
        return E_POINTER;
    // Zero-filled, so a string that cannot be loaded gives an empty name with S_OK.
    char text[kCategoryNameSize] = {};
    LoadStringA(obModuleHandles().resourceInstance, kCategoryName, text, kCategoryNameSize);
    wchar_t wide[kCategoryNameSize] = {};
    MultiByteToWideChar(CP_ACP, 0, text, -1, wide, kCategoryNameSize);
    *name = SysAllocString(wide);
    return *name ? S_OK : E_OUTOFMEMORY;
}

STDMETHODIMP CMotionDeviceCategory::EnumChildren(IEnumBVIM** children) {
    if (!children)
        return E_POINTER;
    *children = nullptr;
    IobsConfigurationPtr configuration = ConfigurationOfSystem(m_record.bstrMachine);
    if (!configuration)
        return E_FAIL;
    try {
        auto records = std::make_unique<std::vector<CBVIM>>();
        AppendRecords(*records, EnumMotionControllers(configuration), m_record.bstrMachine);
        AppendRecords(*records, EnumMappedDevices(configuration), m_record.bstrMachine);
        // Leaves the caller's pointer null; the unique_ptr frees the list.
        if (records->empty())
            return S_FALSE;
        const CComPtr<CComObject<CobpEnumBVIMList>> enumerator = CreateBVIMEnumerator();
        // The enumerator owns the list from here. It is created first, so an exception there still
        // leaves the list to the unique_ptr.
        enumerator->Init(records.release(), nullptr);
        const HRESULT hr = enumerator->QueryInterface(IID_IEnumBVIM, reinterpret_cast<void**>(children));
        if (SUCCEEDED(hr) && m_connection)
            EnumRemoteItems(*children);
        return hr;
    } catch (const CobsException&) {
        // A store error reads as a category without children; other exceptions keep their own
        // result.
        return S_FALSE;
    } catch (...) {
        return obCurrentExceptionResult();
    }
}

HRESULT CMotionDeviceCategory::CreateViews(ULONG kind, std::vector<CComPtr<IUnknown>>& views) {
    const HRESULT hr = CobItemUI::CreateViews(kind, views);
    if (FAILED(hr) || !RequestsPropertyViews(kind))
        return hr;
    AppendItemView(this, kOverviewView, views);
    return S_OK;
}
