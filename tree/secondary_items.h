// The items the module hangs below Ombrio's "Devices and Interfaces" node of the local system and of
// each remote system: their one child is the device category, while the system's configuration holds
// a motion controller or a mapped device.
#pragma once

#include "framework/item.h"
#include "framework/remote_binding.h"

class CMotionDevAndInterSecondaryItem : public CobItemUI {
public:
    // The category of the local system's configuration; E_FAIL without one.
    STDMETHOD(EnumChildren)(IEnumBVIM** children) override;

    // The category's record, completed by the host, when the configuration holds a device; none (and
    // S_OK) when it holds none; S_FALSE when the store cannot be asked.
    HRESULT EnumCategory(IEnumBVIM** children, IobsConfiguration* configuration);
};

class CMotionRemoteDevAndInterSecondaryItem : public CMotionDevAndInterSecondaryItem, public CobRmBindable {
public:
    BEGIN_COM_MAP(CMotionRemoteDevAndInterSecondaryItem)
    COM_INTERFACE_ENTRY_CHAIN(CobItemUI)
    COM_INTERFACE_ENTRY(IobRmBindable)
    END_COM_MAP()

    // The category of the configuration of the record's system; the items of its record follow the
    // item's connection.
    STDMETHOD(EnumChildren)(IEnumBVIM** children) override;
};
