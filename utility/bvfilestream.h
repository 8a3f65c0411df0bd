// A stream over a file, kept open without sharing for the stream's whole life.
#pragma once

#include "utility/bvstream.h"

#include <atlcom.h>

#include <string>

class CbvFileStream;
// A stream on the file, or null when it cannot be opened. create: the file is made anew (emptied
// when it exists); otherwise write opens or creates it and read alone opens an existing file. Throws
// the HRESULT (a CHResultError) when the stream cannot be made.
CbvFileStream* bvCreateFileStream(const std::string& path, bool create, bool read, bool write);
// The same, the file being created or opened with the security attributes (tried once more without
// them when that fails).
CbvFileStream* bvCreateFileStream(const std::string& path, LPSECURITY_ATTRIBUTES securityAttributes,
                                  bool create, bool read, bool write);

class CbvFileStream : public CComObjectRootEx<CComMultiThreadModel>, public IbvStream {
public:
    BEGIN_COM_MAP(CbvFileStream)
    COM_INTERFACE_ENTRY(IbvStream)
    END_COM_MAP()

    // E_ACCESSDENIED when the stream was opened without read access.
    STDMETHOD(Read)(void* pv, ULONG cb, ULONG* pcbRead) override;
    // E_ACCESSDENIED when the stream was opened without write access; E_FAIL for a short write.
    STDMETHOD(Write)(const void* pv, ULONG cb, ULONG* pcbWritten) override;
    // From the end, the offset is added to the file's size. The position reported is the file
    // pointer (0xFFFFFFFF when it could not be moved); an unknown origin reports 0.
    STDMETHOD(Seek)(LARGE_INTEGER dlibMove, DWORD dwOrigin, ULARGE_INTEGER* plibNewPosition) override;
    // Only size 0 does anything: the file is opened anew, emptied, with the stream's own access.
    // E_ACCESSDENIED without write access.
    STDMETHOD(SetSize)(ULARGE_INTEGER libNewSize) override;
    STDMETHOD(Commit)() override;
    virtual ~CbvFileStream();

    // Opens the file (closing the one open before) and keeps the path and access whatever the
    // outcome; answers whether the file is open.
    bool Open(const std::string& path, bool create, bool read, bool write,
              LPSECURITY_ATTRIBUTES securityAttributes);

private:
    void Close();

    std::string m_strPath;
    HANDLE m_hFile = INVALID_HANDLE_VALUE;
    bool m_bReadable = false;
    bool m_bWritable = false;
};
