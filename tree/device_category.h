// The category node "Axivane Devices": one child per motion controller and per mapped device of its
// system's configuration.
#pragma once

#include "framework/item.h"
#include "framework/remote_binding.h"

class CMotionDeviceCategory : public CobItemUI, public CobRmBindable {
public:
    BEGIN_COM_MAP(CMotionDeviceCategory)
    COM_INTERFACE_ENTRY_CHAIN(CobItemUI)
    COM_INTERFACE_ENTRY(IobRmBindable)
    END_COM_MAP()

    // Its icons, and read-only.
    HRESULT Initialize(const GUID* objectId, IobsObject* object, IobsConfiguration* configuration,
                       IobHost* host, CobProvider* provider) override;
    // "Axivane Devices" from the module's string table.
    STDMETHOD(GetName)(BSTR* name) override;
    // The controllers in the store's order, then the mapped devices; E_FAIL without a configuration,
    // S_FALSE when there is none or the store cannot be asked.
    STDMETHOD(EnumChildren)(IEnumBVIM** children) override;
    // Its one page, the overview of the controller families, for the property views.
    HRESULT CreateViews(ULONG kind, std::vector<CComPtr<IUnknown>>& views) override;
};
