/*
 * Implements the single-record enumerator and the functions that create both kinds. One flag,
 * m_pending, is its whole position: Next and Skip clear it, Reset sets it. Created objects start
 * without a reference, so they go into a CComPtr at once.
 */
#include "framework/bvim_enumerators.h"
#include "utility/hresult_error.h"

// With a count of 0 nothing is copied: the caller's array may have no room.
STDMETHODIMP CobpEnumSingleBVIM::Next(ULONG celt, BVIM* rgelt, ULONG* pceltFetched) {
    bool deliver = m_pending && celt != 0;
    if (deliver) {
        CBVIM::Copy(rgelt[0], m_item);
        m_pending = false;
    }
    if (pceltFetched)
        *pceltFetched = deliver ? 1 : 0;
    return deliver ? S_OK : S_FALSE;
}

STDMETHODIMP CobpEnumSingleBVIM::Skip(ULONG celt) {
    // Only a count of 1 can be met; any other, 0 included, gives S_FALSE and keeps the record
    // pending.
    if (celt != 1 || !m_pending)
        return S_FALSE;
    m_pending = false;
    return S_OK;
}

STDMETHODIMP CobpEnumSingleBVIM::Reset() {
    m_pending = true;
    return S_OK;
}

STDMETHODIMP CobpEnumSingleBVIM::Clone(IEnumBVIM** ppenum) {
    if (!ppenum)
        return E_POINTER;
    CComObject<CobpEnumSingleBVIM>* created = nullptr;
    HRESULT hr = CComObject<CobpEnumSingleBVIM>::CreateInstance(&created);
    if (FAILED(hr))
        return hr;
    // Holds the clone, so that it is destroyed if QueryInterface fails.
    CComPtr<CComObject<CobpEnumSingleBVIM>> clone(created);
    // Only the record is passed on, so the clone starts pending even if this enumerator is used
    // up.
    clone->SetItem(m_item);
    return clone->QueryInterface(IID_IEnumBVIM, reinterpret_cast<void**>(ppenum));
}

namespace {
template <class Enumerator> CComPtr<CComObject<Enumerator>> CreateEnumerator() {
    CComObject<Enumerator>* enumerator = nullptr;
    const HRESULT hr = CComObject<Enumerator>::CreateInstance(&enumerator);
    if (FAILED(hr) || !enumerator)
        throw CHResultError(FAILED(hr) ? hr : E_OUTOFMEMORY);
    return enumerator;
}
} // namespace

CComPtr<CComObject<CobpEnumSingleBVIM>> CreateSingleBVIMEnumerator() {
    return CreateEnumerator<CobpEnumSingleBVIM>();
}

CComPtr<CComObject<CobpEnumBVIMList>> CreateBVIMEnumerator() {
    return CreateEnumerator<CobpEnumBVIMList>();
}
