/*
 * Turns stream calls into calls at explicit offsets of a lock-bytes object, which has no position
 * of its own. Reads and writes go to the current position and then pass their count to Advance,
 * which keeps position and size in step; seeks touch just these two numbers and not the object.
 */
#include "utility/bvlockbytesstream.h"

#include "utility/bvstreamobject.h"

namespace {
ULARGE_INTEGER At(DWORD position) {
    ULARGE_INTEGER at{};
    at.QuadPart = position;
    return at;
}
} // namespace

CbvLockBytesStream* bvCreateLockBytesStream(ILockBytes* lockBytes) {
    CComPtr<CbvLockBytesStream> stream = bvNewStreamObject<CbvLockBytesStream>();
    stream->m_pLockBytes = lockBytes;
    // Detach gives up the reference without releasing it, so the caller owns it and must release
    // it.
    return stream.Detach();
}

CbvLockBytesStream::~CbvLockBytesStream() {
    if (!m_pLockBytes)
        return;
    // The member pointer lets go after this body has run, so the object is still held during the
    // flush.
    m_pLockBytes->Flush();
}

STDMETHODIMP CbvLockBytesStream::Read(void* pv, ULONG cb, ULONG* pcbRead) {
    ULONG local = 0;
    // The result and the new position depend on the count, so a local one stands in when the
    // caller passes none.
    ULONG* counted = pcbRead ? pcbRead : &local;
    *counted = 0;
    const HRESULT hr = m_pLockBytes->ReadAt(At(m_dwPosition), pv, cb, counted);
    Advance(hr, *counted);
    // The count alone decides: 200 bytes of 250 give STG_E_NOMOREFILES.
    return *counted == cb ? S_OK : STG_E_NOMOREFILES;
}

STDMETHODIMP CbvLockBytesStream::Write(const void* pv, ULONG cb, ULONG* pcbWritten) {
    ULONG local = 0;
    ULONG* counted = pcbWritten ? pcbWritten : &local;
    *counted = 0;
    const HRESULT hr = m_pLockBytes->WriteAt(At(m_dwPosition), pv, cb, counted);
    Advance(hr, *counted);
    return *counted == cb ? S_OK : E_FAIL;
}

STDMETHODIMP CbvLockBytesStream::Seek(LARGE_INTEGER dlibMove, DWORD dwOrigin,
                                      ULARGE_INTEGER* plibNewPosition) {
    const DWORD offset = dlibMove.u.LowPart;
    switch (dwOrigin) {
    case STREAM_SEEK_SET:
        m_dwPosition = offset;
        break;
    case STREAM_SEEK_CUR:
        // Unsigned addition wraps, so a negative move works: 40 plus 0xFFFFFFFB is 35.
        m_dwPosition += offset;
        break;
    case STREAM_SEEK_END:
        // The offset counts back from the end: size 30 and offset 10 give 20.
        m_dwPosition = m_dwSize - offset;
        break;
    default:
        break;
    }
    if (m_dwPosition > m_dwSize)
        m_dwPosition = m_dwSize;
    if (plibNewPosition)
        *plibNewPosition = At(m_dwPosition);
    return S_OK;
}

STDMETHODIMP CbvLockBytesStream::SetSize(ULARGE_INTEGER libNewSize) {
    const HRESULT hr = m_pLockBytes->SetSize(libNewSize);
    // A refused size leaves position and size as they were.
    if (FAILED(hr))
        return hr;
    m_dwSize = libNewSize.u.LowPart;
    if (m_dwPosition > m_dwSize)
        m_dwPosition = m_dwSize;
    return hr;
}

STDMETHODIMP CbvLockBytesStream::Commit() {
    m_pLockBytes->Flush();
    return S_OK;
}

void CbvLockBytesStream::Advance(HRESULT hr, ULONG count) {
    if (SUCCEEDED(hr))
        m_dwPosition += count;
    if (m_dwPosition > m_dwSize)
        m_dwSize = m_dwPosition;
}
