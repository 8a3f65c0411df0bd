// The module's delay-load helper and its search rule: the preferred folder, then each folder of the
// list, then the system's search order with the preferred folder current. Every attempt is made with
// its folder as the current directory, and the caller's current directory is restored after each.
#include "delay_load/delay_load.h"

#include "delay_load/library_search.h"

#include <cstddef>
#include <string>

namespace {

// Restores the current directory it found when it goes out of scope.
class SavedCurrentDirectory {
public:
    SavedCurrentDirectory() {
        const DWORD length = GetCurrentDirectoryA(MAX_PATH, m_folder);
        m_saved = length != 0 && length < MAX_PATH;
    }
    ~SavedCurrentDirectory() {
        if (m_saved)
            SetCurrentDirectoryA(m_folder);
    }
    SavedCurrentDirectory(const SavedCurrentDirectory&) = delete;
    SavedCurrentDirectory& operator=(const SavedCurrentDirectory&) = delete;

private:
    char m_folder[MAX_PATH];
    bool m_saved = false;
};

HMODULE LoadFrom(const std::string& folder, const std::string& library) {
    SetCurrentDirectoryA(folder.c_str());
    return LoadLibraryExA((folder + "\\" + library).c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

HMODULE LoadBySearchRule(const std::string& library) {
    const std::string preferred = GetDelayLoadDirectory();
    if (!preferred.empty()) {
        SavedCurrentDirectory saved;
        if (HMODULE module = LoadFrom(preferred, library))
            return module;
    }
    {
        SavedCurrentDirectory saved;
        for (const std::string& folder : GetDelayLoadSearchDirectories())
            if (HMODULE module = LoadFrom(folder, library))
                return module;
    }
    SavedCurrentDirectory saved;
    if (!preferred.empty())
        SetCurrentDirectoryA(preferred.c_str());
    return LoadLibraryExA(library.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

void Raise(DWORD code, DelayLoadInfo& info) {
    info.dwLastError = GetLastError();
    const ULONG_PTR argument = reinterpret_cast<ULONG_PTR>(&info);
    RaiseException(code, 0, 1, &argument);
}

// Publishes the handle; a library bound meanwhile by another thread was loaded twice, so the extra
// reference is dropped.
void Publish(HMODULE* slot, HMODULE module) {
    auto previous = static_cast<HMODULE>(
        InterlockedExchangePointer(reinterpret_cast<PVOID volatile*>(slot), reinterpret_cast<PVOID>(module)));
    if (previous == module)
        FreeLibrary(module);
}

// What the import-name entry of this import-table entry imports.
DelayLoadProc ImportOf(PCImgDelayDescr descriptor, FARPROC* entry) {
    const ptrdiff_t index = entry - PFromRva<FARPROC*>(descriptor->rvaIAT);
    const IMAGE_THUNK_DATA& import = PFromRva<PCImgThunkData>(descriptor->rvaINT)[index];
    DelayLoadProc proc{};
    proc.fImportByName = !IMAGE_SNAP_BY_ORDINAL(import.u1.Ordinal);
    if (proc.fImportByName)
        proc.szProcName = PFromRva<PIMAGE_IMPORT_BY_NAME>(import.u1.AddressOfData)->Name;
    else
        proc.dwOrdinal = IMAGE_ORDINAL(import.u1.Ordinal);
    return proc;
}

} // namespace

extern "C" FARPROC WINAPI __delayLoadHelper(PCImgDelayDescr descriptor, FARPROC* entry) {
    HMODULE* slot = PFromRva<HMODULE*>(descriptor->rvaHmod);
    DelayLoadInfo info{};
    info.cb = sizeof info;
    info.pidd = descriptor;
    info.ppfn = entry;
    info.szDll = PFromRva<LPCSTR>(descriptor->rvaDLLName);
    info.dlp = ImportOf(descriptor, entry);
    info.hmodCur = __atomic_load_n(slot, __ATOMIC_ACQUIRE);

    if (!info.hmodCur) {
        HMODULE module = LoadBySearchRule(info.szDll);
        if (!module) {
            Raise(kDelayLoadModuleNotFound, info);
            return info.pfnCur; // a handler continued; the entry stays unbound
        }
        if (FARPROC initialize = GetProcAddress(module, "bvPostDelayLoad"))
            initialize();
        Publish(slot, module);
        info.hmodCur = module;
    }

    info.pfnCur = GetProcAddress(info.hmodCur, info.dlp.fImportByName ? info.dlp.szProcName
                                                                      : MAKEINTRESOURCEA(info.dlp.dwOrdinal));
    if (!info.pfnCur)
        Raise(kDelayLoadProcNotFound, info); // a handler that continues decides the address
    InterlockedExchangePointer(reinterpret_cast<PVOID volatile*>(entry),
                               reinterpret_cast<PVOID>(info.pfnCur));
    return info.pfnCur;
}
