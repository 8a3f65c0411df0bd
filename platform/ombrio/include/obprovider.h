// The provider interfaces that a plug-in module implements for Ombrio.
#pragma once

#include <obcommon.h>

#include <cstddef>

// The record GetProviderInfo fills (all values 32-bit but the GUID at byte 8).
struct OBPROVIDERINFO {
    // The record starts with this value and not with a cbSize as OBEXPERTINFO does, so its length
    // is fixed at 52 bytes by agreement alone.
    ULONG dwVersion;
    ULONG dwReserved1;
    GUID guidProvider;
    ULONG dwReserved2;
    // Bytes 28 to 43; they keep dwFlags1 at 44.
    BYTE reserved[16];
    ULONG dwFlags1;
    ULONG dwFlags2;
};
// Two ULONGs (8), the GUID (16), one ULONG (4), 16 reserved bytes and two ULONGs (8) make 52. The
// record holds no pointers, so the sum does not depend on pointer size.
static_assert(sizeof(OBPROVIDERINFO) == 52);
static_assert(offsetof(OBPROVIDERINFO, guidProvider) == 8 && offsetof(OBPROVIDERINFO, dwReserved2) == 24);
static_assert(offsetof(OBPROVIDERINFO, dwFlags1) == 44 && offsetof(OBPROVIDERINFO, dwFlags2) == 48);

// DEFINE_GUID only declares the constant unless INITGUID is defined before it, so one source file
// of the module has to define it.
DEFINE_GUID(IID_IobProvider, 0xB7352CE0, 0xDAEF, 0x11D2, 0x95, 0x4B, 0x00, 0x60, 0x97, 0xB7, 0x7F, 0xC1);
// The provider implements this table, so the reserved methods need their exact parameter lists
// too: under 32-bit stdcall the callee removes the arguments, and a wrong count would unbalance
// the caller's stack.
MIDL_INTERFACE("B7352CE0-DAEF-11D2-954B-006097B77FC1")
IobProvider : public IUnknown {
    STDMETHOD(Initialize)(IUnknown * site, DWORD_PTR reserved1, IUnknown * host, DWORD_PTR reserved2) PURE;
    STDMETHOD(Terminate)() PURE;
    STDMETHOD(GetHostValue)(DWORD * value) PURE;
    STDMETHOD(SetHostValue)(DWORD value) PURE;
    STDMETHOD(Reserved7)(DWORD_PTR a, DWORD_PTR b, DWORD_PTR c) PURE;
    STDMETHOD(Reserved8)(DWORD_PTR a, DWORD_PTR b, DWORD_PTR c, DWORD_PTR d, DWORD_PTR e, DWORD_PTR f) PURE;
    STDMETHOD(Reserved9)(DWORD_PTR a, DWORD * value) PURE;
    STDMETHOD(GetItemTypes)(GUID * *types, ULONG * count) PURE;
    STDMETHOD(GetProviderInfo)(OBPROVIDERINFO * info) PURE;
    STDMETHOD(Reserved12)(DWORD * a, DWORD * b, DWORD_PTR c) PURE;
    STDMETHOD(CreateItem)(BVIM * record, IUnknown * outer, IUnknown * *item) PURE;
    STDMETHOD(CreateItemEx)
    (BVIM * record, IUnknown * parent, ULONG index, IUnknown * outer, IUnknown * *item) PURE;
};
__CRT_UUID_DECL(IobProvider, 0xB7352CE0, 0xDAEF, 0x11D2, 0x95, 0x4B, 0x00, 0x60, 0x97, 0xB7, 0x7F, 0xC1)

DEFINE_GUID(IID_IobProvider2, 0xE047C79C, 0x91EB, 0x4CB0, 0xAF, 0xEE, 0xBE, 0xC2, 0x8D, 0xF5, 0x0E, 0xA1);
// Extends the table of IobProvider, whose last method is at position 14, so SetSecondHostObject is
// at 15. A method added to the base would move it.
MIDL_INTERFACE("E047C79C-91EB-4CB0-AFEE-BEC28DF50EA1")
IobProvider2 : public IobProvider {
    STDMETHOD(SetSecondHostObject)(IUnknown * object) PURE;
};
__CRT_UUID_DECL(IobProvider2, 0xE047C79C, 0x91EB, 0x4CB0, 0xAF, 0xEE, 0xBE, 0xC2, 0x8D, 0xF5, 0x0E, 0xA1)

DEFINE_GUID(IID_IobQuestionableProvider, 0xB410A108, 0x717C, 0x4DEC, 0x9B, 0x21, 0x76, 0x3C, 0x17, 0xEB, 0x45,
            0x9A);
// Derives from IUnknown directly, so it has a vtable of its own and is obtained by QueryInterface,
// not by a cast from IobProvider. One count covers both arrays, so they must be of equal length.
MIDL_INTERFACE("B410A108-717C-4DEC-9B21-763C17EB459A")
IobQuestionableProvider : public IUnknown {
    STDMETHOD(GetRequirements)(GUID * *types, BSTR * *texts, ULONG * count) PURE;
};
__CRT_UUID_DECL(IobQuestionableProvider, 0xB410A108, 0x717C, 0x4DEC, 0x9B, 0x21, 0x76, 0x3C, 0x17, 0xEB, 0x45,
                0x9A)

DEFINE_GUID(IID_IobObjectDeleter, 0x7576FF69, 0x04D3, 0x4D82, 0xB0, 0xA5, 0x15, 0xD1, 0xCE, 0xE7, 0x18, 0xD9);
// Also a separate table, with its two methods at positions 3 and 4.
MIDL_INTERFACE("7576FF69-04D3-4D82-B0A5-15D1CEE718D9")
IobObjectDeleter : public IUnknown {
    STDMETHOD(Reserved3)(DWORD_PTR a, DWORD_PTR b, DWORD_PTR c) PURE;
    STDMETHOD(Reserved4)(DWORD_PTR a, DWORD_PTR b, DWORD_PTR c) PURE;
};
__CRT_UUID_DECL(IobObjectDeleter, 0x7576FF69, 0x04D3, 0x4D82, 0xB0, 0xA5, 0x15, 0xD1, 0xCE, 0xE7, 0x18, 0xD9)

// The signature of the module's export through which Ombrio obtains the provider.
typedef HRESULT(STDAPICALLTYPE* OBGETPROVIDER)(DWORD reserved, IobProvider** provider);
