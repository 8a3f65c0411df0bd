// What the conformance tests share. A conformance test states documented behaviour of the platform's
// libraries; it runs over the stand-in in the Linux build and over the system's own libraries in the
// Windows build, so each one checks the stand-in against a real implementation.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace conformance {

// True when the system's libraries are Wine's (its ntdll names its version).
inline bool UnderWine() {
#ifdef _WIN32
    HMODULE ntdll = GetModuleHandleA("ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
#else
    return false;
#endif
}

// A Windows path as the program's own file functions (std::filesystem) take it: the stand-in's drive
// Z: is the POSIX root; on Windows the path is the native one.
inline std::filesystem::path NativePath(const std::string& windowsPath) {
#ifdef _WIN32
    return windowsPath;
#else
    std::string posix = windowsPath.rfind("Z:", 0) == 0 ? windowsPath.substr(2) : windowsPath;
    for (char& c : posix)
        if (c == '\\')
            c = '/';
    return posix;
#endif
}

inline std::string WindowsPath(const std::filesystem::path& native) {
#ifdef _WIN32
    return native.string();
#else
    std::string windows = "Z:" + std::filesystem::absolute(native).string();
    for (char& c : windows)
        if (c == '/')
            c = '\\';
    return windows;
#endif
}

// A folder of the test's own below the temporary folder, removed with what it holds.
class TemporaryFolder {
public:
    explicit TemporaryFolder(const std::string& name)
        : native_(std::filesystem::temp_directory_path() /
                  (name + "-" + std::to_string(GetCurrentProcessId()))) {
        std::filesystem::remove_all(native_);
        std::filesystem::create_directories(native_);
    }
    ~TemporaryFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(native_, ignored);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& Native() const { return native_; }
    std::filesystem::path Native(const std::string& name) const { return native_ / name; }
    // The Windows path of the folder, or of a name in it.
    std::string Path() const { return WindowsPath(native_); }
    std::string Path(const std::string& name) const { return Path() + "\\" + name; }

private:
    std::filesystem::path native_;
};

} // namespace conformance

// Skips the rest of a test where Wine is known to differ from Windows; the reason says how, in one line.
#define SKIP_WHERE_WINE_DIFFERS(reason)                                                                      \
    if (::conformance::UnderWine())                                                                          \
    GTEST_SKIP() << "Wine differs from Windows: " << (reason)
