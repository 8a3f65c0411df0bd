// Common declarations of Ombrio's interfaces: the item record and interface placeholders.
#pragma once

#include <objbase.h>

// An interface position whose method the module never calls: it keeps its place in the vtable.
#define OB_RESERVED(position)                                                                                \
    virtual HRESULT STDMETHODCALLTYPE Reserved##position() {                                                 \
        return E_NOTIMPL;                                                                                    \
    }

// The item record by which Ombrio names a tree node; 52 bytes, laid out back to back in arrays.
struct BVIM {
    ULONG cbSize;
    BSTR bstrMachine;
    GUID guidObject;
    LONG lKind;
    GUID guidType;
    GUID* pTypeGuids;
    ULONG cTypeGuids;
};
static_assert(sizeof(BVIM) == 52);
static_assert(offsetof(BVIM, bstrMachine) == 4 && offsetof(BVIM, guidObject) == 8);
static_assert(offsetof(BVIM, lKind) == 24 && offsetof(BVIM, guidType) == 28);
static_assert(offsetof(BVIM, pTypeGuids) == 44 && offsetof(BVIM, cTypeGuids) == 48);

DECLARE_INTERFACE_ID(IEnumBVIM, "{827D9992-2923-4779-8F59-4282FE78D4F5}");
struct IEnumBVIM : public IUnknown {
    STDMETHOD(Next)(ULONG celt, BVIM* rgelt, ULONG* pceltFetched) PURE;
    STDMETHOD(Skip)(ULONG celt) PURE;
    STDMETHOD(Reset)() PURE;
    STDMETHOD(Clone)(IEnumBVIM** ppenum) PURE;
};
