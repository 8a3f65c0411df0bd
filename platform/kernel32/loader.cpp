// Libraries by Windows path over dlopen: the search order, reference counts, DllMain, and exports by
// name or by ordinal through a library's export table. An image is checked before it is mapped (a
// damaged one is refused with ERROR_BAD_EXE_FORMAT and its reason in the debugger output), and a
// loaded library's file is held open, so that it cannot be written or replaced while it is loaded.
#include "image_check.h"

#include <standin/held_file.h>
#include <standin/kernel32.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Loads shared objects under Windows names and hands out the address of a Module entry as the
// HMODULE. LoadLibraryExA goes through Load, Candidates and Open, which checks the image, maps it,
// lists it and calls DllMain. GetProcAddress reads through AddressOf, which caches results in the
// entry, and FreeLibrary undoes Open once the reference count reaches zero. The module list and
// the load attempts are shared state under loaderLock, which the exported functions take before
// they call the helpers. Pseudo-modules stand for the program itself or for a chosen path and are
// never unloaded.
struct Module {
    void* library = nullptr; // dlopen handle; the calling program for pseudo-modules
    std::string windowsPath;
    std::string realPath; // empty for pseudo-modules
    int references = 1;
    bool pseudo = false;
    // The names looked up so far, found or not: a symbol lookup costs far more than on the platform,
    // where the resources and exports of a library are found without one.
    std::map<std::string, void*, std::less<>> symbols = {};
    // Unset until the first lookup. A null pointer inside means the library was searched and has
    // no table, so the search is not repeated.
    std::optional<const standin::ExportTable*> exports = {};
    standin::HeldFile file = {};
};

// Recursive because DllMain runs while it is held and may itself load libraries or look up exports
// on the same thread.
std::recursive_mutex loaderLock;
std::atomic<unsigned long> unloadedLibraries{0};
// A list, since handles are element addresses: adding or removing one module must not move the
// others.
std::list<Module>& Modules() {
    static std::list<Module> modules;
    return modules;
}
std::vector<standin::LoadAttempt>& Attempts() {
    static std::vector<standin::LoadAttempt> attempts;
    return attempts;
}

// The cast target unsigned char matters: std::tolower is undefined for negative values, which a
// plain char above 127 can be.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

std::string BaseName(const std::string& windowsPath) {
    size_t slash = windowsPath.find_last_of("\\/:");
    return Lower(slash == std::string::npos ? windowsPath : windowsPath.substr(slash + 1));
}

// Compares addresses without dereferencing the handle, so a stale or foreign value gives null
// instead of a bad read.
Module* Find(HMODULE handle) {
    for (Module& module : Modules())
        if (reinterpret_cast<HMODULE>(&module) == handle)
            return &module;
    return nullptr;
}

// Compares without folder or case: "Z:\Bin\Sample.DLL" and "sample.dll" both become "sample.dll".
// No extension is added, and pseudo-modules are passed over.
Module* FindByBaseName(const std::string& name) {
    const std::string base = BaseName(name);
    for (Module& module : Modules())
        if (!module.pseudo && BaseName(module.windowsPath) == base)
            return &module;
    return nullptr;
}

