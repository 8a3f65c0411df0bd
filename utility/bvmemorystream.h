// A stream over a block of memory: a heap block (malloc) or a moveable global memory block.
#pragma once

#include "utility/bvstream.h"

#include <atlcom.h>

class CbvMemoryStream;
// An empty memory stream with one reference (global: over global memory); throws the HRESULT
// (a CHResultError) when it cannot be made.
CbvMemoryStream* bvCreateMemoryStream(bool global);

// The stream's size is the size of its storage: writing grows the storage by doubling it, so a
// stream can be larger than what was written into it (the grown part reads as zeros).
class CbvMemoryStream : public CComObjectRootEx<CComMultiThreadModel>, public IbvStream {
public:
    BEGIN_COM_MAP(CbvMemoryStream)
    COM_INTERFACE_ENTRY(IbvStream)
    END_COM_MAP()

    CbvMemoryStream() = default;

    STDMETHOD(Read)(void* pv, ULONG cb, ULONG* pcbRead) override;
    STDMETHOD(Write)(const void* pv, ULONG cb, ULONG* pcbWritten) override;
    // A position before the start is refused with STG_E_INVALIDFUNCTION and leaves the position;
    // one beyond the end is limited to the end.
    STDMETHOD(Seek)(LARGE_INTEGER dlibMove, DWORD dwOrigin, ULARGE_INTEGER* plibNewPosition) override;
    // Size 0 releases the storage; any other size makes the storage exactly that large.
    STDMETHOD(SetSize)(ULARGE_INTEGER libNewSize) override;
    STDMETHOD(Commit)() override;
    virtual ~CbvMemoryStream();

    // Takes a block from malloc as the storage (the stream frees or reallocates it); size
    // 0xFFFFFFFF takes the block's whole usable size (_msize), which may exceed what was asked
    // of malloc. The position goes to the start.
    void AttachBuffer(void* block, DWORD size);
    // Takes a global memory block as the storage and keeps it locked; answers its size.
    DWORD AttachHGlobal(HGLOBAL hGlobal);
    // Heap kind: answers the storage, which the caller then owns, and empties the stream.
    // Global kind: answers null and changes nothing.
    void* DetachBuffer();
    // Global kind: unlocks the block, answers it (the caller then owns it) and empties the stream.
    // Otherwise answers null.
    HGLOBAL DetachHGlobal();

protected:
    friend CbvMemoryStream* bvCreateMemoryStream(bool global);

    const BYTE* Start() const { return m_pStart; }
    DWORD Size() const { return static_cast<DWORD>(m_pEnd - m_pStart); }
    DWORD Offset() const { return static_cast<DWORD>(m_pPosition - m_pStart); }

private:
    // Makes the storage size bytes large, keeping its contents and the position's offset; the
    // storage is left as it was when that fails.
    bool Resize(DWORD size);
    BYTE* Reallocate(DWORD size);
    void ReleaseStorage();
    void Empty();

    bool m_bGlobal = false;
    HGLOBAL m_hGlobal = nullptr;
    BYTE* m_pStart = nullptr;
    BYTE* m_pEnd = nullptr;
    BYTE* m_pPosition = nullptr;
};
