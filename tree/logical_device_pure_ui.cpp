/*
 * Answers for another item of the same host node: name, rename, board and parent record are read
 * from or passed to the linked item, which FindLinkedItem looks up through the host's
 * IobItemLinks. GetName and SetParentRecord run that search; Rename and SetBoard use what an
 * earlier search left and change nothing before one has succeeded. SetParentRecord also stores the
 * record that EnumLinked hands out later and takes over the device's configuration.
 */
#include "tree/logical_device_pure_ui.h"

#include "framework/bvim_enumerators.h"
#include "framework/exception_result.h"
#include "framework/provider.h"
#include "tree/motion_device.h"

#include <obremote.h>

#include <memory>

namespace {

constexpr LONG kClosedIcon = 116;
constexpr LONG kOpenIcon = 122;
constexpr DWORD kPureUIState = 0x17;

} // namespace

CLogicalDevicePureUI::CLogicalDevicePureUI() = default;

void CLogicalDevicePureUI::FindLinkedItem() {
    // A hit ends later searches. A search without a hit is repeated at the next call, so an item
    // linked afterwards is still picked up.
    if (m_linkedItem)
        return;
    CComPtr<IobItemLinks> links;
    // For an aggregated item the query goes to the outer node, which provides the links; an item
    // without such a node stops here.
    if (FAILED(static_cast<IobItemUI3*>(this)->QueryInterface(__uuidof(IobItemLinks),
                                                              reinterpret_cast<void**>(&links))) ||
        !links)
        return;
    CComPtr<IEnumUnknown> objects;
    if (FAILED(links->EnumLinkedObjects(&objects)) || !objects)
        return;
    // Runs to the end of the enumeration instead of stopping at a hit, so of two linked items the
    // second is kept.
    for (;;) {
        CComPtr<IUnknown> object;
        ULONG fetched = 0;
        if (objects->Next(1, &object, &fetched) != S_OK || !object)
            break;
        CComPtr<IobItemUI> item;
        if (SUCCEEDED(object->QueryInterface(IID_IobItemUI, reinterpret_cast<void**>(&item))) && item)
            m_linkedItem = item;
    }
}

HRESULT CLogicalDevicePureUI::Initialize(const GUID* objectId, IobsObject* object,
                                         IobsConfiguration* configuration, IobHost* host,
                                         CobProvider* provider) {
    m_iconIds[0] = kClosedIcon;
    m_iconIds[1] = kOpenIcon;
    CComPtr<IobsConfiguration> local;
    // A null configuration is replaced by the site's local one; without provider or site the base
    // class gets null.
    if (!configuration)
        if (CobProvider* instance = CobProvider::GetInstance(); instance && instance->GetSite())
            instance->GetSite()->GetLocalConfiguration(&local);
    const HRESULT hr =
        CMotionItemUI::Initialize(objectId, object, configuration ? configuration : local.p, host, provider);
    m_state = kPureUIState;
    return hr;
}

STDMETHODIMP CLogicalDevicePureUI::GetName(BSTR* name) {
    if (!name)
        return E_POINTER;
    FindLinkedItem();
    if (!m_linkedItem)
        return S_FALSE;
    BSTR linkedName = nullptr;
    if (SUCCEEDED(m_linkedItem->GetName(&linkedName)) && linkedName) {
        *name = SysAllocString(linkedName);
        SysFreeString(linkedName);
    }
    return S_OK;
}

STDMETHODIMP CLogicalDevicePureUI::Rename(LPCWSTR name) {
    return m_linkedItem ? m_linkedItem->Rename(name) : S_OK;
}

STDMETHODIMP CLogicalDevicePureUI::EnumLinked(IEnumBVIM** linked) {
    if (!linked)
        return E_POINTER;
    *linked = nullptr;
    return obGuardedCall([&] {
        const CComPtr<CComObject<CobpEnumSingleBVIM>> enumerator = CreateSingleBVIMEnumerator();
        enumerator->SetItem(m_parentRecord);
        return enumerator->QueryInterface(IID_IEnumBVIM, reinterpret_cast<void**>(linked));
    });
}

STDMETHODIMP CLogicalDevicePureUI::EnumChildren(IEnumBVIM** children) {
    if (children)
        *children = nullptr;
    return S_OK;
}

ULONG CLogicalDevicePureUI::SetBoard(ULONG boardId, ULONG boardType) {
    if (CMotionItemUI* linked = LinkedMotionItem())
        linked->SetBoard(boardId, boardType);
    return 0;
}

ULONG CLogicalDevicePureUI::SetParentRecord(CBVIM record) {
    FindLinkedItem();
    // Stored before the linked item is tested, so EnumLinked has the record even when this call
    // answers S_FALSE.
    CMotionItemUI::SetParentRecord(record);
    CMotionItemUI* linked = LinkedMotionItem();
    if (!linked)
        return S_FALSE;
    linked->SetParentRecord(record);
    const CComPtr<IobItemUI> found = CobProvider::FindItemByMoniker(&m_parentRecord);
    if (auto* device = dynamic_cast<CMotionDevice*>(MotionItemOf(found))) {
        IobsObjectPtr object;
        IobsConfigurationPtr configuration;
        device->FindDeviceObjectByBoard(object, std::addressof(configuration));
        if (configuration) {
            // Detach and Attach move the one reference; without a device configuration the member
            // keeps what it had.
            m_configuration.Attach(configuration.Detach());
        }
    }
    return S_OK;
}
