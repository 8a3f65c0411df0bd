// Reads the binary resource format entry by entry, checking every size and offset against the end of
// the bytes before it is used.
#include "resource_file.h"

#include <cstring>

namespace {

constexpr size_t kFixedHeader = 8; // the data size and the header size
constexpr size_t kHeaderTail = 16; // data version, memory flags, language, version, characteristics
constexpr size_t kAlignment = 4;

WORD WordAt(const BYTE* at) {
    WORD value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

DWORD DwordAt(const BYTE* at) {
    DWORD value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

size_t Aligned(size_t offset) {
    return (offset + kAlignment - 1) / kAlignment * kAlignment;
}

char16_t Upper(char16_t c) {
    return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c;
}

// A type or name at `offset` within a header of `end` bytes: 0xFFFF and a number, or a text ending in
// a zero word. The offset moves past it; false when it does not end within the header.
bool ReadKey(const BYTE* header, size_t end, size_t& offset, standin::ResourceKey& key) {
    if (offset + 2 > end)
        return false;
    if (WordAt(header + offset) == 0xFFFF) {
        if (offset + 4 > end)
            return false;
        key.id = WordAt(header + offset + 2);
        offset += 4;
        return true;
    }
    for (; offset + 2 <= end; offset += 2) {
        const WORD c = WordAt(header + offset);
        if (c == 0) {
            offset += 2;
            return true;
        }
        key.text.push_back(Upper(static_cast<char16_t>(c)));
    }
    return false;
}

} // namespace

namespace standin {

std::optional<std::vector<ResourceEntry>> ReadResourceFile(const BYTE* bytes, size_t size) {
    std::vector<ResourceEntry> entries;
    for (size_t offset = 0; offset < size; offset = Aligned(offset)) {
        if (size - offset < kFixedHeader)
            return std::nullopt;
        const DWORD dataSize = DwordAt(bytes + offset);
        const DWORD headerSize = DwordAt(bytes + offset + 4);
        if (headerSize < kFixedHeader + kHeaderTail || headerSize > size - offset ||
            dataSize > size - offset - headerSize)
            return std::nullopt;
        const BYTE* header = bytes + offset;
        ResourceEntry entry{{}, {}, 0, header + headerSize, dataSize};
        size_t at = kFixedHeader;
        if (!ReadKey(header, headerSize, at, entry.type) || !ReadKey(header, headerSize, at, entry.name))
            return std::nullopt;
        at = Aligned(at);
        if (at + kHeaderTail > headerSize)
            return std::nullopt;
        entry.language = WordAt(header + at + 6);
        // The file begins with an empty entry of type and name 0.
        if (!(entry.type == ResourceKey{} && entry.name == ResourceKey{} && dataSize == 0))
            entries.push_back(std::move(entry));
        offset += headerSize + dataSize;
    }
    return entries;
}

ResourceKey ResourceKeyOf(LPCSTR typeOrName) {
    ResourceKey key;
    if (IS_INTRESOURCE(typeOrName)) {
        key.id = LOWORD(reinterpret_cast<ULONG_PTR>(typeOrName));
        return key;
    }
    if (typeOrName[0] == '#') {
        key.id = static_cast<WORD>(std::strtoul(typeOrName + 1, nullptr, 10));
        return key;
    }
    for (const char* c = typeOrName; *c; ++c)
        key.text.push_back(Upper(static_cast<unsigned char>(*c)));
    return key;
}

} // namespace standin
