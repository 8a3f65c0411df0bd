// A stream over nothing: writes vanish, reads fail.
#pragma once

#include "utility/bvstream.h"

#include <atlcom.h>

class CbvNULLStream;
// A null stream with one reference; throws the HRESULT (a CHResultError) when it cannot be made.
CbvNULLStream* bvCreateNullStream();

class CbvNULLStream : public CComObjectRootEx<CComMultiThreadModel>, public IbvStream {
public:
    BEGIN_COM_MAP(CbvNULLStream)
    COM_INTERFACE_ENTRY(IbvStream)
    END_COM_MAP()

    // E_FAIL; the count is not touched.
    STDMETHOD(Read)(void* pv, ULONG cb, ULONG* pcbRead) override;
    // S_OK; nothing is stored and the count is not touched.
    STDMETHOD(Write)(const void* pv, ULONG cb, ULONG* pcbWritten) override;
    // Always at position 0.
    STDMETHOD(Seek)(LARGE_INTEGER dlibMove, DWORD dwOrigin, ULARGE_INTEGER* plibNewPosition) override;
    STDMETHOD(SetSize)(ULARGE_INTEGER libNewSize) override;
    STDMETHOD(Commit)() override;
    virtual ~CbvNULLStream() = default;
};
