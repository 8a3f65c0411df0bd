// Windows paths on drive Z: and the current directory, kept as stand-in state so that
// tests may change it freely.
#include <standin/kernel32.h>

#include <cstring>
#include <dlfcn.h>
#include <filesystem>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace standin {

// Translates between Windows and POSIX spellings by treating drive Z: as the root folder and
// exchanging the slashes, and keeps a current directory of its own. That directory starts as the
// process's real one and is then only a string under directoryLock; setting it checks the folder
// but does not move the process.
std::string ToPosixPath(std::string_view windowsPath) {
    std::string_view rest = windowsPath;
    if (rest.size() >= 2 && (rest[0] == 'Z' || rest[0] == 'z') && rest[1] == ':')
        rest.remove_prefix(2);
    std::string posix(rest);
    for (char& c : posix)
        if (c == '\\')
            c = '/';
    return posix;
}

std::string ToWindowsPath(std::string_view posixPath) {
    std::string windows = "Z:";
    for (char c : posixPath)
        windows += c == '/' ? '\\' : c;
    return windows;
}

std::string ModulePathOf(const void* address) {
    // A relative file name from dladdr is completed from the process's real directory, not the one
    // kept here.
    Dl_info info{};
    if (!dladdr(address, &info) || !info.dli_fname || !*info.dli_fname)
        return {};
    std::error_code error;
    const std::filesystem::path file = std::filesystem::absolute(info.dli_fname, error);
    return error ? std::string() : ToWindowsPath(file.string());
}

} // namespace standin

namespace {
std::mutex directoryLock;

std::string& CurrentDirectory() {
    static std::string directory = [] {
        char buffer[4096];
        return standin::ToWindowsPath(getcwd(buffer, sizeof buffer) ? buffer : "/");
    }();
    return directory;
}
} // namespace

extern "C" DWORD WINAPI GetCurrentDirectoryA(DWORD nBufferLength, LPSTR lpBuffer) {
    std::lock_guard guard(directoryLock);
    const std::string& directory = CurrentDirectory();
    // For a directory of 10 characters, a length of 10 answers 11 and leaves the buffer alone; 11
    // copies it and answers 10.
    if (nBufferLength <= directory.size())
        return static_cast<DWORD>(directory.size() + 1);
    std::memcpy(lpBuffer, directory.c_str(), directory.size() + 1);
    return static_cast<DWORD>(directory.size());
}

extern "C" BOOL WINAPI SetCurrentDirectoryA(LPCSTR lpPathName) {
    if (!lpPathName || !*lpPathName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::string windows(lpPathName);
    if (windows.size() < 2 || windows[1] != ':') {
        // Released at the end of this block, as the mutex is not recursive and is taken again
        // below.
        std::lock_guard guard(directoryLock);
        windows = CurrentDirectory() + "\\" + windows;
    }
    struct stat info {};
    if (stat(standin::ToPosixPath(windows).c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return FALSE;
    }
    // Callers append "\" and a name, so trailing ones go; "Z:\" keeps its own.
    while (windows.size() > 3 && windows.back() == '\\')
        windows.pop_back();
    std::lock_guard guard(directoryLock);
    CurrentDirectory() = windows;
    return TRUE;
}
