// Clipboard formats, the global memory that carries their data, and the enumerator of formats.
#include "framework/clipboard.h"

#include <algorithm>
#include <cstring>

// Windows gives the same id for the same name in every process, so repeated calls agree and
// nothing has to be cached. Ids of registered formats lie in 0xC000 to 0xFFFF, so the cast from
// UINT loses nothing.
CLIPFORMAT obItemClipboardFormat() {
    return static_cast<CLIPFORMAT>(RegisterClipboardFormatA(kItemClipboardFormatName));
}

CLIPFORMAT obStreamvaneClipboardFormat() {
    return static_cast<CLIPFORMAT>(RegisterClipboardFormatA(kStreamvaneClipboardFormatName));
}

CLIPFORMAT obOPCClipboardFormat() {
    return static_cast<CLIPFORMAT>(RegisterClipboardFormatA(kOPCClipboardFormatName));
}

FORMATETC obMakeFormatEtc(CLIPFORMAT format) {
    return FORMATETC{format, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
}

HRESULT obWideTextMedium(STGMEDIUM* medium, const std::string& text) {
    // An ANSI string never has more characters than bytes, so one wide character a byte is room enough.
    const int capacity = static_cast<int>(text.size()) + 1;
    return obFillGlobalMedium(medium, capacity * sizeof(WCHAR), [&](void* data) {
        // The length -1 converts up to and including the terminating zero. In a multi-byte code
        // page the text can need fewer characters than `capacity`; the rest stays zero because the
        // block came zeroed.
        MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, static_cast<LPWSTR>(data), capacity);
    });
}

HRESULT obWideCopyMedium(STGMEDIUM* medium, const wchar_t* text, SIZE_T length) {
    return obFillGlobalMedium(medium, (length + 1) * sizeof(WCHAR), [&](void* data) {
        // With length 0 the text may be null, which memcpy must not be given. The terminator needs
        // no write, as the block starts zeroed.
        if (length)
            std::memcpy(data, text, length * sizeof(WCHAR));
    });
}

HRESULT obAnsiTextMedium(STGMEDIUM* medium, const wchar_t* text) {
    const wchar_t* source = text ? text : L"";
    // A call without a buffer returns the bytes needed, terminator included, so even an empty text
    // gives 1 and 0 means failure.
    const int size = WideCharToMultiByte(CP_ACP, 0, source, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 0)
        return E_FAIL;
    return obFillGlobalMedium(medium, size, [&](void* data) {
        WideCharToMultiByte(CP_ACP, 0, source, -1, static_cast<LPSTR>(data), size, nullptr, nullptr);
    });
}

HRESULT obBytesMedium(STGMEDIUM* medium, const void* data, SIZE_T size) {
    return obFillGlobalMedium(medium, size, [&](void* block) { std::memcpy(block, data, size); });
}

bool CobpEnumFormatEtc::Add(const FORMATETC& format) {
    if (m_count == kCapacity)
        return false;
    m_formats[m_count++] = format;
    return true;
}

STDMETHODIMP CobpEnumFormatEtc::Next(ULONG celt, FORMATETC* rgelt, ULONG* pceltFetched) {
    if (!rgelt && celt)
        return E_POINTER;
    // The cursor never passes m_count, so the unsigned subtraction cannot wrap. With 3 entries,
    // cursor 1 and celt 5, 2 are copied and the answer is S_FALSE.
    const ULONG copied = std::min(celt, m_count - m_cursor);
    std::copy(m_formats + m_cursor, m_formats + m_cursor + copied, rgelt);
    m_cursor += copied;
    if (pceltFetched)
        *pceltFetched = copied;
    return copied == celt ? S_OK : S_FALSE;
}

STDMETHODIMP CobpEnumFormatEtc::Skip(ULONG celt) {
    // Compared with the remainder, since m_cursor + celt could wrap for a huge celt.
    if (celt <= m_count - m_cursor) {
        m_cursor += celt;
        return S_OK;
    }
    m_cursor = m_count;
    return S_FALSE;
}

STDMETHODIMP CobpEnumFormatEtc::Reset() {
    m_cursor = 0;
    return S_OK;
}

STDMETHODIMP CobpEnumFormatEtc::Clone(IEnumFORMATETC** ppenum) {
    if (!ppenum)
        return E_POINTER;
    *ppenum = nullptr;
    CComObject<CobpEnumFormatEtc>* clone = nullptr;
    HRESULT hr = CComObject<CobpEnumFormatEtc>::CreateInstance(&clone);
    if (FAILED(hr))
        return hr;
    // CreateInstance returns an object with a reference count of zero. This reference destroys the
    // clone if QueryInterface fails and otherwise leaves the caller's as the only one.
    CComPtr<CComObject<CobpEnumFormatEtc>> held(clone);
    std::copy(m_formats, m_formats + m_count, clone->m_formats);
    clone->m_count = m_count;
    clone->m_cursor = m_cursor;
    return held.QueryInterface(ppenum);
}
