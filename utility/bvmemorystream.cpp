/*
 * A growing byte stream in memory, kept either in a malloc block or in a locked global memory
 * handle; m_bGlobal says which and so decides how storage is resized, freed and detached. Three
 * pointers mark start, end and position, and all are null while the stream is empty. Writes and
 * SetSize grow through Resize, which puts the pointers right after the block has moved. Attaching
 * takes over a caller's memory and detaching gives it back, leaving the stream empty.
 */
#include "utility/bvmemorystream.h"

#include "utility/bvstreamobject.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <malloc.h>

namespace {
constexpr DWORD firstStorageSize = 64;
// Serves as the largest size a write may grow to, and in AttachBuffer as the request to ask the
// heap for the block's size.
constexpr DWORD wholeBlock = 0xFFFFFFFF;
} // namespace

CbvMemoryStream* bvCreateMemoryStream(bool global) {
    CComPtr<CbvMemoryStream> stream = bvNewStreamObject<CbvMemoryStream>();
    stream->m_bGlobal = global;
    return stream.Detach();
}

CbvMemoryStream::~CbvMemoryStream() {
    ReleaseStorage();
}

STDMETHODIMP CbvMemoryStream::Read(void* pv, ULONG cb, ULONG* pcbRead) {
    const DWORD count = std::min<DWORD>(cb, static_cast<DWORD>(m_pEnd - m_pPosition));
    // The pointers are null in an empty stream, and memcpy must not get null even for 0 bytes.
    if (count)
        std::memcpy(pv, m_pPosition, count);
    m_pPosition += count;
    if (pcbRead)
        *pcbRead = count;
    return count == cb ? S_OK : STG_E_NOMOREFILES;
}

STDMETHODIMP CbvMemoryStream::Write(const void* pv, ULONG cb, ULONG* pcbWritten) {
    // Summed in 64 bits, so a position near the 32-bit limit plus cb cannot wrap to a small
    // number.
    const ULONGLONG needed = ULONGLONG{Offset()} + cb;
    if (needed > Size()) {
        // Doubles until the data fits: 100 bytes into an empty stream take 64, then 128. The size
        // becomes 128, and the 28 bytes behind the data are zero.
        ULONGLONG size = Size() ? 2 * ULONGLONG{Size()} : firstStorageSize;
        while (size < needed)
            size *= 2;
        if (size > wholeBlock || !Resize(static_cast<DWORD>(size))) {
            if (pcbWritten)
                *pcbWritten = 0;
            return E_FAIL;
        }
    }
    if (cb)
        std::memcpy(m_pPosition, pv, cb);
    m_pPosition += cb;
    if (pcbWritten)
        *pcbWritten = cb;
    return S_OK;
}

STDMETHODIMP CbvMemoryStream::Seek(LARGE_INTEGER dlibMove, DWORD dwOrigin, ULARGE_INTEGER* plibNewPosition) {
    // The low half is read as signed, so a move can go backwards.
    const LONG offset = static_cast<LONG>(dlibMove.u.LowPart);
    LONGLONG target = Offset();
    switch (dwOrigin) {
    case STREAM_SEEK_SET:
        target = offset;
        break;
    case STREAM_SEEK_CUR:
        target += offset;
        break;
    case STREAM_SEEK_END:
        target = LONGLONG{Size()} - offset;
        break;
    default:
        break;
    }
    HRESULT hr = S_OK;
    // A target before the start is refused and leaves the position alone; one past the end stops
    // at the end.
    if (target < 0)
        hr = STG_E_INVALIDFUNCTION;
    else
        m_pPosition = m_pStart + std::min<LONGLONG>(target, Size());
    if (plibNewPosition)
        plibNewPosition->QuadPart = Offset();
    return hr;
}

STDMETHODIMP CbvMemoryStream::SetSize(ULARGE_INTEGER libNewSize) {
    const DWORD size = libNewSize.u.LowPart;
    // Handled apart, since a realloc to 0 bytes may free the block and return null, which Resize
    // would take for a failure.
    if (size == 0) {
        ReleaseStorage();
        return S_OK;
    }
    return Resize(size) ? S_OK : E_FAIL;
}

