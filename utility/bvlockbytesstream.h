// A stream over an OLE lock-bytes object.
#pragma once

#include "utility/bvstream.h"

#include <atlcom.h>
#include <objidl.h>

class CbvLockBytesStream;
// A stream over the object, which it keeps a reference of its own to; throws the HRESULT (a
// CHResultError) when it cannot be made.
CbvLockBytesStream* bvCreateLockBytesStream(ILockBytes* lockBytes);

// The stream does not ask the object for its size: the size starts at 0 and is the highest position
// read or written, or the last size set; seeks are limited to it.
class CbvLockBytesStream : public CComObjectRootEx<CComMultiThreadModel>, public IbvStream {
public:
    BEGIN_COM_MAP(CbvLockBytesStream)
    COM_INTERFACE_ENTRY(IbvStream)
    END_COM_MAP()

    STDMETHOD(Read)(void* pv, ULONG cb, ULONG* pcbRead) override;
    STDMETHOD(Write)(const void* pv, ULONG cb, ULONG* pcbWritten) override;
    STDMETHOD(Seek)(LARGE_INTEGER dlibMove, DWORD dwOrigin, ULARGE_INTEGER* plibNewPosition) override;
    // Passes the full 64-bit size to the object.
    STDMETHOD(SetSize)(ULARGE_INTEGER libNewSize) override;
    // Flushes the object; S_OK whatever it answers.
    STDMETHOD(Commit)() override;
    // Flushes and releases the object.
    virtual ~CbvLockBytesStream();

private:
    friend CbvLockBytesStream* bvCreateLockBytesStream(ILockBytes* lockBytes);

    // Moves the position by the count transferred and raises the size to it.
    void Advance(HRESULT hr, ULONG count);

    DWORD m_dwPosition = 0;
    DWORD m_dwSize = 0;
    CComPtr<ILockBytes> m_pLockBytes;
};
