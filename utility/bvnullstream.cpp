/*
 * Answers each stream call with a fixed result and keeps no state between calls, so they may come
 * in any order.
 */
#include "utility/bvnullstream.h"

#include "utility/bvstreamobject.h"

CbvNULLStream* bvCreateNullStream() {
    // Detach hands the reference to the caller, who must release it.
    return bvNewStreamObject<CbvNULLStream>().Detach();
}

STDMETHODIMP CbvNULLStream::Read(void*, ULONG, ULONG*) {
    return E_FAIL;
}

STDMETHODIMP CbvNULLStream::Write(const void*, ULONG, ULONG*) {
    return S_OK;
}

STDMETHODIMP CbvNULLStream::Seek(LARGE_INTEGER, DWORD, ULARGE_INTEGER* plibNewPosition) {
    if (plibNewPosition)
        plibNewPosition->QuadPart = 0;
    return S_OK;
}

STDMETHODIMP CbvNULLStream::SetSize(ULARGE_INTEGER) {
    return S_OK;
}

STDMETHODIMP CbvNULLStream::Commit() {
    return S_OK;
}
