// The module's exports, listed in AxivaneUI.def: Ombrio's way in, and an in-process COM server that
// offers no class. Ombrio's way in hands the tree its pages and the provider its item-type table.
#include "core/motion_provider.h"
#include "module/item_type_table.h"
#include "pages/page_services.h"

#include <afxwin.h>
#include <olectl.h>

#include <new>

STDAPI obGetProvider(DWORD, IobProvider** out) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (!out)
        return E_POINTER;
    *out = nullptr;
    RegisterPageServices(PagesOfTheModule());
    CComObject<CAxivaneUIProvider>* created = nullptr;
    const HRESULT hr = CComObject<CAxivaneUIProvider>::CreateInstance(&created);
    if (FAILED(hr))
        return hr;
    // Held from here on: a failed query releases the new provider.
    const CComPtr<CComObject<CAxivaneUIProvider>> provider(created);
    provider->SetItemTypeTable(ModuleItemTypeTable());
    return provider.QueryInterface(out);
}

STDAPI DllCanUnloadNow() {
    return _Module.DllCanUnloadNow();
}

STDAPI DllGetClassObject(REFCLSID clsid, REFIID iid, void** out) {
    return _Module.GetClassObject(clsid, iid, out);
}

// Exported a second time as DllUnregisterServer.
STDAPI DllRegisterServer() {
    return SELFREG_E_CLASS;
}