STDMETHODIMP CbvMemoryStream::Commit() {
    return S_OK;
}

void CbvMemoryStream::AttachBuffer(void* block, DWORD size) {
    // Comes before m_bGlobal changes, because the flag still tells how the old storage must be
    // freed.
    ReleaseStorage();
    m_bGlobal = false;
    if (!block)
        return;
    // The stream now owns the block and will use realloc and free on it, so it must come from
    // malloc.
    m_pStart = m_pPosition = static_cast<BYTE*>(block);
    m_pEnd = m_pStart + (size == wholeBlock ? _msize(block) : size);
}

DWORD CbvMemoryStream::AttachHGlobal(HGLOBAL hGlobal) {
    ReleaseStorage();
    m_bGlobal = true;
    m_hGlobal = hGlobal;
    // The lock is held for as long as the stream has the handle, since the pointers lead into the
    // locked memory.
    BYTE* start = static_cast<BYTE*>(GlobalLock(hGlobal));
    const DWORD size = start ? static_cast<DWORD>(GlobalSize(hGlobal)) : 0;
    m_pStart = m_pPosition = start;
    m_pEnd = start + size;
    return size;
}

void* CbvMemoryStream::DetachBuffer() {
    if (m_bGlobal)
        return nullptr;
    void* block = m_pStart;
    // Forgets the block without freeing it; the caller now owns it.
    Empty();
    return block;
}

HGLOBAL CbvMemoryStream::DetachHGlobal() {
    if (!m_bGlobal || !m_hGlobal)
        return nullptr;
    HGLOBAL hGlobal = m_hGlobal;
    GlobalUnlock(hGlobal);
    Empty();
    return hGlobal;
}

bool CbvMemoryStream::Resize(DWORD size) {
    // Taken as a number, because the block may move and the old pointers would then be useless.
    const DWORD offset = Offset();
    const DWORD oldSize = Size();
    BYTE* start = Reallocate(size);
    if (!start)
        return false;
    // New memory has undefined content; growing from 64 to 128 clears bytes 64 to 127.
    if (size > oldSize)
        std::memset(start + oldSize, 0, size - oldSize);
    m_pStart = start;
    m_pEnd = start + size;
    m_pPosition = start + std::min(offset, size);
    return true;
}

// The storage at its new size, or null when it cannot be had (the old storage then stays, locked
// again at the address that the stream's pointers are moved to).
BYTE* CbvMemoryStream::Reallocate(DWORD size) {
    if (!m_bGlobal)
        return static_cast<BYTE*>(std::realloc(m_pStart, size));
    if (!m_hGlobal) {
        HGLOBAL hGlobal = GlobalAlloc(GMEM_MOVEABLE, size);
        BYTE* start = hGlobal ? static_cast<BYTE*>(GlobalLock(hGlobal)) : nullptr;
        if (start)
            m_hGlobal = hGlobal;
        else if (hGlobal)
            GlobalFree(hGlobal);
        return start;
    }
    // Unlocked first, so that the system is free to move the block while resizing it.
    GlobalUnlock(m_hGlobal);
    HGLOBAL hGlobal = GlobalReAlloc(m_hGlobal, size, GMEM_MOVEABLE);
    if (hGlobal)
        m_hGlobal = hGlobal;
    // A failed GlobalReAlloc leaves the old handle valid, so this locks whichever one the stream
    // now has.
    BYTE* start = static_cast<BYTE*>(GlobalLock(m_hGlobal));
    if (hGlobal)
        return start;
    const DWORD offset = Offset();
    m_pEnd = start + Size();
    m_pPosition = start + offset;
    // Set last, because Size() and Offset() above still measure from the old start.
    m_pStart = start;
    return nullptr;
}

void CbvMemoryStream::ReleaseStorage() {
    if (!m_bGlobal) {
        std::free(m_pStart);
    } else if (m_hGlobal) {
        GlobalUnlock(m_hGlobal);
        GlobalFree(m_hGlobal);
    }
    Empty();
}

// Leaves m_bGlobal alone, so an emptied stream goes on with the same kind of storage.
void CbvMemoryStream::Empty() {
    m_hGlobal = nullptr;
    m_pStart = m_pEnd = m_pPosition = nullptr;
}
