// The program's import table (the PE image's import directory): per library, the names of the
// functions it imports beside the entries the loader filled with their addresses.
#include "import_table.h"

namespace {

template <typename T> T* At(BYTE* image, DWORD offset) {
    return reinterpret_cast<T*>(image + offset);
}

// The page holding the entry may be read-only, so it is made writable for the store and then given
// back its earlier protection. The last argument must be a valid pointer even when the old value
// is not needed.
void Write(ULONG_PTR* entry, ULONG_PTR value) {
    DWORD protection = 0;
    VirtualProtect(entry, sizeof *entry, PAGE_READWRITE, &protection);
    *entry = value;
    VirtualProtect(entry, sizeof *entry, protection, &protection);
}

} // namespace

namespace standin {

void* RerouteImport(const char* library, const char* function, const void* replacement) {
    auto* image = reinterpret_cast<BYTE*>(GetModuleHandleA(nullptr));
    const auto* headers = At<IMAGE_NT_HEADERS>(image, reinterpret_cast<IMAGE_DOS_HEADER*>(image)->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports = headers->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (imports.Size == 0)
        return nullptr;
    void* before = nullptr;
    for (auto* descriptor = At<IMAGE_IMPORT_DESCRIPTOR>(image, imports.VirtualAddress); descriptor->Name;
         ++descriptor) {
        // The loader has overwritten the FirstThunk entries with addresses, so names can be read
        // only through OriginalFirstThunk.
        if (lstrcmpiA(At<char>(image, descriptor->Name), library) != 0 || !descriptor->OriginalFirstThunk)
            continue;
        auto* names = At<IMAGE_THUNK_DATA>(image, descriptor->OriginalFirstThunk);
        auto* entries = At<IMAGE_THUNK_DATA>(image, descriptor->FirstThunk);
        for (; names->u1.AddressOfData; ++names, ++entries) {
            // An ordinal import has no name, so this test must come first: its value is not an
            // offset to read from.
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal) ||
                lstrcmpA(At<IMAGE_IMPORT_BY_NAME>(image, names->u1.AddressOfData)->Name, function) != 0)
                continue;
            // Every matching entry is rewritten, but only the first old address is kept. Rerouting
            // again returns the previous replacement.
            if (!before)
                before = reinterpret_cast<void*>(entries->u1.Function);
            Write(reinterpret_cast<ULONG_PTR*>(&entries->u1.Function),
                  reinterpret_cast<ULONG_PTR>(replacement));
        }
    }
    return before;
}

} // namespace standin
