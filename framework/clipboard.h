// The clipboard formats items offer: the item format with the object id, the optional Streamvane and
// OPC texts, and the item's name as Unicode and plain text; their descriptions and enumerator.
#pragma once

#include <windows.h>
#include <atlcom.h>
#include <objidl.h>

#include <string>

// Names of the formats registered with the system; registered anew each time they are needed.
inline constexpr char kItemClipboardFormatName[] = "BvOmbrio";
inline constexpr char kStreamvaneClipboardFormatName[] = "BvStreamvane";
inline constexpr char kOPCClipboardFormatName[] = "BvOPC";

CLIPFORMAT obItemClipboardFormat();
CLIPFORMAT obStreamvaneClipboardFormat();
CLIPFORMAT obOPCClipboardFormat();

// The description of every format an item offers: content aspect, whole data, global memory.
FORMATETC obMakeFormatEtc(CLIPFORMAT format);

// No data: TYMED_NULL, no handle, no release object.
inline void obEmptyMedium(STGMEDIUM* medium) {
    medium->tymed = TYMED_NULL;
    medium->hGlobal = nullptr;
    medium->pUnkForRelease = nullptr;
}

// Fills an empty medium with a new block of zeroed global memory of `size` bytes and `fill` writes it;
// E_FAIL (the medium left empty) when the memory cannot be allocated.
template <class Fill> HRESULT obFillGlobalMedium(STGMEDIUM* medium, SIZE_T size, Fill fill);

// The wide text of an ANSI string with its terminating zero.
HRESULT obWideTextMedium(STGMEDIUM* medium, const std::string& text);
// A copy of the first `length` characters of a wide text, followed by a terminating zero.
HRESULT obWideCopyMedium(STGMEDIUM* medium, const wchar_t* text, SIZE_T length);
// The ANSI form of a wide text with its terminating zero; a null text counts as empty.
HRESULT obAnsiTextMedium(STGMEDIUM* medium, const wchar_t* text);
// The raw bytes.
HRESULT obBytesMedium(STGMEDIUM* medium, const void* data, SIZE_T size);

// The enumerator of the formats an item offers: copies of up to 20 descriptions and a cursor.
class CobpEnumFormatEtc : public IEnumFORMATETC, public CComObjectRootEx<CComMultiThreadModel> {
public:
    BEGIN_COM_MAP(CobpEnumFormatEtc)
    COM_INTERFACE_ENTRY(IEnumFORMATETC)
    END_COM_MAP()

    static constexpr ULONG kCapacity = 20;

    virtual ~CobpEnumFormatEtc() = default;

    // Stores a copy at the end; false when the enumerator is full.
    bool Add(const FORMATETC& format);

    STDMETHOD(Next)(ULONG celt, FORMATETC* rgelt, ULONG* pceltFetched) override;
    STDMETHOD(Skip)(ULONG celt) override;
    STDMETHOD(Reset)() override;
    // A new enumerator over the same entries at the same cursor.
    STDMETHOD(Clone)(IEnumFORMATETC** ppenum) override;

private:
    ULONG m_count = 0;
    ULONG m_cursor = 0;
    FORMATETC m_formats[kCapacity] = {};
};

template <class Fill> HRESULT obFillGlobalMedium(STGMEDIUM* medium, SIZE_T size, Fill fill) {
    obEmptyMedium(medium);
    HGLOBAL memory = GlobalAlloc(GMEM_ZEROINIT, size);
    if (!memory)
        return E_FAIL;
    void* data = GlobalLock(memory);
    if (!data) {
        GlobalFree(memory);
        return E_FAIL;
    }
    fill(data);
    GlobalUnlock(memory);
    medium->hGlobal = memory;
    medium->tymed = TYMED_HGLOBAL;
    return S_OK;
}
