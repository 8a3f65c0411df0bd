/*
 * Implements the stream on a Win32 file handle. The factory functions make the object and open it.
 * Reads, writes and seeks then share the one file pointer of m_hFile, and the path and access
 * rights that Open records let SetSize open the file again.
 */
#include "utility/bvfilestream.h"

#include "utility/bvstreamobject.h"

#include <iterator>

CbvFileStream* bvCreateFileStream(const std::string& path, bool create, bool read, bool write) {
    return bvCreateFileStream(path, nullptr, create, read, write);
}

CbvFileStream* bvCreateFileStream(const std::string& path, LPSECURITY_ATTRIBUTES securityAttributes,
                                  bool create, bool read, bool write) {
    CComPtr<CbvFileStream> stream = bvNewStreamObject<CbvFileStream>();
    // Detach hands the reference to the caller; when the open fails, the CComPtr releases the
    // object instead.
    return stream->Open(path, create, read, write, securityAttributes) ? stream.Detach() : nullptr;
}

CbvFileStream::~CbvFileStream() {
    Close();
}

bool CbvFileStream::Open(const std::string& path, bool create, bool read, bool write,
                         LPSECURITY_ATTRIBUTES securityAttributes) {
    Close();
    // Recorded before the open, since SetSize relies on them. SetSize passes m_strPath itself as
    // path, which the self-assignment leaves unchanged.
    m_strPath = path;
    m_bReadable = read;
    m_bWritable = write;
    const DWORD access = (read ? GENERIC_READ : 0) | (write ? GENERIC_WRITE : 0);
    // CREATE_ALWAYS empties an existing file, OPEN_ALWAYS keeps its contents or makes a new file,
    // and OPEN_EXISTING fails when there is none.
    const DWORD disposition = create ? CREATE_ALWAYS : write ? OPEN_ALWAYS : OPEN_EXISTING;
    m_hFile =
        CreateFileA(path.c_str(), access, 0, securityAttributes, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (m_hFile == INVALID_HANDLE_VALUE && securityAttributes)
        m_hFile = CreateFileA(path.c_str(), access, 0, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    return m_hFile != INVALID_HANDLE_VALUE;
}

void CbvFileStream::Close() {
    if (m_hFile != INVALID_HANDLE_VALUE)
        CloseHandle(m_hFile);
    // The reset makes a second Close do nothing, as when the destructor follows a failed open.
    m_hFile = INVALID_HANDLE_VALUE;
}

STDMETHODIMP CbvFileStream::Read(void* pv, ULONG cb, ULONG* pcbRead) {
    if (!m_bReadable)
        return E_ACCESSDENIED;
    DWORD count = 0;
    ReadFile(m_hFile, pv, cb, &count, nullptr);
    if (pcbRead)
        *pcbRead = count;
    // A read that meets the end still delivers its bytes and their count: 20 asked with 4 left
    // gives a count of 4 and STG_E_NOMOREFILES.
    return count == cb ? S_OK : STG_E_NOMOREFILES;
}

STDMETHODIMP CbvFileStream::Write(const void* pv, ULONG cb, ULONG* pcbWritten) {
    if (!m_bWritable)
        return E_ACCESSDENIED;
    DWORD count = 0;
    WriteFile(m_hFile, pv, cb, &count, nullptr);
    if (pcbWritten)
        *pcbWritten = count;
    return count == cb ? S_OK : E_FAIL;
}

STDMETHODIMP CbvFileStream::Seek(LARGE_INTEGER dlibMove, DWORD dwOrigin, ULARGE_INTEGER* plibNewPosition) {
    constexpr DWORD moveMethods[] = {FILE_BEGIN, FILE_CURRENT, FILE_END};
    DWORD position = 0;
    // Only the low 32 bits of the offset are used, as a signed value, so 0x100000002 moves to 2.
    // An unknown origin leaves the file pointer where it is.
    if (dwOrigin < std::size(moveMethods))
        position =
            SetFilePointer(m_hFile, static_cast<LONG>(dlibMove.u.LowPart), nullptr, moveMethods[dwOrigin]);
    if (plibNewPosition)
        plibNewPosition->QuadPart = position;
    return S_OK;
}

STDMETHODIMP CbvFileStream::SetSize(ULARGE_INTEGER libNewSize) {
    if (!m_bWritable)
        return E_ACCESSDENIED;
    if (libNewSize.u.LowPart != 0)
        return S_OK;
    Close();
    // Creating the file anew empties it and puts the pointer at 0.
    Open(m_strPath, true, m_bReadable, m_bWritable, nullptr);
    return S_OK;
}

STDMETHODIMP CbvFileStream::Commit() {
    FlushFileBuffers(m_hFile);
    return S_OK;
}
