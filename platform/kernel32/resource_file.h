// The binary resource format (.res) that the resource compiler writes: a sequence of entries, each a
// header (its data size, its header size, its type and name, each a number or a UTF-16 text, its
// language) and its data, aligned to 32-bit words. The stand-in's libraries carry their resources in
// this format; the reader takes nothing of it on trust.
#pragma once

#include <windows.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace standin {

// A type or name: a number (id), or a text (upper case, as the platform compares them).
struct ResourceKey {
    WORD id = 0;
    std::u16string text;

    bool operator==(const ResourceKey&) const = default;
};

struct ResourceEntry {
    ResourceKey type;
    ResourceKey name;
    WORD language;
    const BYTE* data;
    DWORD size;
};

// The entries of the bytes, in order, without the empty entry that begins a file; nothing when the bytes
// are not in the format (a header or data beyond the end, a text without its end, a header too short).
std::optional<std::vector<ResourceEntry>> ReadResourceFile(const BYTE* bytes, size_t size);

// The key that a type or name argument of FindResource stands for: MAKEINTRESOURCE(id), "#id" or a name.
ResourceKey ResourceKeyOf(LPCSTR typeOrName);

} // namespace standin
