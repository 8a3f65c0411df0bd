#include "open_files.h"

#include <standin/kernel32.h>

#include <filesystem>

namespace ombrio {

namespace {

namespace fs = std::filesystem;

// Two paths name the same file when they lead to the same existing file (the system's identity of
// the file, which on Windows is no inode number), or to the same place once their links are followed
// (a file that does not exist yet).
bool SameFile(const std::string& windowsA, const std::string& windowsB) {
    const std::string a = standin::ToPosixPath(windowsA);
    const std::string b = standin::ToPosixPath(windowsB);
    std::error_code error;
    const bool equivalent = fs::equivalent(a, b, error);
    if (!error)
        return equivalent;
    const fs::path canonicalA = fs::weakly_canonical(fs::absolute(a, error), error);
    if (error)
        return false;
    const fs::path canonicalB = fs::weakly_canonical(fs::absolute(b, error), error);
    return !error && canonicalA == canonicalB;
}

} // namespace

std::optional<OpenFile> OpenFileAt(const std::vector<OpenFile>& files, const std::string& windowsPath) {
    for (const OpenFile& file : files)
        if (!file.windowsPath.empty() && SameFile(file.windowsPath, windowsPath))
            return file;
    return std::nullopt;
}

HeldFiles::HeldFiles(const std::vector<OpenFile>& files) {
    for (const OpenFile& file : files) {
        if (file.windowsPath.empty())
            continue;
        held_.push_back(std::make_unique<standin::HeldFile>());
        held_.back()->Hold(file.windowsPath);
    }
}

} // namespace ombrio
