// Resources of a library of the stand-in: its string table and icons, found by the loader through the
// library's exported StandinResourceTable. (The Windows build compiles them into the library's
// resources instead.)
#pragma once

#include <windows.h>

#include <standin/kernel32.h>

#include <string>

namespace standin {

struct StringResource {
    UINT id;
    const char* text; // UTF-8, the ANSI code page of the stand-in
};

struct IconResource {
    UINT id;
    const char* name; // what the icon shows, for listings
};

struct ResourceTable {
    const StringResource* strings;
    size_t stringCount;
    const IconResource* icons;
    size_t iconCount;
};

// What an icon handle stands for: the library it came from, its resource id and its size.
struct IconDescription {
    std::string library;
    UINT id;
    int width;
    int height;
    std::string name;
    bool shared;
};
bool DescribeIcon(HICON icon, IconDescription& description);
// Icons handed out and not yet destroyed (shared icons count once each).
long LiveIcons();

} // namespace standin

// Defines the calling library's resource table.
#define BV_RESOURCE_TABLE(strings, icons)                                                                    \
    extern "C" DECLSPEC_EXPORT const ::standin::ResourceTable StandinResourceTable;                          \
    const ::standin::ResourceTable StandinResourceTable = {strings, sizeof(strings) / sizeof(strings[0]),    \
                                                           icons, sizeof(icons) / sizeof(icons[0])}
