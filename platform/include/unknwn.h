// IUnknown and the method-declaration macros of COM interfaces.
#pragma once

#include <guiddef.h>
#include <rpcndr.h>
#include <winerror.h>

// Macros that declare COM methods with the stdcall convention, and the two base interfaces built
// from them. An interface is a struct of pure virtual methods, so the order of declaration is the
// vtable layout its callers depend on. IUnknown's three methods take the first three slots and
// IClassFactory's two follow them.
#define STDMETHOD(method)        virtual HRESULT STDMETHODCALLTYPE method
#define STDMETHOD_(type, method) virtual type STDMETHODCALLTYPE method
#define STDMETHODIMP             HRESULT STDMETHODCALLTYPE
#define STDMETHODIMP_(type)      type STDMETHODCALLTYPE
#define STDAPI                   extern "C" HRESULT STDAPICALLTYPE
#define STDAPI_(type)            extern "C" type STDAPICALLTYPE
#define PURE                     = 0

DEFINE_GUID(IID_IUnknown, 0x00000000, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46);
MIDL_INTERFACE("00000000-0000-0000-C000-000000000046")
IUnknown {
    STDMETHOD(QueryInterface)(REFIID riid, void** ppvObject) PURE;
    STDMETHOD_(ULONG, AddRef)() PURE;
    STDMETHOD_(ULONG, Release)() PURE;

    // Takes the interface id from the pointer's own type, so the two cannot disagree. As a
    // template it is not virtual and adds no vtable slot.
    template <class Q> HRESULT QueryInterface(Q * *pp) {
        return QueryInterface(__uuidof(Q), (void**)pp);
    }
};
__CRT_UUID_DECL(IUnknown, 0x00000000, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46)
typedef IUnknown* LPUNKNOWN;

DEFINE_GUID(IID_IClassFactory, 0x00000001, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46);
MIDL_INTERFACE("00000001-0000-0000-C000-000000000046")
IClassFactory : public IUnknown {
    STDMETHOD(CreateInstance)(IUnknown * pUnkOuter, REFIID riid, void** ppvObject) PURE;
    STDMETHOD(LockServer)(BOOL fLock) PURE;
};
__CRT_UUID_DECL(IClassFactory, 0x00000001, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46)
