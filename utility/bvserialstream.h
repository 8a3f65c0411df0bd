// Typed reading and writing on an IbvStream. What an out-stream writes starts with a 13-byte header:
// the writer's byte-order marker (one byte, 0 from this library) and three 32-bit header values.
// Values are written in the writer's own order (least significant byte first); a reader whose marker
// differs reverses every typed multi-byte value it reads. Raw byte runs are never reversed.
#pragma once

#include "utility/bvstream.h"
#include "utility/bvstreamexception.h"

// The stream, held without a reference, with the header values and byte order of what it carries.
class CbvStreamBase {
public:
    // Sets the header values that new stream objects take; answers value1.
    static DWORD SetDefaultHeader(DWORD value1, DWORD value2, DWORD value3);

    virtual ~CbvStreamBase() = default;

    IbvStream* GetStream() const { return m_pStream; }
    DWORD GetHeaderValue1() const { return m_dwHeaderValue1; }
    DWORD GetHeaderValue2() const { return m_dwHeaderValue2; }
    DWORD GetHeaderValue3() const { return m_dwHeaderValue3; }
    // The byte-order marker of the data this object reads or writes.
    LONG GetByteOrder() const { return m_nByteOrder; }

protected:
    // The stream with the default header values and the library's byte order.
    explicit CbvStreamBase(IbvStream* stream);
    CbvStreamBase(IbvStream* stream, DWORD value1, DWORD value2, DWORD value3);

    bool IsForeignOrder() const;

    IbvStream* m_pStream;
    DWORD m_dwHeaderValue1;
    DWORD m_dwHeaderValue2;
    DWORD m_dwHeaderValue3;
    LONG m_nByteOrder;
};

// Reads a header when it is made, then typed values. A typed read that meets the end of the stream
// throws CbvEndOfStreamException; other failures leave the value as the read left it.
class CbvInStream : public CbvStreamBase {
public:
    explicit CbvInStream(IbvStream* stream);
    // On the other object's stream, at its position (an in-stream made from another reads a header
    // of its own too).
    explicit CbvInStream(const CbvStreamBase& other);
    CbvInStream(const CbvInStream& other) : CbvInStream(static_cast<const CbvStreamBase&>(other)) {}
    CbvInStream& operator=(const CbvInStream&) = delete;
    ~CbvInStream() override = default;

    CbvInStream& operator>>(bool& value);
    CbvInStream& operator>>(BYTE& value);
    CbvInStream& operator>>(int& value);
    CbvInStream& operator>>(UINT& value);
    CbvInStream& operator>>(LONG& value);
    CbvInStream& operator>>(DWORD& value);

    // The stream's own Read: no reversal, no exception.
    HRESULT ReadRaw(void* buffer, ULONG count);

private:
    void ReadHeader();
    void ReadValue(void* value, ULONG size);
};

// Writes a header when it is made, then typed values. A typed write that fails throws
// CbvStreamException. Every out-stream writes its own header, so nested records carry one each.
class CbvOutStream : public CbvStreamBase {
public:
    explicit CbvOutStream(IbvStream* stream);
    CbvOutStream(IbvStream* stream, DWORD value1, DWORD value2, DWORD value3);
    // On the other object's stream, with its header values (an out-stream made from another writes a
    // header of its own too).
    explicit CbvOutStream(const CbvStreamBase& other);
    CbvOutStream(const CbvOutStream& other) : CbvOutStream(static_cast<const CbvStreamBase&>(other)) {}
    CbvOutStream& operator=(const CbvOutStream&) = delete;
    CbvOutStream(const CbvStreamBase& other, DWORD value1, DWORD value2, DWORD value3);
    ~CbvOutStream() override = default;

    CbvOutStream& operator<<(bool value);
    CbvOutStream& operator<<(BYTE value);
    CbvOutStream& operator<<(int value);
    CbvOutStream& operator<<(UINT value);
    CbvOutStream& operator<<(LONG value);
    CbvOutStream& operator<<(DWORD value);

    // The stream's own Write: no exception.
    HRESULT WriteRaw(const void* buffer, ULONG count);

private:
    void WriteHeader();
    void WriteValue(const void* value, ULONG size);
};
