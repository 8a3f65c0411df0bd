// The store-change observer of a device item: when the current settings set of a device or the axis
// list of a settings set changes, it tells Ombrio that the device's node changed and lets the
// initialization library bring the boards' configuration (board 0: all of them) in line with the store.
#pragma once

#include "framework/bvim.h"

#include <atlcom.h>
#include <obhost.h>

class CRemoteMotionObserver : public CComObjectRootEx<CComMultiThreadModel>, public IobChangeNotify {
public:
    BEGIN_COM_MAP(CRemoteMotionObserver)
    COM_INTERFACE_ENTRY(IobChangeNotify)
    END_COM_MAP()

    virtual ~CRemoteMotionObserver() = default;

    // Registers with the host site for the changes of every object.
    HRESULT Advise(IobProviderSite* site);
    HRESULT Unadvise();
    // The host (kept without a reference) and the record of the device to tell it about.
    void SetTarget(IobHost* host, const BVIM& record);

    // IobChangeNotify: only a change of the attributes watched acts.
    STDMETHOD(OnBeginChanges)() override { return S_OK; }
    STDMETHOD(OnObjectCreated)(GUID) override { return S_OK; }
    STDMETHOD(OnObjectRemoved)(GUID) override { return S_OK; }
    STDMETHOD(OnChangesPending)() override { return S_OK; }
    STDMETHOD(OnChange)(GUID objectId, DWORD kind, ULONG count, ULONG* attributes) override;
    STDMETHOD(OnEndChanges)() override { return S_OK; }
    STDMETHOD(OnReset)() override { return S_OK; }

private:
    IobProviderSite* m_site = nullptr;
    IobHost* m_host = nullptr;
    CBVIM m_record;
};
