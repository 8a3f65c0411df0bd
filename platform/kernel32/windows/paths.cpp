// On Windows a path of the host's is a Windows path already: the POSIX form of the stand-in is the
// native path, and a path written with slashes takes backslashes. A POSIX path from the build (rooted,
// without a drive) is on drive Z:, which is the POSIX root under Wine as on the stand-in.
#include <windows.h>

#include <standin/kernel32.h>

namespace standin {

std::string ToPosixPath(std::string_view windowsPath) {
    return std::string(windowsPath);
}

std::string ToWindowsPath(std::string_view posixPath) {
    const bool posixRoot = posixPath.size() >= 1 && posixPath[0] == '/' && posixPath.substr(0, 2) != "//";
    std::string windows = posixRoot ? "Z:" + std::string(posixPath) : std::string(posixPath);
    for (char& c : windows)
        if (c == '/')
            c = '\\';
    return windows;
}

std::string ModulePathOf(const void* address) {
    // The system takes no address for the program itself.
    HMODULE module = nullptr;
    if (!address || !GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                                            GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                                        static_cast<LPCSTR>(address), &module))
        return {};
    char path[MAX_PATH];
    const DWORD length = GetModuleFileNameA(module, path, MAX_PATH);
    return length > 0 && length < MAX_PATH ? std::string(path, length) : std::string();
}

} // namespace standin
