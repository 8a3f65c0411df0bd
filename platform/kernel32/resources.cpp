// FindResource and its kin over the resources a library carries (see resource_file.h): found by the
// library's exported StandinResources, read once into an index sorted by type and name, and handed out
// as the platform hands out a PE file's resources: HRSRC names an entry, LoadResource and LockResource
// answer its data, which stays where the library holds it.
#include "resource_file.h"

#include <standin/kernel32.h>

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <tuple>

namespace {

using standin::ResourceEntry;
using standin::ResourceKey;

// What a library exports under StandinResources: the size of the data, then the data.
struct CarriedResources {
    DWORD size;
    BYTE data[1];
};

bool Before(const ResourceKey& a, const ResourceKey& b) {
    return std::tie(a.id, a.text) < std::tie(b.id, b.text);
}

bool EntryBefore(const ResourceEntry& a, const ResourceEntry& b) {
    if (!(a.type == b.type))
        return Before(a.type, b.type);
    return Before(a.name, b.name);
}

struct Index {
    std::vector<ResourceEntry> entries; // sorted by type, then name; languages in file order
};

std::mutex indexLock;
// By the address of the library's data. A library unloaded and another loaded may put other data at
// the same address: the indexes made before the loader's count of unloaded libraries last changed are
// retired, not freed, so that no HRSRC handed out ever dangles.
std::map<const CarriedResources*, std::unique_ptr<Index>>& Indexes() {
    static auto* indexes = new std::map<const CarriedResources*, std::unique_ptr<Index>>;
    return *indexes;
}
std::vector<std::unique_ptr<Index>>& Retired() {
    static auto* retired = new std::vector<std::unique_ptr<Index>>;
    return *retired;
}
unsigned long indexesMadeAt = 0;

// The library's index, made on first use; null when the library carries no resources or they are not
// in the format. Call with indexLock held.
const Index* IndexOf(HMODULE module) {
    auto carried = reinterpret_cast<const CarriedResources*>(
        GetProcAddress(module ? module : GetModuleHandleA(nullptr), "StandinResources"));
    if (!carried)
        return nullptr;
    if (const unsigned long unloaded = standin::UnloadedLibraries(); unloaded != indexesMadeAt) {
        for (auto& [data, index] : Indexes())
            Retired().push_back(std::move(index));
        Indexes().clear();
        indexesMadeAt = unloaded;
    }
    std::unique_ptr<Index>& index = Indexes()[carried];
    if (!index) {
        index = std::make_unique<Index>();
        if (auto entries = standin::ReadResourceFile(carried->data, carried->size)) {
            index->entries = std::move(*entries);
            std::stable_sort(index->entries.begin(), index->entries.end(), EntryBefore);
        }
    }
    return index.get();
}

// The languages a resource is looked for in without one given: neutral, the user's, the user's
// language in any variant, US English; then whichever comes first.
int Preference(WORD language) {
    const LANGID user = GetUserDefaultLangID();
    if (language == MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL))
        return 0;
    if (language == user)
        return 1;
    if (PRIMARYLANGID(language) == PRIMARYLANGID(user))
        return 2;
    if (language == MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US))
        return 3;
    return 4;
}

// The entry of the type and name in the language (any language when `language` is null). A null type
// or name is the number 0.
HRSRC Find(HMODULE module, LPCSTR type, LPCSTR name, const WORD* language) {
    std::lock_guard guard(indexLock);
    const Index* index = IndexOf(module);
    if (!index) {
        SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
        return nullptr;
    }
    const ResourceEntry wanted{standin::ResourceKeyOf(type), standin::ResourceKeyOf(name), 0, nullptr, 0};
    auto [first, last] = std::equal_range(index->entries.begin(), index->entries.end(), wanted, EntryBefore);
    if (first == last) {
        const bool typeFound =
            std::any_of(index->entries.begin(), index->entries.end(),
                        [&](const ResourceEntry& entry) { return entry.type == wanted.type; });
        SetLastError(typeFound ? ERROR_RESOURCE_NAME_NOT_FOUND : ERROR_RESOURCE_TYPE_NOT_FOUND);
        return nullptr;
    }
    const ResourceEntry* chosen = nullptr;
    for (auto entry = first; entry != last; ++entry) {
        if (language ? entry->language == *language
                     : !chosen || Preference(entry->language) < Preference(chosen->language))
            chosen = &*entry;
        if (language && chosen)
            break;
    }
    if (!chosen)
        SetLastError(ERROR_RESOURCE_LANG_NOT_FOUND);
    return reinterpret_cast<HRSRC>(const_cast<ResourceEntry*>(chosen));
}

const ResourceEntry* EntryOf(HRSRC resource) {
    return reinterpret_cast<const ResourceEntry*>(resource);
}

} // namespace

extern "C" HRSRC WINAPI FindResourceA(HMODULE hModule, LPCSTR lpName, LPCSTR lpType) {
    return Find(hModule, lpType, lpName, nullptr);
}

extern "C" HRSRC WINAPI FindResourceExA(HMODULE hModule, LPCSTR lpType, LPCSTR lpName, WORD wLanguage) {
    return Find(hModule, lpType, lpName, &wLanguage);
}

extern "C" HGLOBAL WINAPI LoadResource(HMODULE, HRSRC hResInfo) {
    if (!hResInfo) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return const_cast<BYTE*>(EntryOf(hResInfo)->data);
}

extern "C" LPVOID WINAPI LockResource(HGLOBAL hResData) {
    return hResData;
}

extern "C" DWORD WINAPI SizeofResource(HMODULE, HRSRC hResInfo) {
    if (!hResInfo) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    return EntryOf(hResInfo)->size;
}

// A resource stays where its library holds it.
extern "C" BOOL WINAPI FreeResource(HGLOBAL) {
    return FALSE;
}
