// Strings and icons from a library's resource table; the system's own icons.
#include "user_state.h"

#include <standin/gdi32.h>
#include <standin/kernel32.h>
#include <standin/resources.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <tuple>
#include <vector>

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

// An index of a table's rows by id, sorted by id, with the first row of each id as a scan of the
// table finds it: a binary search over contiguous memory.
template <typename Row> class IdIndex {
public:
    IdIndex(const Row* rows, size_t count) {
        for (size_t i = 0; i < count; ++i)
            entries_.push_back(&rows[i]);
        std::stable_sort(entries_.begin(), entries_.end(),
                         [](const Row* a, const Row* b) { return a->id < b->id; });
        entries_.erase(std::unique(entries_.begin(), entries_.end(),
                                   [](const Row* a, const Row* b) { return a->id == b->id; }),
                       entries_.end());
    }
    const Row* Find(UINT id) const {
        auto found = std::lower_bound(entries_.begin(), entries_.end(), id,
                                      [](const Row* row, UINT wanted) { return row->id < wanted; });
        return found != entries_.end() && (*found)->id == id ? *found : nullptr;
    }

private:
    std::vector<const Row*> entries_;
};

// What the lookups keep of a library that has a resource table: its rows by id and its path. The
// platform reads resources from the mapped image without a search; here a library's table and path
// are found once, not at every lookup.
struct LibraryResources {
    HINSTANCE instance;
    std::string path;
    IdIndex<standin::StringResource> strings;
    IdIndex<standin::IconResource> icons;
    // The shared icons handed out by id and size, which stay valid.
    std::map<std::tuple<UINT, int, int>, HICON> sharedIcons = {};
};

std::mutex resourceLock;
// A process has few libraries with resources: they are found by a scan.
std::vector<LibraryResources>& Libraries() {
    static std::vector<LibraryResources> libraries;
    return libraries;
}
// The loader's count of unloaded libraries when Libraries() was last right: until it changes, a handle
// names the same library.
unsigned long librariesSeenAt = 0;

// Call with resourceLock held.
void ForgetUnloadedLibraries() {
    if (const unsigned long unloaded = standin::UnloadedLibraries(); unloaded != librariesSeenAt) {
        Libraries().clear();
        librariesSeenAt = unloaded;
    }
}

LibraryResources IndexOf(HINSTANCE instance, const standin::ResourceTable& table, std::string path) {
    return {instance, std::move(path), {table.strings, table.stringCount}, {table.icons, table.iconCount}};
}

// Calls use with the library's resources, under resourceLock (use may take iconLock); false when the library
// has no table (GetProcAddress has then set the error). The table is looked up outside the lock, as the
// loader takes its own, under which a library's DllMain may load its strings.
template <typename Use> bool WithResources(HINSTANCE instance, Use use) {
    {
        std::lock_guard guard(resourceLock);
        ForgetUnloadedLibraries();
        for (LibraryResources& library : Libraries())
            if (library.instance == instance) {
                use(library);
                return true;
            }
    }
    const unsigned long unloaded = standin::UnloadedLibraries();
    const standin::ResourceTable* table = TableOf(instance);
    if (!table)
        return false;
    LibraryResources resources = IndexOf(instance, *table, LibraryName(instance));
    std::lock_guard guard(resourceLock);
    ForgetUnloadedLibraries();
    if (unloaded != librariesSeenAt) {
        use(resources);
        return true;
    }
    for (LibraryResources& library : Libraries())
        if (library.instance == instance) {
            use(library);
            return true;
        }
    use(Libraries().emplace_back(std::move(resources)));
    return true;
}

const standin::IconResource* FindSystemIcon(UINT id) {
    for (const standin::IconResource& icon : kSystemIcons)
        if (icon.id == id)
            return &icon;
    return nullptr;
}

// A new icon, or for a shared one the one made before for that library, id and size. Call with iconLock
// held.
HICON IconOf(const std::string& library, const standin::IconResource& resource, int cx, int cy, bool shared) {
    SharedIconKey key{resource.id, cx, cy, library};
    if (shared)
        if (auto found = SharedIcons().find(key); found != SharedIcons().end())
            return reinterpret_cast<HICON>(found->second);
    auto icon = std::make_unique<Icon>();
    icon->description = {library, resource.id, cx, cy, resource.name, shared};
    Icon* handle = icon.get();
    Icons()[handle] = std::move(icon);
    if (shared)
        SharedIcons()[std::move(key)] = handle;
    return reinterpret_cast<HICON>(handle);
}

HICON MakeIcon(HINSTANCE instance, UINT id, int cx, int cy, bool shared) {
    HICON icon = nullptr;
    if (instance) {
        WithResources(instance, [&](LibraryResources& resources) {
            const standin::IconResource* row = resources.icons.Find(id);
            if (!row)
                return;
            std::lock_guard guard(iconLock);
            if (!shared) {
                icon = IconOf(resources.path, *row, cx, cy, false);
                return;
            }
            HICON& kept = resources.sharedIcons[{id, cx, cy}];
            if (!kept)
                kept = IconOf(resources.path, *row, cx, cy, true);
            icon = kept;
        });
    } else if (const standin::IconResource* resource = FindSystemIcon(id)) {
        std::lock_guard guard(iconLock);
        icon = IconOf("system", *resource, cx, cy, shared);
    }
    if (!icon)
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return icon;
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
    const char* text = nullptr;
    if (!hInstance || !WithResources(hInstance, [&](const LibraryResources& resources) {
            if (const standin::StringResource* row = resources.strings.Find(uID))
                text = row->text;
        }))
        return 0;
    if (!text) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return 0;
    }
    size_t length = std::min(std::strlen(text), static_cast<size_t>(cchBufferMax - 1));
    std::memcpy(lpBuffer, text, length);
    lpBuffer[length] = 0;
    return static_cast<int>(length);
}
