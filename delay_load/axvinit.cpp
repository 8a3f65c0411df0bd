/*
 * Defines the AXVInit.dll bindings and fetches its service object, giving null when the call
 * fails, yields nothing or lacks the interface.
 */
#include "delay_load/axvinit.h"

BV_DEFINE_DELAY_IMPORTS(BV_AXVINIT_IMPORTS)

CComPtr<IAXVInitServices> AXVInitServices() {
    CComPtr<IUnknown> object;
    if (FAILED(AXVInit_GetServices(&object)) || !object)
        return nullptr;
    return CComQIPtr<IAXVInitServices>(object);
}
