/*
 * Connects the host's change service to one page and one item. Advise and Detach open and close
 * the registration, and OnChange passes each change to both targets.
 */
#include "pages/motion_observer.h"

#include "framework/provider.h"
#include "pages/motion_display.h"
#include "tree/motion_item.h"

namespace {

// Every kind of change: modified, created and removed objects.
constexpr DWORD kEveryChange = OBCHANGE_MODIFIED | OBCHANGE_CREATED | OBCHANGE_REMOVED;

IobProviderSite* Site() {
    CobProvider* provider = CobProvider::GetInstance();
    return provider ? provider->GetSite() : nullptr;
}

} // namespace

HRESULT CMotionOmbrioObserver::Advise() {
    IobProviderSite* site = Site();
    return site ? site->AdviseChanges(this, GUID_NULL, kEveryChange) : E_FAIL;
}

void CMotionOmbrioObserver::Detach() {
    m_pDisplay = nullptr;
    m_pItem = nullptr;
    if (IobProviderSite* site = Site())
        site->UnadviseChanges(this);
}

STDMETHODIMP CMotionOmbrioObserver::OnChange(GUID objectId, DWORD, ULONG count, ULONG* attributes) {
    // A count without an array becomes zero, so the targets may loop over the attributes without a
    // null check.
    if (count && !attributes)
        count = 0;
    if (m_pDisplay && ::IsWindow(m_pDisplay->GetSafeHwnd()))
        try {
            m_pDisplay->OnObjectChanged(objectId, count, attributes);
        } catch (...) {
        }
    // The item has a try block of its own, so it is still served after the page's handler has
    // thrown.
    if (m_pItem)
        try {
            m_pItem->OnHostChange(objectId, count, attributes);
        } catch (...) {
        }
    return S_OK;
}
