// The module's delay-load helper and its search rule: the preferred folder, then each folder of the
// list, then the system's search order with the preferred folder current. Every attempt is made with
// its folder as the current directory, and the caller's current directory is restored after each.
#include "core/delay_load.h"

#include "core/library_search.h"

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

} // namespace

extern "C" FARPROC WINAPI __delayLoadHelper(const DelayImportDescriptor* descriptor, FARPROC* entry) {
    DelayLoadInfo info{};
    info.cb = sizeof info;
    info.pidd = descriptor;
    info.ppfn = entry;
    info.szDll = descriptor->szDll;
    info.dlp = descriptor->pINT[entry - descriptor->pIAT];
    info.hmodCur = __atomic_load_n(descriptor->phmod, __ATOMIC_ACQUIRE);

    if (!info.hmodCur) {
        HMODULE module = LoadBySearchRule(descriptor->szDll);
        if (!module) {
            Raise(kDelayLoadModuleNotFound, info);
            return info.pfnCur; // a handler continued; the entry stays unbound
        }
        if (FARPROC initialize = GetProcAddress(module, "bvPostDelayLoad"))
            initialize();
        Publish(descriptor->phmod, module);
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
