#include "tree/remote_observer.h"

#include "delay_load/axvinit.h"
#include "framework/provider.h"
#include "store/store_ids.h"
#include "tree/motion_device.h"
#include "utility/hresult_error.h"

namespace {

constexpr DWORD kEveryChange = OBCHANGE_MODIFIED | OBCHANGE_CREATED | OBCHANGE_REMOVED;
constexpr ULONG kDeviceChanged = 64;
constexpr ULONG kEveryBoard = 0;

bool IsWatched(ULONG attribute) {
    return attribute == StoreAttribute::CurrentSettings || attribute == StoreAttribute::AxisObjects;
}

} // namespace

HRESULT CRemoteMotionObserver::Advise(IobProviderSite* site) {
    if (!site)
        return E_POINTER;
    m_site = site;
    return site->AdviseChanges(this, GUID_NULL, kEveryChange);
}

HRESULT CRemoteMotionObserver::Unadvise() {
    IobProviderSite* site = m_site;
    m_site = nullptr;
    return site ? site->UnadviseChanges(this) : S_FALSE;
}

void CRemoteMotionObserver::SetTarget(IobHost* host, const BVIM& record) {
    m_host = host;
    m_record.Clear();
    CBVIM::Copy(m_record, record);
}

// Every device's observer reacts to a change of any object. The configuration is applied between the
// initialization library's open and close, as every call of its exported functions.
STDMETHODIMP CRemoteMotionObserver::OnChange(GUID, DWORD, ULONG count, ULONG* attributes) {
    if (!attributes)
        return S_OK;
    for (ULONG i = 0; i < count; ++i) {
        if (!IsWatched(attributes[i]) || !m_host)
            continue;
        m_host->NotifyItem(&m_record, kDeviceChanged, 0, 0, 0);
        AXVInit_Open();
        AXVInit_ApplyBoardConfiguration(kEveryBoard);
        AXVInit_Close();
    }
    return S_OK;
}

// The observer registers for every object: a device follows the changes of its own object and of its
// settings sets alike.
void CMotionDevice::AdviseRemoteObserver() {
    CComObject<CRemoteMotionObserver>* observer = nullptr;
    const HRESULT created = CComObject<CRemoteMotionObserver>::CreateInstance(&observer);
    if (FAILED(created) || !observer)
        throw CHResultError(FAILED(created) ? created : E_OUTOFMEMORY);
    m_observer = observer;
    CobProvider* provider = CobProvider::GetInstance();
    m_observer->Advise(provider ? provider->GetSite() : nullptr);
    CBVIM record;
    record.guidObject = m_objectId;
    m_observer->SetTarget(CobProvider::GetHost(), record);
}
