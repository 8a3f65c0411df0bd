// BSTRs and COM error objects.
#pragma once

#include <unknwn.h>

// Declares COM's length-prefixed strings and its error objects. A BSTR points at its first
// character, with the byte length stored just before it, so it must come from the Sys functions
// and be freed by SysFreeString. To report an error, a component fills an object through
// ICreateErrorInfo and passes its IErrorInfo to SetErrorInfo; the caller collects it with
// GetErrorInfo.
typedef OLECHAR* BSTR;
typedef BSTR* LPBSTR;

extern "C" {
BSTR WINAPI SysAllocString(const OLECHAR* psz);
// Counts characters and copies zeros among them, where SysAllocString stops at the first zero.
BSTR WINAPI SysAllocStringLen(const OLECHAR* strIn, UINT ui);
BSTR WINAPI SysAllocStringByteLen(LPCSTR psz, UINT len);
void WINAPI SysFreeString(BSTR bstrString);
UINT WINAPI SysStringLen(BSTR pbstr);
// Counts bytes, not characters: for "abc" it gives 6 and SysStringLen 3.
UINT WINAPI SysStringByteLen(BSTR bstr);
// The old string is replaced, so other copies of the old pointer become invalid.
INT WINAPI SysReAllocString(BSTR* pbstr, const OLECHAR* psz);
}

DEFINE_GUID(IID_IErrorInfo, 0x1CF2B120, 0x547D, 0x101B, 0x8E, 0x65, 0x08, 0x00, 0x2B, 0x2B, 0xD1, 0x19);
MIDL_INTERFACE("1CF2B120-547D-101B-8E65-08002B2BD119")
IErrorInfo : public IUnknown {
    STDMETHOD(GetGUID)(GUID * pGUID) PURE;
    STDMETHOD(GetSource)(BSTR * pBstrSource) PURE;
    STDMETHOD(GetDescription)(BSTR * pBstrDescription) PURE;
    STDMETHOD(GetHelpFile)(BSTR * pBstrHelpFile) PURE;
    STDMETHOD(GetHelpContext)(DWORD * pdwHelpContext) PURE;
};
__CRT_UUID_DECL(IErrorInfo, 0x1CF2B120, 0x547D, 0x101B, 0x8E, 0x65, 0x08, 0x00, 0x2B, 0x2B, 0xD1, 0x19)

DEFINE_GUID(IID_ICreateErrorInfo, 0x22F03340, 0x547D, 0x101B, 0x8E, 0x65, 0x08, 0x00, 0x2B, 0x2B, 0xD1, 0x19);
MIDL_INTERFACE("22F03340-547D-101B-8E65-08002B2BD119")
ICreateErrorInfo : public IUnknown {
    STDMETHOD(SetGUID)(REFGUID rguid) PURE;
    STDMETHOD(SetSource)(LPOLESTR szSource) PURE;
    STDMETHOD(SetDescription)(LPOLESTR szDescription) PURE;
    STDMETHOD(SetHelpFile)(LPOLESTR szHelpFile) PURE;
    STDMETHOD(SetHelpContext)(DWORD dwHelpContext) PURE;
};
__CRT_UUID_DECL(ICreateErrorInfo, 0x22F03340, 0x547D, 0x101B, 0x8E, 0x65, 0x08, 0x00, 0x2B, 0x2B, 0xD1, 0x19)

DEFINE_GUID(IID_ISupportErrorInfo, 0xDF0B3D60, 0x548F, 0x101B, 0x8E, 0x65, 0x08, 0x00, 0x2B, 0x2B, 0xD1,
            0x19);
// A "no" is S_FALSE, which SUCCEEDED accepts, so compare with S_OK.
MIDL_INTERFACE("DF0B3D60-548F-101B-8E65-08002B2BD119")
ISupportErrorInfo : public IUnknown {
    STDMETHOD(InterfaceSupportsErrorInfo)(REFIID riid) PURE;
};
__CRT_UUID_DECL(ISupportErrorInfo, 0xDF0B3D60, 0x548F, 0x101B, 0x8E, 0x65, 0x08, 0x00, 0x2B, 0x2B, 0xD1, 0x19)

extern "C" {
// Hands over the thread's error object and clears it, so a second call finds none and returns
// S_FALSE.
HRESULT WINAPI GetErrorInfo(ULONG dwReserved, IErrorInfo** pperrinfo);
HRESULT WINAPI SetErrorInfo(ULONG dwReserved, IErrorInfo* perrinfo);
HRESULT WINAPI CreateErrorInfo(ICreateErrorInfo** pperrinfo);
}
