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
    CComObject<CAxivaneUIProvider>* provider = nullptr;
    HRESULT hr = CComObject<CAxivaneUIProvider>::CreateInstance(&provider);
    if (FAILED(hr))
        return hr;
    provider->SetItemTypeTable(ModuleItemTypeTable());
    hr = provider->QueryInterface(IID_IobProvider, reinterpret_cast<void**>(out));
    if (FAILED(hr))
        delete provider;
    return hr;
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
