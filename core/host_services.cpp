// Finds Ombrio's install folder in the registry, loads the store libraries from it once, and opens
// configurations through the store library's entry points.
#include "core/host_services.h"
#include "core/module_paths.h"

#include <cstring>
#include <string>

namespace {

typedef void(__stdcall* ObsInitializeFunction)(DWORD reserved);
typedef HRESULT(__stdcall* ObsGetConfigurationFunction)(LPCWSTR systemName, DWORD flags,
                                                        IobsConfiguration** configuration);

CRITICAL_SECTION hostServicesLock;
char hostInstallPath[MAX_PATH];
bool installPathRead;
bool loadAttempted;
HMODULE obsLibrary;
HMODULE obsUtilsLibrary;
ObsGetConfigurationFunction obsGetConfiguration;
ObsInitializeFunction obsInitialize;

void InitHostServicesLock() {
    InitializeCriticalSection(&hostServicesLock);
}
void DeleteHostServicesLock() {
    DeleteCriticalSection(&hostServicesLock);
}

// The loader lock lives from the module's load to its unload.
const struct HostServicesLockLifetime {
    HostServicesLockLifetime() { InitHostServicesLock(); }
    ~HostServicesLockLifetime() { DeleteHostServicesLock(); }
} hostServicesLockLifetime;

class LoaderLockGuard {
public:
    LoaderLockGuard() { EnterCriticalSection(&hostServicesLock); }
    ~LoaderLockGuard() { LeaveCriticalSection(&hostServicesLock); }
    LoaderLockGuard(const LoaderLockGuard&) = delete;
    LoaderLockGuard& operator=(const LoaderLockGuard&) = delete;
};

std::string CurrentDirectory() {
    const DWORD size = GetCurrentDirectoryA(0, nullptr);
    std::string directory(size, '\0');
    const DWORD length = size ? GetCurrentDirectoryA(size, directory.data()) : 0;
    directory.resize(length < size ? length : 0);
    return directory;
}

// Makes a folder the current directory for its lifetime, then restores the one before.
class CurrentDirectoryScope {
public:
    explicit CurrentDirectoryScope(const char* folder) : saved_(CurrentDirectory()) {
        SetCurrentDirectoryA(folder);
    }
    ~CurrentDirectoryScope() {
        if (!saved_.empty())
            SetCurrentDirectoryA(saved_.c_str());
    }
    CurrentDirectoryScope(const CurrentDirectoryScope&) = delete;
    CurrentDirectoryScope& operator=(const CurrentDirectoryScope&) = delete;

private:
    std::string saved_;
};

// Reads a path value into a MAX_PATH buffer. The registry hands back the bytes as stored, without
// adding a terminator, so the text is terminated here; a value that fills the buffer without a
// terminator of its own does not fit and counts as unreadable.
bool ReadPathValue(HKEY key, const char* name, char* buffer) {
    DWORD size = MAX_PATH;
    if (RegQueryValueExA(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), &size) !=
        ERROR_SUCCESS)
        return false;
    if (size == MAX_PATH)
        return buffer[MAX_PATH - 1] == '\0';
    buffer[size] = '\0';
    return true;
}

template <class Function> Function FindEntryPoint(HMODULE library, const char* name) {
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(library, name)));
}

} // namespace

void GetHostInstallPath() {
    LoaderLockGuard guard;
    if (installPathRead)
        return;
    installPathRead = true;
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kHostRegistryKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return;
    char currentPath[MAX_PATH];
    if (!ReadPathValue(key, "CurrentPath", currentPath))
        currentPath[0] = '\0';
    if (!ReadPathValue(key, "SelfRegisteredPath", hostInstallPath))
        std::memcpy(hostInstallPath, currentPath, std::strlen(currentPath) + 1);
    RegCloseKey(key);
}

void LoadHostServices() {
    LoaderLockGuard guard;
    if (loadAttempted)
        return;
    loadAttempted = true;
    GetHostInstallPath();
    if (!hostInstallPath[0]) {
        OutputDebugStringA("Failed to get ombrio install path.\n");
        return;
    }
    CurrentDirectoryScope inInstallFolder(hostInstallPath);
    const std::string folder = hostInstallPath;
    obsLibrary = LoadLibraryExA((folder + "obs.dll").c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (obsLibrary) {
        obsGetConfiguration = FindEntryPoint<ObsGetConfigurationFunction>(obsLibrary, "obsGetConfiguration");
        obsInitialize = FindEntryPoint<ObsInitializeFunction>(obsLibrary, "obsInitialize");
    }
    // Stays loaded, so that binding obsutils.dll by name later finds this copy.
    obsUtilsLibrary =
        LoadLibraryExA((folder + "obsutils.dll").c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (!obsUtilsLibrary)
        OutputDebugStringA("Failed to load obsutils.dll\n");
}

CComPtr<IobsConfiguration> __cdecl GetHostConfiguration(DWORD flags, LPCWSTR systemName, HRESULT* result) {
    LoadHostServices();
    if (!obsGetConfiguration) {
        // Callers that preset the result to 0 and test only the result must not take this for success.
        if (result)
            *result = E_FAIL;
        return nullptr;
    }
    CurrentDirectoryScope inInstallFolder(hostInstallPath);
    if (obsInitialize)
        obsInitialize(0);
    CComPtr<IobsConfiguration> configuration;
    const HRESULT opened = obsGetConfiguration(systemName, flags, &configuration);
    if (result)
        *result = opened;
    return configuration;
}
