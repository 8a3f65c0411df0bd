// The module's exports: Ombrio's way in, and an in-process COM server that offers no class.
#include "core/motion_provider.h"

#include <afxwin.h>

#include <new>

extern "C" DECLSPEC_EXPORT HRESULT STDAPICALLTYPE obGetProvider(DWORD, IobProvider** out) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (!out)
        return E_POINTER;
    *out = nullptr;
    CComObject<CAxivaneUIProvider>* provider = nullptr;
    HRESULT hr = CComObject<CAxivaneUIProvider>::CreateInstance(&provider);
    if (FAILED(hr))
        return hr;
    hr = provider->QueryInterface(IID_IobProvider, reinterpret_cast<void**>(out));
    if (FAILED(hr))
        delete provider;
    return hr;
}

extern "C" DECLSPEC_EXPORT HRESULT STDAPICALLTYPE DllCanUnloadNow() {
    return _Module.DllCanUnloadNow();
}

extern "C" DECLSPEC_EXPORT HRESULT STDAPICALLTYPE DllGetClassObject(REFCLSID clsid, REFIID iid, void** out) {
    return _Module.GetClassObject(clsid, iid, out);
}

// DllUnregisterServer is this same function under a second name.
extern "C" DECLSPEC_EXPORT HRESULT STDAPICALLTYPE DllRegisterServer() {
    return SELFREG_E_CLASS;
}
extern "C" DECLSPEC_EXPORT HRESULT STDAPICALLTYPE DllUnregisterServer()
    __attribute__((alias("DllRegisterServer")));
