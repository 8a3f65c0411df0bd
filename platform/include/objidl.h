// COM storage interfaces: sequential streams, streams and lock-bytes.
#pragma once

#include <unknwn.h>

// Declares the COM interfaces through which components exchange bytes and formatted data, with the
// records they pass. Streams keep a current position, lock-bytes take an offset with each call,
// and both describe themselves through Stat. For data transfer, a FORMATETC states what is wanted,
// a STGMEDIUM carries the result, and ReleaseStgMedium ends the receiver's use of it. The order of
// methods in an interface is its vtable layout, so methods cannot be moved, inserted or removed.
typedef struct tagSTATSTG {
    // Allocated by the object that answers Stat and freed by the caller with CoTaskMemFree;
    // STATFLAG_NONAME asks for no name and avoids the allocation.
    LPOLESTR pwcsName;
    DWORD type;
    ULARGE_INTEGER cbSize;
    FILETIME mtime;
    FILETIME ctime;
    FILETIME atime;
    DWORD grfMode;
    DWORD grfLocksSupported;
    CLSID clsid;
    DWORD grfStateBits;
    DWORD reserved;
} STATSTG;

#define STREAM_SEEK_SET  0
#define STREAM_SEEK_CUR  1
#define STREAM_SEEK_END  2
#define STGTY_STREAM     2
#define STGTY_LOCKBYTES  3
#define STATFLAG_DEFAULT 0
#define STATFLAG_NONAME  1

DEFINE_GUID(IID_ISequentialStream, 0x0C733A30, 0x2A1C, 0x11CE, 0xAD, 0xE5, 0x00, 0xAA, 0x00, 0x44, 0x77,
            0x3D);
// MIDL_INTERFACE expands to struct and drops the string, so the id that code uses comes from
// DEFINE_GUID and __CRT_UUID_DECL. An edit has to keep all three alike.
MIDL_INTERFACE("0C733A30-2A1C-11CE-ADE5-00AA0044773D")
ISequentialStream : public IUnknown {
    STDMETHOD(Read)(void* pv, ULONG cb, ULONG* pcbRead) PURE;
    STDMETHOD(Write)(const void* pv, ULONG cb, ULONG* pcbWritten) PURE;
};
__CRT_UUID_DECL(ISequentialStream, 0x0C733A30, 0x2A1C, 0x11CE, 0xAD, 0xE5, 0x00, 0xAA, 0x00, 0x44, 0x77, 0x3D)

DEFINE_GUID(IID_IStream, 0x0000000C, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46);
// The inherited methods come first in the vtable: IUnknown fills slots 0 to 2, Read and Write 3
// and 4, and Seek is slot 5.
MIDL_INTERFACE("0000000C-0000-0000-C000-000000000046")
IStream : public ISequentialStream {
    STDMETHOD(Seek)(LARGE_INTEGER dlibMove, DWORD dwOrigin, ULARGE_INTEGER * plibNewPosition) PURE;
    STDMETHOD(SetSize)(ULARGE_INTEGER libNewSize) PURE;
    STDMETHOD(CopyTo)
    (IStream * pstm, ULARGE_INTEGER cb, ULARGE_INTEGER * pcbRead, ULARGE_INTEGER * pcbWritten) PURE;
    STDMETHOD(Commit)(DWORD grfCommitFlags) PURE;
    STDMETHOD(Revert)() PURE;
    STDMETHOD(LockRegion)(ULARGE_INTEGER libOffset, ULARGE_INTEGER cb, DWORD dwLockType) PURE;
    STDMETHOD(UnlockRegion)(ULARGE_INTEGER libOffset, ULARGE_INTEGER cb, DWORD dwLockType) PURE;
    STDMETHOD(Stat)(STATSTG * pstatstg, DWORD grfStatFlag) PURE;
    STDMETHOD(Clone)(IStream * *ppstm) PURE;
};
__CRT_UUID_DECL(IStream, 0x0000000C, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46)
typedef IStream* LPSTREAM;

