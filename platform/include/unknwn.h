// IUnknown and the method-declaration macros of COM interfaces.
#pragma once

#include <guiddef.h>
#include <winerror.h>

#define STDMETHOD(method)        virtual HRESULT STDMETHODCALLTYPE method
#define STDMETHOD_(type, method) virtual type STDMETHODCALLTYPE method
#define STDMETHODIMP             HRESULT STDMETHODCALLTYPE
#define STDMETHODIMP_(type)      type STDMETHODCALLTYPE
#define STDAPI                   extern "C" HRESULT STDAPICALLTYPE
#define STDAPI_(type)            extern "C" type STDAPICALLTYPE
#define PURE                     = 0

DECLARE_INTERFACE_ID(IUnknown, "{00000000-0000-0000-C000-000000000046}");
struct IUnknown {
    STDMETHOD(QueryInterface)(REFIID riid, void** ppvObject) PURE;
    STDMETHOD_(ULONG, AddRef)() PURE;
    STDMETHOD_(ULONG, Release)() PURE;

    template <class Q> HRESULT QueryInterface(Q** pp) { return QueryInterface(__uuidof(Q), (void**)pp); }
};
typedef IUnknown* LPUNKNOWN;

DECLARE_INTERFACE_ID(IClassFactory, "{00000001-0000-0000-C000-000000000046}");
struct IClassFactory : public IUnknown {
    STDMETHOD(CreateInstance)(IUnknown* pUnkOuter, REFIID riid, void** ppvObject) PURE;
    STDMETHOD(LockServer)(BOOL fLock) PURE;
};
