/*
 * Moves typed values between variables and an IbvStream. A constructor first settles the stream
 * and header values in the base, then reads or writes the header at once, so a successfully made
 * object stands just behind its header. The typed operators go through ReadValue or WriteValue,
 * which turn stream errors into exceptions and, on reading, put foreign byte order right. The
 * position lives in the stream, so objects that share one stream continue where the last one
 * stopped.
 */
#include "utility/bvserialstream.h"

#include <algorithm>

namespace {

// The byte-order marker of data written by this library.
constexpr LONG libraryByteOrder = 0;

struct HeaderValues {
    DWORD value1 = 0;
    DWORD value2 = 0;
    DWORD value3 = 0;
};

// A local static is built at its first use, so a stream object made during static initialisation
// elsewhere still finds it ready.
HeaderValues& DefaultHeader() {
    static HeaderValues values;
    return values;
}

} // namespace

// Objects already made keep their own copies; only later constructions see the new values.
DWORD CbvStreamBase::SetDefaultHeader(DWORD value1, DWORD value2, DWORD value3) {
    DefaultHeader() = {value1, value2, value3};
    return value1;
}

CbvStreamBase::CbvStreamBase(IbvStream* stream)
    : CbvStreamBase(stream, DefaultHeader().value1, DefaultHeader().value2, DefaultHeader().value3) {}

CbvStreamBase::CbvStreamBase(IbvStream* stream, DWORD value1, DWORD value2, DWORD value3)
    : m_pStream(stream), m_dwHeaderValue1(value1), m_dwHeaderValue2(value2), m_dwHeaderValue3(value3),
      m_nByteOrder(libraryByteOrder) {}

bool CbvStreamBase::IsForeignOrder() const {
    return m_nByteOrder != libraryByteOrder;
}

CbvInStream::CbvInStream(IbvStream* stream) : CbvStreamBase(stream) {
    ReadHeader();
}

CbvInStream::CbvInStream(const CbvStreamBase& other) : CbvStreamBase(other.GetStream()) {
    ReadHeader();
}

// The byte order must be set between the marker and the three values, because ReadValue consults
// it. After marker 1 the bytes 0 0 0 2 are reversed and give 2.
void CbvInStream::ReadHeader() {
    BYTE marker = 0;
    *this >> marker;
    m_nByteOrder = marker;
    *this >> m_dwHeaderValue1 >> m_dwHeaderValue2 >> m_dwHeaderValue3;
}

void CbvInStream::ReadValue(void* value, ULONG size) {
    ULONG count = 0;
    if (m_pStream->Read(value, size, &count) == STG_E_NOMOREFILES)
        throw CbvEndOfStreamException();
    if (IsForeignOrder()) {
        // Reversing in place turns 0A 0B 0C 0D into 0D 0C 0B 0A, which a little-endian machine
        // reads as 0x0A0B0C0D. A single byte stays as it is.
        BYTE* bytes = static_cast<BYTE*>(value);
        std::reverse(bytes, bytes + size);
    }
}

// Goes through a BYTE because the stream may carry a byte other than 0 or 1, which must not be
// stored in a bool directly.
CbvInStream& CbvInStream::operator>>(bool& value) {
    BYTE byte = 0;
    ReadValue(&byte, 1);
    value = byte != 0;
    return *this;
}

CbvInStream& CbvInStream::operator>>(BYTE& value) {
    ReadValue(&value, 1);
    return *this;
}

CbvInStream& CbvInStream::operator>>(int& value) {
    ReadValue(&value, 4);
    return *this;
}

CbvInStream& CbvInStream::operator>>(UINT& value) {
    ReadValue(&value, 4);
    return *this;
}

// LONG and int are distinct types of the same size, so each needs its own overload.
CbvInStream& CbvInStream::operator>>(LONG& value) {
    ReadValue(&value, 4);
    return *this;
}

CbvInStream& CbvInStream::operator>>(DWORD& value) {
    ReadValue(&value, 4);
    return *this;
}

HRESULT CbvInStream::ReadRaw(void* buffer, ULONG count) {
    return m_pStream->Read(buffer, count, nullptr);
}

CbvOutStream::CbvOutStream(IbvStream* stream) : CbvStreamBase(stream) {
    WriteHeader();
}

CbvOutStream::CbvOutStream(IbvStream* stream, DWORD value1, DWORD value2, DWORD value3)
    : CbvStreamBase(stream, value1, value2, value3) {
    WriteHeader();
}

// The byte order is not taken over: made from a reader of foreign data, this writer still uses
// marker 0.
CbvOutStream::CbvOutStream(const CbvStreamBase& other)
    : CbvStreamBase(other.GetStream(), other.GetHeaderValue1(), other.GetHeaderValue2(),
                    other.GetHeaderValue3()) {
    WriteHeader();
}

CbvOutStream::CbvOutStream(const CbvStreamBase& other, DWORD value1, DWORD value2, DWORD value3)
    : CbvStreamBase(other.GetStream(), value1, value2, value3) {
    WriteHeader();
}

// The cast selects the one-byte overload. As a LONG the marker would take four bytes, and the
// header 16 instead of 13.
void CbvOutStream::WriteHeader() {
    *this << static_cast<BYTE>(m_nByteOrder) << m_dwHeaderValue1 << m_dwHeaderValue2 << m_dwHeaderValue3;
}

void CbvOutStream::WriteValue(const void* value, ULONG size) {
    ULONG count = 0;
    if (FAILED(m_pStream->Write(value, size, &count)))
        throw CbvStreamException();
}

CbvOutStream& CbvOutStream::operator<<(bool value) {
    const BYTE byte = value ? 1 : 0;
    WriteValue(&byte, 1);
    return *this;
}

CbvOutStream& CbvOutStream::operator<<(BYTE value) {
    WriteValue(&value, 1);
    return *this;
}

CbvOutStream& CbvOutStream::operator<<(int value) {
    WriteValue(&value, 4);
    return *this;
}

CbvOutStream& CbvOutStream::operator<<(UINT value) {
    WriteValue(&value, 4);
    return *this;
}

CbvOutStream& CbvOutStream::operator<<(LONG value) {
    WriteValue(&value, 4);
    return *this;
}

CbvOutStream& CbvOutStream::operator<<(DWORD value) {
    WriteValue(&value, 4);
    return *this;
}

HRESULT CbvOutStream::WriteRaw(const void* buffer, ULONG count) {
    return m_pStream->Write(buffer, count, nullptr);
}
