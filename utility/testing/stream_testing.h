// Helpers for the stream tests: positions and whole contents.
#pragma once

#include "utility/bvstream.h"

#include <vector>

namespace streamtesting {

inline LARGE_INTEGER Offset(LONGLONG offset) {
    LARGE_INTEGER value{};
    value.QuadPart = offset;
    return value;
}

inline ULARGE_INTEGER Size(ULONGLONG size) {
    ULARGE_INTEGER value{};
    value.QuadPart = size;
    return value;
}

// The position after the seek.
inline ULONGLONG SeekTo(IbvStream* stream, LONGLONG offset, DWORD origin) {
    ULARGE_INTEGER position{};
    position.QuadPart = 0xDEADBEEF;
    stream->Seek(Offset(offset), origin, &position);
    return position.QuadPart;
}

inline ULONGLONG Position(IbvStream* stream) {
    return SeekTo(stream, 0, STREAM_SEEK_CUR);
}

// Every byte from the start to the end; leaves the position at the end.
inline std::vector<BYTE> ReadAll(IbvStream* stream) {
    SeekTo(stream, 0, STREAM_SEEK_SET);
    std::vector<BYTE> bytes;
    BYTE byte = 0;
    ULONG read = 0;
    while (stream->Read(&byte, 1, &read) == S_OK && read == 1)
        bytes.push_back(byte);
    return bytes;
}

inline HRESULT WriteBytes(IbvStream* stream, const std::vector<BYTE>& bytes, ULONG* written = nullptr) {
    return stream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), written);
}

} // namespace streamtesting
