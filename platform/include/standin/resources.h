// Test and host interface of the stand-in's icons: what an icon handle stands for.
#pragma once

#include <windows.h>

#include <standin/kernel32.h>

#include <string>

namespace standin {

// What an icon loaded from a module's resources stands for: the module's file, the resource id, the
// picture's size, and (known to the stand-in only) whether it was loaded shared.
struct IconDescription {
    std::string library;
    UINT id;
    int width;
    int height;
    bool shared;
};
// False for an icon that was not loaded from a module's resources.
bool DescribeIcon(HICON icon, IconDescription& description);
// Icons handed out and not yet destroyed (shared icons count once each).
long LiveIcons();

} // namespace standin
