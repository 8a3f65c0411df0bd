// The provider interfaces that a plug-in module implements for Ombrio.
#pragma once

#include <obcommon.h>

// The record GetProviderInfo fills (all values 32-bit but the GUID at byte 8).
struct OBPROVIDERINFO {
    ULONG dwVersion;
    ULONG dwReserved1;
    GUID guidProvider;
    ULONG dwReserved2;
    BYTE reserved[16];
    ULONG dwFlags1;
    ULONG dwFlags2;
};
static_assert(sizeof(OBPROVIDERINFO) == 52);
static_assert(offsetof(OBPROVIDERINFO, guidProvider) == 8 && offsetof(OBPROVIDERINFO, dwReserved2) == 24);
static_assert(offsetof(OBPROVIDERINFO, dwFlags1) == 44 && offsetof(OBPROVIDERINFO, dwFlags2) == 48);

DECLARE_INTERFACE_ID(IobProvider, "{B7352CE0-DAEF-11D2-954B-006097B77FC1}");
struct IobProvider : public IUnknown {
    STDMETHOD(Initialize)(IUnknown* site, DWORD_PTR reserved1, IUnknown* host, DWORD_PTR reserved2) PURE;
    STDMETHOD(Terminate)() PURE;
    STDMETHOD(GetHostValue)(DWORD* value) PURE;
    STDMETHOD(SetHostValue)(DWORD value) PURE;
    STDMETHOD(Reserved7)(DWORD_PTR a, DWORD_PTR b, DWORD_PTR c) PURE;
    STDMETHOD(Reserved8)(DWORD_PTR a, DWORD_PTR b, DWORD_PTR c, DWORD_PTR d, DWORD_PTR e, DWORD_PTR f) PURE;
    STDMETHOD(Reserved9)(DWORD_PTR a, DWORD* value) PURE;
    STDMETHOD(GetItemTypes)(GUID** types, ULONG* count) PURE;
    STDMETHOD(GetProviderInfo)(OBPROVIDERINFO* info) PURE;
    STDMETHOD(Reserved12)(DWORD* a, DWORD* b, DWORD_PTR c) PURE;
    STDMETHOD(CreateItem)(BVIM* record, IUnknown* outer, IUnknown** item) PURE;
    STDMETHOD(CreateItemEx)
    (BVIM* record, IUnknown* parent, ULONG index, IUnknown* outer, IUnknown** item) PURE;
};

DECLARE_INTERFACE_ID(IobProvider2, "{E047C79C-91EB-4CB0-AFEE-BEC28DF50EA1}");
struct IobProvider2 : public IobProvider {
    STDMETHOD(SetSecondHostObject)(IUnknown* object) PURE;
};

DECLARE_INTERFACE_ID(IobQuestionableProvider, "{B410A108-717C-4DEC-9B21-763C17EB459A}");
struct IobQuestionableProvider : public IUnknown {
    STDMETHOD(GetRequirements)(GUID** types, BSTR** texts, ULONG* count) PURE;
};

DECLARE_INTERFACE_ID(IobObjectDeleter, "{7576FF69-04D3-4D82-B0A5-15D1CEE718D9}");
struct IobObjectDeleter : public IUnknown {
    STDMETHOD(Reserved3)(DWORD_PTR a, DWORD_PTR b, DWORD_PTR c) PURE;
    STDMETHOD(Reserved4)(DWORD_PTR a, DWORD_PTR b, DWORD_PTR c) PURE;
};

// The signature of the module's export through which Ombrio obtains the provider.
typedef HRESULT(STDAPICALLTYPE* OBGETPROVIDER)(DWORD reserved, IobProvider** provider);