DEFINE_GUID(IID_ILockBytes, 0x0000000A, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46);
// There is no shared position, so ReadAt and WriteAt need no seek beforehand. It derives from
// IUnknown directly and cannot be used as a stream.
MIDL_INTERFACE("0000000A-0000-0000-C000-000000000046")
ILockBytes : public IUnknown {
    STDMETHOD(ReadAt)(ULARGE_INTEGER ulOffset, void* pv, ULONG cb, ULONG* pcbRead) PURE;
    STDMETHOD(WriteAt)(ULARGE_INTEGER ulOffset, const void* pv, ULONG cb, ULONG* pcbWritten) PURE;
    STDMETHOD(Flush)() PURE;
    STDMETHOD(SetSize)(ULARGE_INTEGER cb) PURE;
    STDMETHOD(LockRegion)(ULARGE_INTEGER libOffset, ULARGE_INTEGER cb, DWORD dwLockType) PURE;
    STDMETHOD(UnlockRegion)(ULARGE_INTEGER libOffset, ULARGE_INTEGER cb, DWORD dwLockType) PURE;
    STDMETHOD(Stat)(STATSTG * pstatstg, DWORD grfStatFlag) PURE;
};
__CRT_UUID_DECL(ILockBytes, 0x0000000A, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46)

// Data transfer: format descriptions, storage media and their enumerators.
typedef WORD CLIPFORMAT;
typedef struct tagDVTARGETDEVICE DVTARGETDEVICE;

typedef struct tagFORMATETC {
    CLIPFORMAT cfFormat;
    DVTARGETDEVICE* ptd;
    DWORD dwAspect;
    LONG lindex;
    // A set of acceptable media, which may be combined: TYMED_HGLOBAL | TYMED_ISTREAM is 5. In
    // STGMEDIUM the field of the same name holds the one medium actually used.
    DWORD tymed;
} FORMATETC, *LPFORMATETC;
// The 2-byte format is padded to 4, then come four 4-byte fields: 4 + 16 = 20. This holds only
// with 32-bit pointers.
static_assert(sizeof(FORMATETC) == 20);

typedef struct tagSTGMEDIUM {
    DWORD tymed;
    // tymed tells which member is valid: hGlobal for TYMED_HGLOBAL, pstm for TYMED_ISTREAM.
    // Reading the other one misreads the same bits.
    union {
        HGLOBAL hGlobal;
        IStream* pstm;
    };
    // When null, the receiver owns the data itself; otherwise this object's release stands in for
    // freeing it.
    IUnknown* pUnkForRelease;
} STGMEDIUM, *LPSTGMEDIUM;
static_assert(sizeof(STGMEDIUM) == 12);

#define DVASPECT_CONTENT 1
#define TYMED_NULL       0
#define TYMED_HGLOBAL    1
#define TYMED_ISTREAM    4
#define DATADIR_GET      1
#define DATADIR_SET      2

DEFINE_GUID(IID_IEnumFORMATETC, 0x00000103, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46);
// Next answers S_FALSE when it delivers fewer than celt elements, which still counts as success,
// so a loop checks for S_OK or uses the fetched count.
MIDL_INTERFACE("00000103-0000-0000-C000-000000000046")
IEnumFORMATETC : public IUnknown {
    STDMETHOD(Next)(ULONG celt, FORMATETC * rgelt, ULONG * pceltFetched) PURE;
    STDMETHOD(Skip)(ULONG celt) PURE;
    STDMETHOD(Reset)() PURE;
    STDMETHOD(Clone)(IEnumFORMATETC * *ppenum) PURE;
};
__CRT_UUID_DECL(IEnumFORMATETC, 0x00000103, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46)

DEFINE_GUID(IID_IEnumUnknown, 0x00000100, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46);
// Each pointer that Next delivers carries a reference, which the caller releases.
MIDL_INTERFACE("00000100-0000-0000-C000-000000000046")
IEnumUnknown : public IUnknown {
    STDMETHOD(Next)(ULONG celt, IUnknown * *rgelt, ULONG * pceltFetched) PURE;
    STDMETHOD(Skip)(ULONG celt) PURE;
    STDMETHOD(Reset)() PURE;
    STDMETHOD(Clone)(IEnumUnknown * *ppenum) PURE;
};
__CRT_UUID_DECL(IEnumUnknown, 0x00000100, 0x0000, 0x0000, 0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46)

extern "C" {
// Frees the medium's data (global memory, or the stream's reference), or releases its release
// object instead when it has one; the medium is left empty.
void WINAPI ReleaseStgMedium(LPSTGMEDIUM pmedium);
}