std::string ExecutablePath() {
    char buffer[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    return n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string("/");
}

std::string CurrentDirectory() {
    char buffer[MAX_PATH];
    DWORD n = GetCurrentDirectoryA(sizeof buffer, buffer);
    // When the directory does not fit, the call answers the size it needs, which is at least the
    // buffer's size, so the result is empty rather than an unfilled buffer.
    return n && n < sizeof buffer ? std::string(buffer) : std::string();
}

bool IsFile(const std::string& posix) {
    struct stat info {};
    return stat(posix.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool HasFolder(const std::string& name) {
    return name.find_first_of("\\/:") != std::string::npos;
}

// The places a library is looked for: a path as given (relative to the current directory), or for a
// bare name the program's folder, the current directory and the PATH folders.
std::vector<std::string> Candidates(const std::string& name) {
    std::vector<std::string> candidates;
    if (HasFolder(name)) {
        // With current directory "Z:\opt", "sub\a.dll" becomes "Z:\opt\sub\a.dll" and then
        // "/opt/sub/a.dll".
        bool absolute = name.size() >= 2 && name[1] == ':';
        candidates.push_back(standin::ToPosixPath(absolute ? name : CurrentDirectory() + "\\" + name));
        return candidates;
    }
    std::string exe = ExecutablePath();
    candidates.push_back(exe.substr(0, exe.rfind('/') + 1) + name);
    candidates.push_back(standin::ToPosixPath(CurrentDirectory()) + "/" + name);
    if (const char* path = std::getenv("PATH")) {
        std::string folders = path;
        // Splits at colons and skips empty parts: "/usr/bin::/bin" gives two folders. After the
        // last part start is size + 1, which ends the loop.
        for (size_t start = 0; start <= folders.size();) {
            size_t end = folders.find(':', start);
            if (end == std::string::npos)
                end = folders.size();
            if (end > start)
                candidates.push_back(folders.substr(start, end - start) + "/" + name);
            start = end + 1;
        }
    }
    return candidates;
}

// An address the library defines itself, not one of its dependencies.
void* OwnSymbol(void* library, const char* name) {
    void* address = dlsym(library, name);
    if (!address)
        return nullptr;
    link_map* map = nullptr;
    Dl_info info{};
    if (dlinfo(library, RTLD_DI_LINKMAP, &map) != 0 || !dladdr(address, &info))
        return nullptr;
    const char* own = map->l_name && *map->l_name ? map->l_name : nullptr;
    if (own && (!info.dli_fname || std::strcmp(own, info.dli_fname) != 0))
        return nullptr;
    return address;
}

// Whether the file's image may be mapped; a damaged one is named with its reason in the debugger output.
bool SoundImage(const std::string& real) {
    const int descriptor = ::open(real.c_str(), O_RDONLY | O_CLOEXEC);
    const std::optional<std::string> problem = descriptor < 0
                                                   ? std::optional<std::string>("the file cannot be read")
                                                   : kernel::ImageProblem(descriptor);
    if (descriptor >= 0)
        ::close(descriptor);
    if (problem)
        OutputDebugStringA(
            (standin::ToWindowsPath(real) + " is no valid library: " + *problem + "\n").c_str());
    return !problem;
}

HMODULE Open(const std::string& posix) {
    char resolved[PATH_MAX];
    // Links and different spellings of one file resolve to one path, so they share a Module and
    // its count, and DllMain is not called again. If the path cannot be resolved, it is used as
    // given.
    std::string real = realpath(posix.c_str(), resolved) ? resolved : posix;
    for (Module& module : Modules())
        if (module.realPath == real) {
            ++module.references;
            return reinterpret_cast<HMODULE>(&module);
        }
    // Held before the check so that the bytes checked are the bytes mapped. The module takes its
    // own hold before this one is released, which leaves no gap between them.
    standin::HeldFile file;
    file.Hold(standin::ToWindowsPath(real));
    if (!SoundImage(real)) {
        SetLastError(ERROR_BAD_EXE_FORMAT);
        return nullptr;
    }
    // RTLD_NOW makes an unresolved function fail here and not at its first call; RTLD_LOCAL keeps
    // the library's symbols from resolving references in libraries loaded later.
    void* library = dlopen(real.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        if (std::getenv("BV_DEBUG_OUTPUT"))
            std::fprintf(stderr, "dlopen: %s\n", dlerror());
        SetLastError(ERROR_BAD_FORMAT);
        return nullptr;
    }
    // Listed and filled in before DllMain runs, so that DllMain can already use its handle, for
    // instance to ask for its file name.
    Module& module = Modules().emplace_back();
    module.library = library;
    module.windowsPath = standin::ToWindowsPath(real);
    module.realPath = real;
    module.file.Hold(standin::ToWindowsPath(real));
    file.Release();
    auto handle = reinterpret_cast<HMODULE>(&module);
    // OwnSymbol keeps a dependency's DllMain from being called in this library's name. A library
    // without one counts as attached; one that answers FALSE is taken off the list and unmapped.
    if (auto entry = reinterpret_cast<PDLLMAIN>(OwnSymbol(library, "DllMain"));
        entry && !entry(handle, DLL_PROCESS_ATTACH, nullptr)) {
        Modules().remove_if([&](const Module& m) { return &m == &module; });
        dlclose(library);
        SetLastError(ERROR_DLL_INIT_FAILED);
        return nullptr;
    }
    return handle;
}

HMODULE Load(const std::string& name) {
    if (!HasFolder(name))
        if (Module* loaded = FindByBaseName(name)) {
            ++loaded->references;
            return reinterpret_cast<HMODULE>(loaded);
        }
    // The first candidate that is a regular file decides. If Open refuses it, later folders are
    // not tried and the error Open set remains.
    for (const std::string& candidate : Candidates(name))
        if (IsFile(candidate))
            return Open(candidate);
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
}

// Made on first use. The marker in realPath tells it from the pseudo-modules made for a path, and
// cannot equal a resolved path, which begins with a slash.
Module& Executable() {
    for (Module& module : Modules())
        if (module.pseudo && module.realPath == "<program>")
            return module;
    Module& module = Modules().emplace_back();
    module.library = dlopen(nullptr, RTLD_NOW);
    module.windowsPath = standin::ToWindowsPath(ExecutablePath());
    module.realPath = "<program>";
    module.pseudo = true;
    return module;
}

// The name is either text or an ordinal in the pointer's low word; IS_INTRESOURCE must be asked
// first, because an ordinal passed to strcmp would be read as an address.
const standin::ExportEntry* FindExport(Module& module, LPCSTR name) {
    if (!module.exports)
        module.exports =
            static_cast<const standin::ExportTable*>(OwnSymbol(module.library, "StandinExportTable"));
    const standin::ExportTable* table = *module.exports;
    if (!table)
        return nullptr;
    for (size_t i = 0; i < table->count; ++i) {
        const standin::ExportEntry& entry = table->entries[i];
        if (IS_INTRESOURCE(name) ? entry.ordinal == LOWORD(name) : std::strcmp(entry.name, name) == 0)
            return &entry;
    }
    return nullptr;
}

// The address of an export or, for a name, of a symbol of the library.
void* AddressOf(Module& module, LPCSTR name) {
    if (IS_INTRESOURCE(name)) {
        const standin::ExportEntry* entry = FindExport(module, name);
        return entry ? entry->address : nullptr;
    }
    // Misses are cached as null too, so a name not found once stays not found for as long as the
    // module is listed.
    auto found = module.symbols.find(std::string_view(name));
    if (found == module.symbols.end()) {
        const standin::ExportEntry* entry = FindExport(module, name);
        void* address = entry           ? entry->address
                        : module.pseudo ? dlsym(module.library, name)
                                        : OwnSymbol(module.library, name);
        found = module.symbols.emplace(name, address).first;
    }
    return found->second;
}

} // namespace

namespace standin {

std::vector<LoadAttempt> LoadAttempts() {
    std::lock_guard guard(loaderLock);
    return Attempts();
}

void ClearLoadAttempts() {
    std::lock_guard guard(loaderLock);
    Attempts().clear();
}

unsigned long UnloadedLibraries() {
    return unloadedLibraries;
}

// The same path, compared exactly and with case, gives the same handle again. No file has to exist
// there; symbol lookups go to the calling program.
HMODULE ModuleHandleForPath(const std::string& windowsPath) {
    std::lock_guard guard(loaderLock);
    for (Module& module : Modules())
        if (module.pseudo && module.windowsPath == windowsPath)
            return reinterpret_cast<HMODULE>(&module);
    Module& module = Modules().emplace_back();
    module.library = dlopen(nullptr, RTLD_NOW);
    module.windowsPath = windowsPath;
    module.pseudo = true;
    return reinterpret_cast<HMODULE>(&module);
}

} // namespace standin

extern "C" HMODULE WINAPI LoadLibraryExA(LPCSTR lpLibFileName, HANDLE, DWORD dwFlags) {
    if (!lpLibFileName || !*lpLibFileName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // The flags are recorded but do not change the search. The attempt is added after Load
    // returns, so loads made inside DllMain come before the one that caused them. A null or empty
    // name is not recorded.
    std::lock_guard guard(loaderLock);
    HMODULE module = Load(lpLibFileName);
    Attempts().push_back({lpLibFileName, dwFlags, CurrentDirectory(), module != nullptr});
    return module;
}

extern "C" HMODULE WINAPI LoadLibraryA(LPCSTR lpLibFileName) {
    return LoadLibraryExA(lpLibFileName, nullptr, 0);
}

extern "C" BOOL WINAPI FreeLibrary(HMODULE hLibModule) {
    std::lock_guard guard(loaderLock);
    Module* module = Find(hLibModule);
    if (!module) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // After two loads the first call takes the count from 2 to 1 and returns; the second reaches 0
    // and unloads. Pseudo-modules return before the count is touched.
    if (module->pseudo || --module->references > 0)
        return TRUE;
    if (auto entry = reinterpret_cast<PDLLMAIN>(OwnSymbol(module->library, "DllMain")))
        entry(hLibModule, DLL_PROCESS_DETACH, nullptr);
    // Copied out because removing the entry destroys the Module. DllMain ran before this, while
    // its code was mapped and its handle still listed.
    void* library = module->library;
    Modules().remove_if([&](const Module& m) { return &m == module; });
    dlclose(library);
    ++unloadedLibraries;
    return TRUE;
}

extern "C" FARPROC WINAPI GetProcAddress(HMODULE hModule, LPCSTR lpProcName) {
    std::lock_guard guard(loaderLock);
    Module* module = hModule ? Find(hModule) : &Executable();
    if (!module || !lpProcName) {
        SetLastError(module ? ERROR_PROC_NOT_FOUND : ERROR_INVALID_HANDLE);
        return nullptr;
    }
    void* address = AddressOf(*module, lpProcName);
    if (!address)
        SetLastError(ERROR_PROC_NOT_FOUND);
    return reinterpret_cast<FARPROC>(address);
}

// Adds no reference, so the result must not be passed to FreeLibrary on its own account.
extern "C" HMODULE WINAPI GetModuleHandleA(LPCSTR lpModuleName) {
    std::lock_guard guard(loaderLock);
    if (!lpModuleName)
        return reinterpret_cast<HMODULE>(&Executable());
    Module* module = FindByBaseName(lpModuleName);
    if (!module)
        SetLastError(ERROR_MOD_NOT_FOUND);
    return reinterpret_cast<HMODULE>(module);
}

extern "C" DWORD WINAPI GetModuleFileNameA(HMODULE hModule, LPSTR lpFilename, DWORD nSize) {
    std::lock_guard guard(loaderLock);
    Module* module = hModule ? Find(hModule) : &Executable();
    if (!module) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return 0;
    }
    // Refused first, since nSize - 1 would wrap around to a huge length. A path of 10 characters
    // needs nSize 11; with 8, 7 characters and the zero are written and 8 is returned.
    if (nSize == 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    const std::string& path = module->windowsPath;
    size_t copied = std::min<size_t>(path.size(), nSize - 1);
    std::memcpy(lpFilename, path.data(), copied);
    lpFilename[copied] = 0;
    if (copied < path.size()) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return nSize;
    }
    return static_cast<DWORD>(copied);
}

// This loader calls DllMain for process attach and detach alone, so there are no thread calls to
// turn off.
extern "C" BOOL WINAPI DisableThreadLibraryCalls(HMODULE) {
    return TRUE;
}
