// The item's clipboard: the formats it offers, in order, and the data of each in global memory.
#include "framework/clipboard.h"
#include "framework/item.h"

namespace {

// Frees the item's clipboard name however the producer ends.
class ScopedName {
public:
    ~ScopedName() { SysFreeString(m_name); }
    BSTR* operator&() { return &m_name; }
    BSTR Get() const { return m_name; }

private:
    BSTR m_name = nullptr;
};

// For producers that stop before obFillGlobalMedium, which would have emptied the medium: the
// caller must not find stale fields beside a result without data.
HRESULT EmptyMedium(STGMEDIUM* medium, HRESULT result) {
    obEmptyMedium(medium);
    return result;
}

} // namespace

STDMETHODIMP CobItemUI::GetData(FORMATETC* format, STGMEDIUM* medium) {
    if (!format || !medium)
        return E_POINTER;
    // The medium the caller asks for is not looked at: the data always travel in global memory.
    const CLIPFORMAT requested = format->cfFormat;
    if (requested == obItemClipboardFormat())
        return GetItemFormatData(format, medium);
    if (requested == CF_UNICODETEXT)
        return GetUnicodeTextData(format, medium);
    if (requested == CF_TEXT)
        return GetTextData(format, medium);
    // An optional format that is not offered matches nothing further down and ends in E_UNEXPECTED
    // with the medium untouched, just like an unknown format.
    if (requested == obStreamvaneClipboardFormat() && OffersStreamvaneFormat())
        return GetStreamvaneText(format, medium);
    if (requested == obOPCClipboardFormat() && OffersOPCFormat())
        return GetOPCText(format, medium);
    return E_UNEXPECTED;
}

STDMETHODIMP CobItemUI::EnumFormatEtc(DWORD direction, IEnumFORMATETC** formats) {
    if (!formats)
        return E_POINTER;
    *formats = nullptr;
    if (direction != DATADIR_GET)
        return E_FAIL;
    CComObject<CobpEnumFormatEtc>* created = nullptr;
    if (FAILED(CComObject<CobpEnumFormatEtc>::CreateInstance(&created)))
        return E_OUTOFMEMORY;
    // Takes the first reference to the new object, whose count starts at zero. QueryInterface adds
    // the caller's, which alone remains on return; if it fails, the enumerator goes with this one.
    const CComPtr<CComObject<CobpEnumFormatEtc>> enumerator(created);
    const HRESULT hr = enumerator.QueryInterface(formats);
    if (FAILED(hr))
        return hr;
    // The interface already handed out belongs to this same object, so the entries appear in it.
    // At most 5 go into room for 20, hence no check of Add. The order matters to a consumer that
    // takes the first format it can use.
    enumerator->Add(obMakeFormatEtc(obItemClipboardFormat()));
    if (OffersStreamvaneFormat())
        enumerator->Add(obMakeFormatEtc(obStreamvaneClipboardFormat()));
    if (OffersOPCFormat())
        enumerator->Add(obMakeFormatEtc(obOPCClipboardFormat()));
    enumerator->Add(obMakeFormatEtc(CF_UNICODETEXT));
    enumerator->Add(obMakeFormatEtc(CF_TEXT));
    return S_OK;
}

// Decides by clipboard format alone and has to keep to the conditions of GetData and
// EnumFormatEtc. S_OK does not promise data: text is accepted here even when the item has no name.
STDMETHODIMP CobItemUI::QueryGetData(FORMATETC* format) {
    if (!format)
        return E_POINTER;
    const CLIPFORMAT requested = format->cfFormat;
    if (requested == obItemClipboardFormat() || requested == CF_TEXT || requested == CF_UNICODETEXT)
        return S_OK;
    if (requested == obStreamvaneClipboardFormat())
        return OffersStreamvaneFormat() ? S_OK : E_UNEXPECTED;
    if (requested == obOPCClipboardFormat())
        return OffersOPCFormat() ? S_OK : E_UNEXPECTED;
    return E_UNEXPECTED;
}

HRESULT CobItemUI::GetItemFormatData(FORMATETC*, STGMEDIUM* medium) {
    return obBytesMedium(medium, &m_objectId, sizeof(m_objectId));
}

HRESULT CobItemUI::GetStreamvaneText(FORMATETC*, STGMEDIUM* medium) {
    std::string text;
    if (!GetStreamvaneString(&text))
        return EmptyMedium(medium, E_FAIL);
    return obWideTextMedium(medium, text);
}

HRESULT CobItemUI::GetOPCText(FORMATETC*, STGMEDIUM* medium) {
    std::string text;
    if (!GetOPCString(&text))
        return EmptyMedium(medium, E_FAIL);
    return obWideTextMedium(medium, text);
}

HRESULT CobItemUI::GetTextData(FORMATETC*, STGMEDIUM* medium) {
    ScopedName name;
    HRESULT hr = GetClipboardName(&name);
    // S_FALSE, the answer of an item without a name, is a success code, so a FAILED test would let
    // it through to the conversion.
    if (hr != S_OK)
        return EmptyMedium(medium, hr);
    return obAnsiTextMedium(medium, name.Get());
}

HRESULT CobItemUI::GetUnicodeTextData(FORMATETC*, STGMEDIUM* medium) {
    ScopedName name;
    HRESULT hr = GetClipboardName(&name);
    if (hr != S_OK)
        return EmptyMedium(medium, hr);
    // SysStringLen gives 0 for a null BSTR, and obWideCopyMedium then hands out just the
    // terminator.
    return obWideCopyMedium(medium, name.Get(), SysStringLen(name.Get()));
}
