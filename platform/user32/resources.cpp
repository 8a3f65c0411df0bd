// Strings and icons from a library's resource table; the system's own icons.
#include "user_state.h"

#include <standin/gdi32.h>
#include <standin/resources.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <tuple>

namespace {

struct Icon {
    standin::IconDescription description;
};

std::mutex iconLock;
std::map<Icon*, std::unique_ptr<Icon>>& Icons() {
    static std::map<Icon*, std::unique_ptr<Icon>> icons;
    return icons;
}
// Keyed by resource id and size first, so that most lookups compare no library name.
using SharedIconKey = std::tuple<UINT, int, int, std::string>;
std::map<SharedIconKey, Icon*>& SharedIcons() {
    static std::map<SharedIconKey, Icon*> shared;
    return shared;
}

const standin::IconResource kSystemIcons[] = {
    {32512, "application"}, {32513, "hand"}, {32514, "question"}, {32515, "exclamation"}, {32516, "asterisk"},
};

const standin::ResourceTable* TableOf(HINSTANCE instance) {
    return reinterpret_cast<const standin::ResourceTable*>(GetProcAddress(instance, "StandinResourceTable"));
}

std::string LibraryName(HINSTANCE instance) {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(instance, path, MAX_PATH);
    return path;
}

const standin::IconResource* FindIcon(HINSTANCE instance, UINT id) {
    const standin::IconResource* icons = kSystemIcons;
    size_t count = sizeof kSystemIcons / sizeof kSystemIcons[0];
    if (instance) {
        const standin::ResourceTable* table = TableOf(instance);
        if (!table)
            return nullptr;
        icons = table->icons;
        count = table->iconCount;
    }
    for (size_t i = 0; i < count; ++i)
        if (icons[i].id == id)
            return &icons[i];
    return nullptr;
}

HICON MakeIcon(HINSTANCE instance, UINT id, int cx, int cy, bool shared) {
    const standin::IconResource* resource = FindIcon(instance, id);
    if (!resource) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    std::string library = instance ? LibraryName(instance) : "system";
    std::lock_guard guard(iconLock);
    SharedIconKey key{id, cx, cy, library};
    if (shared)
        if (auto found = SharedIcons().find(key); found != SharedIcons().end())
            return reinterpret_cast<HICON>(found->second);
    auto icon = std::make_unique<Icon>();
    icon->description = {library, id, cx, cy, resource->name, shared};
    Icon* handle = icon.get();
    Icons()[handle] = std::move(icon);
    if (shared)
        SharedIcons()[key] = handle;
    return reinterpret_cast<HICON>(handle);
}

} // namespace

namespace standin {

bool DescribeIcon(HICON icon, IconDescription& description) {
    std::lock_guard guard(iconLock);
    auto found = Icons().find(reinterpret_cast<Icon*>(icon));
    if (found == Icons().end())
        return false;
    description = found->second->description;
    return true;
}

long LiveIcons() {
    std::lock_guard guard(iconLock);
    return static_cast<long>(Icons().size());
}

} // namespace standin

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
    return MakeIcon(hInst, LOWORD(name), cx, cy, (fuLoad & LR_SHARED) != 0);
}

extern "C" HICON WINAPI LoadIconA(HINSTANCE hInstance, LPCSTR lpIconName) {
    return static_cast<HICON>(LoadImageA(hInstance, lpIconName, IMAGE_ICON, 0, 0, LR_SHARED));
}

// Shared icons belong to the system and stay valid. DestroyIcon (icon.cpp) comes here for every icon
// that was not built from bitmaps.
BOOL user::DestroyResourceIcon(HICON hIcon) {
    std::lock_guard guard(iconLock);
    auto found = Icons().find(reinterpret_cast<Icon*>(hIcon));
    if (found == Icons().end())
        return FALSE;
    if (!found->second->description.shared)
        Icons().erase(found);
    return TRUE;
}

// Copies at most size - 1 characters and a terminator; 0 when the string is missing.
extern "C" int WINAPI LoadStringA(HINSTANCE hInstance, UINT uID, LPSTR lpBuffer, int cchBufferMax) {
    if (!lpBuffer || cchBufferMax <= 0)
        return 0;
    lpBuffer[0] = 0;
    const standin::ResourceTable* table = hInstance ? TableOf(hInstance) : nullptr;
    if (!table)
        return 0;
    for (size_t i = 0; i < table->stringCount; ++i) {
        if (table->strings[i].id != uID)
            continue;
        size_t length = std::min(std::strlen(table->strings[i].text), static_cast<size_t>(cchBufferMax - 1));
        std::memcpy(lpBuffer, table->strings[i].text, length);
        lpBuffer[length] = 0;
        return static_cast<int>(length);
    }
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return 0;
}
