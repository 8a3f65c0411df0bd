// On Windows a path of the host's is a Windows path already: the POSIX form of the stand-in is the
// native path, and a path written with slashes takes backslashes.
#include <windows.h>

#include <standin/kernel32.h>

namespace standin {

std::string ToPosixPath(std::string_view windowsPath) {
    return std::string(windowsPath);
}

std::string ToWindowsPath(std::string_view posixPath) {
    std::string windows(posixPath);
    for (char& c : windows)
        if (c == '/')
            c = '\\';
    return windows;
}

} // namespace standin
