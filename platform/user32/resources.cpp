// Strings and icons from a module's resources (RT_STRING, RT_GROUP_ICON and RT_ICON, found through
// FindResource), and the system's own icons.
#include "user_state.h"

#include <standin/gdi32.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <tuple>

namespace {

constexpr UINT kStringsPerBlock = 16;
constexpr WORD kFirstSystemIcon = 32512; // IDI_APPLICATION
constexpr WORD kLastSystemIcon = 32516;  // IDI_ASTERISK

// The resource's data and size; null when it is missing (FindResource has set the error).
const BYTE* ResourceData(HINSTANCE instance, LPCSTR name, LPCSTR type, DWORD& size) {
    HRSRC resource = FindResourceA(instance, name, type);
    if (!resource)
        return nullptr;
    size = SizeofResource(instance, resource);
    return static_cast<const BYTE*>(LockResource(LoadResource(instance, resource)));
}

WORD WordAt(const BYTE* at) {
    WORD value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

// A string of a string block: sixteen texts, each its length in UTF-16 units and then its units. False
// when the string is empty or missing, or the block ends early.
bool StringOf(HINSTANCE instance, UINT id, std::wstring& text) {
    DWORD size = 0;
    const BYTE* block = ResourceData(instance, MAKEINTRESOURCEA(id / kStringsPerBlock + 1), RT_STRING, size);
    if (!block)
        return false;
    size_t offset = 0;
    for (UINT i = 0; i < id % kStringsPerBlock; ++i) {
        if (offset + 2 > size)
            return false;
        offset += 2 + 2 * static_cast<size_t>(WordAt(block + offset));
    }
    if (offset + 2 > size)
        return false;
    const size_t length = WordAt(block + offset);
    if (length == 0 || offset + 2 + 2 * length > size) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return false;
    }
    std::u16string units(length, u'\0');
    std::memcpy(units.data(), block + offset + 2, 2 * length);
    for (size_t i = 0; i < length; ++i) {
        char32_t c = units[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < length && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000)
            c = 0x10000 + ((c - 0xD800) << 10) + (units[++i] - 0xDC00);
        text.push_back(static_cast<wchar_t>(c));
    }
    return true;
}

// An icon group: its pictures, each its size, colours, depth, bytes and the RT_ICON id that holds it.
#pragma pack(push, 2)
struct GroupEntry {
    BYTE width;
    BYTE height;
    BYTE colours;
    BYTE reserved;
    WORD planes;
    WORD bitCount;
    DWORD bytes;
    WORD id;
};
#pragma pack(pop)
constexpr size_t kGroupHeader = 6;

// The picture of the group that suits cx x cy best: the nearest size, then the greatest depth.
bool BestPicture(const BYTE* group, DWORD size, int cx, int cy, WORD& id) {
    if (size < kGroupHeader)
        return false;
    const size_t count = WordAt(group + 4);
    if (count == 0 || kGroupHeader + count * sizeof(GroupEntry) > size)
        return false;
    int bestDistance = 0;
    WORD bestDepth = 0;
    for (size_t i = 0; i < count; ++i) {
        GroupEntry entry;
        std::memcpy(&entry, group + kGroupHeader + i * sizeof entry, sizeof entry);
        // A size of 0 stands for 256.
        const int width = entry.width ? entry.width : 256;
        const int height = entry.height ? entry.height : 256;
        const int distance = std::abs(width - cx) + std::abs(height - cy);
        if (i == 0 || distance < bestDistance || (distance == bestDistance && entry.bitCount > bestDepth)) {
            bestDistance = distance;
            bestDepth = entry.bitCount;
            id = entry.id;
        }
    }
    return true;
}

std::string ModulePath(HINSTANCE instance) {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(instance, path, MAX_PATH);
    return path;
}

// The system's icons: a black picture with an opaque mask, 32 pixels square.
const std::vector<BYTE>& SystemIconPicture() {
    static const std::vector<BYTE> picture = [] {
        constexpr LONG size = 32;
        BITMAPINFOHEADER header{};
        header.biSize = sizeof header;
        header.biWidth = size;
        header.biHeight = 2 * size;
        header.biPlanes = 1;
        header.biBitCount = 1;
        std::vector<BYTE> bits(sizeof header + 2 * 4 + 2 * size * 4);
        std::memcpy(bits.data(), &header, sizeof header);
        return bits;
    }();
    return picture;
}

std::mutex sharedLock;
// Shared icons by module, id and size: loaded once, they stay valid.
std::map<std::tuple<std::string, UINT, int, int>, HICON>& SharedIcons() {
    static auto* icons = new std::map<std::tuple<std::string, UINT, int, int>, HICON>;
    return *icons;
}

HICON MakeIcon(HINSTANCE instance, LPCSTR name, int cx, int cy, bool shared) {
    const UINT id = LOWORD(reinterpret_cast<ULONG_PTR>(name));
    const bool system = !instance;
    if (system && (id < kFirstSystemIcon || id > kLastSystemIcon)) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    const user::IconOrigin origin{system ? std::string("user32.dll") : ModulePath(instance), id, shared};
    std::unique_lock guard(sharedLock, std::defer_lock);
    if (shared) {
        guard.lock();
        if (auto found = SharedIcons().find({origin.library, id, cx, cy}); found != SharedIcons().end())
            return found->second;
    }
    HICON icon = nullptr;
    if (system) {
        const std::vector<BYTE>& picture = SystemIconPicture();
        icon = user::IconFromResource(picture.data(), static_cast<DWORD>(picture.size()), cx, cy, origin);
    } else {
        DWORD size = 0;
        WORD picture = 0;
        const BYTE* group = ResourceData(instance, name, RT_GROUP_ICON, size);
        if (!group || !BestPicture(group, size, cx, cy, picture))
            return nullptr;
        const BYTE* bits = ResourceData(instance, MAKEINTRESOURCEA(picture), RT_ICON, size);
        icon = bits ? user::IconFromResource(bits, size, cx, cy, origin) : nullptr;
    }
    if (!icon)
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    else if (shared)
        SharedIcons()[{origin.library, id, cx, cy}] = icon;
    return icon;
}

} // namespace

