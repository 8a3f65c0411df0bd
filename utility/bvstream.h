// The utility library's byte stream interface.
#pragma once

#include <objbase.h>

// A byte stream. Positions and sizes are 32-bit inside every implementation: only the low 32 bits
// of an offset or size count, and a new position is reported with a high part of 0.
MIDL_INTERFACE("B623A19F-D1BE-42EA-9ED8-97BCF9744A4E")
IbvStream : public IUnknown {
    // A short read answers STG_E_NOMOREFILES; pcbRead may be null.
    STDMETHOD(Read)(void* pv, ULONG cb, ULONG* pcbRead) PURE;
    // pcbWritten may be null.
    STDMETHOD(Write)(const void* pv, ULONG cb, ULONG* pcbWritten) PURE;
    // Origin STREAM_SEEK_SET, STREAM_SEEK_CUR or STREAM_SEEK_END; plibNewPosition may be null.
    STDMETHOD(Seek)(LARGE_INTEGER dlibMove, DWORD dwOrigin, ULARGE_INTEGER * plibNewPosition) PURE;
    STDMETHOD(SetSize)(ULARGE_INTEGER libNewSize) PURE;
    STDMETHOD(Commit)() PURE;
};
__CRT_UUID_DECL(IbvStream, 0xB623A19F, 0xD1BE, 0x42EA, 0x9E, 0xD8, 0x97, 0xBC, 0xF9, 0x74, 0x4A, 0x4E)
