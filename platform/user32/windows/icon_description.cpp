// What an icon handle stands for, as the system records it for an icon loaded from a module's
// resources: the module's file, the resource id and the picture's size. The system does not tell
// whether it was loaded shared.
#include <windows.h>

#include <standin/resources.h>

namespace standin {

namespace {

SIZE PictureSize(const ICONINFOEXA& info) {
    BITMAP bitmap{};
    if (info.hbmColor && GetObjectA(info.hbmColor, sizeof bitmap, &bitmap))
        return {bitmap.bmWidth, bitmap.bmHeight};
    // A monochrome icon keeps its picture and its mask in one bitmap of twice the height.
    if (info.hbmMask && GetObjectA(info.hbmMask, sizeof bitmap, &bitmap))
        return {bitmap.bmWidth, bitmap.bmHeight / 2};
    return {0, 0};
}

} // namespace

bool DescribeIcon(HICON icon, IconDescription& description) {
    ICONINFOEXA info{};
    info.cbSize = sizeof info;
    if (!icon || !GetIconInfoExA(icon, &info))
        return false;
    const SIZE size = PictureSize(info);
    if (info.hbmColor)
        DeleteObject(info.hbmColor);
    if (info.hbmMask)
        DeleteObject(info.hbmMask);
    if (!info.szModName[0] || info.szResName[0])
        return false;
    description = {info.szModName, info.wResID, static_cast<int>(size.cx), static_cast<int>(size.cy), false};
    return true;
}

} // namespace standin
