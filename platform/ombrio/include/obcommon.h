// Common declarations of Ombrio's interfaces: the item record and interface placeholders.
#pragma once

#include <objbase.h>

#include <cstddef>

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

DEFINE_GUID(IID_IEnumBVIM, 0x827D9992, 0x2923, 0x4779, 0x8F, 0x59, 0x42, 0x82, 0xFE, 0x78, 0xD4, 0xF5);
MIDL_INTERFACE("827D9992-2923-4779-8F59-4282FE78D4F5")
IEnumBVIM : public IUnknown {
    STDMETHOD(Next)(ULONG celt, BVIM * rgelt, ULONG * pceltFetched) PURE;
    STDMETHOD(Skip)(ULONG celt) PURE;
    STDMETHOD(Reset)() PURE;
    STDMETHOD(Clone)(IEnumBVIM * *ppenum) PURE;
};
__CRT_UUID_DECL(IEnumBVIM, 0x827D9992, 0x2923, 0x4779, 0x8F, 0x59, 0x42, 0x82, 0xFE, 0x78, 0xD4, 0xF5)
