/*
 * Decides whether a system's node has the device category below it and builds the one record that
 * stands for it. The local item takes the local configuration, the remote item that of the machine
 * named in its record; both pass it to EnumCategory, which wraps the record in a single-item
 * enumerator. The remote item then hands that result to EnumRemoteItems if it holds a connection.
 */
#include "tree/secondary_items.h"

#include "core/item_types.h"
#include "framework/bvim_enumerators.h"
#include "framework/exception_result.h"
#include "framework/provider.h"
#include "tree/device_lists.h"

namespace {

// Takes one ID off the enumerator to learn whether there is any, so the enumerator no longer
// stands at its start afterwards.
bool HasAny(const IobsEnumIDPtr& ids) {
    GUID id = GUID_NULL;
    ULONG fetched = 0;
    return ids.Next(1, &id, &fetched) == S_OK && fetched == 1;
}

} // namespace

STDMETHODIMP CMotionDevAndInterSecondaryItem::EnumChildren(IEnumBVIM** children) {
    if (!children)
        return E_POINTER;
    *children = nullptr;
    IobsConfigurationPtr configuration = ConfigurationOfSystem(nullptr);
    return configuration ? EnumCategory(children, configuration) : E_FAIL;
}

HRESULT CMotionDevAndInterSecondaryItem::EnumCategory(IEnumBVIM** children,
                                                      IobsConfiguration* configuration) {
    *children = nullptr;
    try {
        const IobsConfigurationPtr held(configuration);
        IobsEnumIDPtr controllers = EnumMotionControllers(held);
        IobsEnumIDPtr mapped = EnumMappedDevices(held);
        if (!HasAny(controllers) && !HasAny(mapped))
            return S_OK;
        CBVIM record;
        // SysStringLen gives 0 for a null string as well, so a record without a machine name stays
        // without one; otherwise the new record gets its own copy of the string.
        if (SysStringLen(m_record.bstrMachine) != 0)
            record.bstrMachine = SysAllocString(m_record.bstrMachine);
        record.guidObject = ItemType::DeviceCategoryOwner;
        record.guidType = ItemType::DeviceCategory;
        CobProvider* provider = CobProvider::GetInstance();
        if (IobProviderSite* site = provider ? provider->GetSite() : nullptr) {
            CobsUnknownPtr object;
            site->CompleteRecord(&record, &object);
        }
        const CComPtr<CComObject<CobpEnumSingleBVIM>> enumerator = CreateSingleBVIMEnumerator();
        enumerator->SetItem(record);
        return enumerator->QueryInterface(IID_IEnumBVIM, reinterpret_cast<void**>(children));
    } catch (const CobsException&) {
        // S_FALSE is a success code: a caller that tests SUCCEEDED does not take a store error for
        // a failure, and *children is still null.
        return S_FALSE;
    } catch (...) {
        return obCurrentExceptionResult();
    }
}

STDMETHODIMP CMotionRemoteDevAndInterSecondaryItem::EnumChildren(IEnumBVIM** children) {
    if (!children)
        return E_POINTER;
    *children = nullptr;
    IobsConfigurationPtr configuration = ConfigurationOfSystem(m_record.bstrMachine);
    if (!configuration)
        return E_FAIL;
    const HRESULT hr = EnumCategory(children, configuration);
    if (SUCCEEDED(hr) && m_connection)
        EnumRemoteItems(*children);
    return hr;
}