extern "C" int WINAPI GetSystemMetrics(int nIndex) {
    switch (nIndex) {
    case SM_CXICON:
    case SM_CYICON:
        return 32;
    case SM_CXSMICON:
    case SM_CYSMICON:
        return 16;
    case SM_CXSCREEN:
        return standin::screenWidth;
    case SM_CYSCREEN:
        return standin::screenHeight;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
        return user::ScrollBarWidth();
    default:
        return 0;
    }
}

extern "C" HANDLE WINAPI LoadImageA(HINSTANCE hInst, LPCSTR name, UINT type, int cx, int cy, UINT fuLoad) {
    if (type != IMAGE_ICON || !IS_INTRESOURCE(name)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (cx == 0)
        cx = GetSystemMetrics(SM_CXICON);
    if (cy == 0)
        cy = GetSystemMetrics(SM_CYICON);
    return MakeIcon(hInst, name, cx, cy, (fuLoad & LR_SHARED) != 0);
}

extern "C" HICON WINAPI LoadIconA(HINSTANCE hInstance, LPCSTR lpIconName) {
    return static_cast<HICON>(LoadImageA(hInstance, lpIconName, IMAGE_ICON, 0, 0, LR_SHARED));
}

// Copies at most size - 1 bytes of the text, whole characters only, and a terminator; 0 when the string
// is empty or missing.
extern "C" int WINAPI LoadStringA(HINSTANCE hInstance, UINT uID, LPSTR lpBuffer, int cchBufferMax) {
    if (!lpBuffer || cchBufferMax <= 0)
        return 0;
    lpBuffer[0] = 0;
    std::wstring text;
    if (!StringOf(hInstance, uID, text))
        return 0;
    int length = 0;
    for (wchar_t c : text) {
        char character[8];
        const int bytes =
            WideCharToMultiByte(CP_ACP, 0, &c, 1, character, sizeof character, nullptr, nullptr);
        if (length + bytes > cchBufferMax - 1)
            break;
        std::memcpy(lpBuffer + length, character, static_cast<size_t>(bytes));
        length += bytes;
    }
    lpBuffer[length] = 0;
    return length;
}
