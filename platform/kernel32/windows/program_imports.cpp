// The program's import directory: per library imported, its table of names (or ordinals) and, in the
// same order, the import address table whose entries the program's calls go through.
#include <windows.h>

#include <standin/program_imports.h>

#include <cstring>

namespace {

bool Names(const IMAGE_THUNK_DATA& entry, const BYTE* base, LPCSTR function) {
    if (IMAGE_SNAP_BY_ORDINAL(entry.u1.Ordinal))
        return IS_INTRESOURCE(function) &&
               IMAGE_ORDINAL(entry.u1.Ordinal) == LOWORD(reinterpret_cast<ULONG_PTR>(function));
    if (IS_INTRESOURCE(function))
        return false;
    const auto* byName = reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + entry.u1.AddressOfData);
    return std::strcmp(reinterpret_cast<const char*>(byName->Name), function) == 0;
}

} // namespace

// Every import address table entry of the function is pointed at the replacement: a program can import
// one library through more than one descriptor. The first entry's old value is the system's function.
FARPROC standin::ReplaceProgramImport(LPCSTR library, LPCSTR function, FARPROC replacement) {
    auto* base = reinterpret_cast<BYTE*>(GetModuleHandleA(nullptr));
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& directory = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (!directory.VirtualAddress)
        return nullptr;
    FARPROC system = nullptr;
    for (auto* imported = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + directory.VirtualAddress);
         imported->Name; ++imported) {
        if (!imported->OriginalFirstThunk ||
            lstrcmpiA(reinterpret_cast<LPCSTR>(base + imported->Name), library))
            continue;
        const auto* names = reinterpret_cast<const IMAGE_THUNK_DATA*>(base + imported->OriginalFirstThunk);
        auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + imported->FirstThunk);
        for (; names->u1.AddressOfData; ++names, ++slots) {
            ULONG_PTR* slot = &slots->u1.Function;
            DWORD protection = 0;
            if (!Names(*names, base, function) ||
                !VirtualProtect(slot, sizeof *slot, PAGE_READWRITE, &protection))
                continue;
            if (!system)
                system = reinterpret_cast<FARPROC>(*slot);
            *slot = reinterpret_cast<ULONG_PTR>(replacement);
            VirtualProtect(slot, sizeof *slot, protection, &protection);
        }
    }
    return system;
}
