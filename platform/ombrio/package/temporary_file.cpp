/*
 * Makes an empty file with a unique name in the temporary folder and keeps its path for the
 * destructor to unlink; after a failure the path is empty and nothing is unlinked.
 */
#include "temporary_file.h"

#include <standin/kernel32.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace ombrio {

TemporaryFile::TemporaryFile() {
    std::error_code error;
    std::filesystem::path folder = std::filesystem::temp_directory_path(error);
    if (error)
        folder = "/tmp";
    std::string pattern = (folder / "ombrio-package-XXXXXX").string();
    int fd = mkstemp(pattern.data());
    if (fd < 0)
        return;
    // Only the name is needed; the file stays, which keeps the name taken.
    close(fd);
    posixPath_ = pattern;
}

TemporaryFile::~TemporaryFile() {
    if (!posixPath_.empty())
        unlink(posixPath_.c_str());
}

std::wstring TemporaryFile::WindowsPath() const {
    std::string path = standin::ToWindowsPath(posixPath_);
    int length = MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, nullptr, 0);
    // Given -1, the length includes the closing zero, which the resize below drops. A failed
    // conversion has length 0 and ends as an empty string.
    std::wstring wide(length > 0 ? length : 1, L'\0');
    MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, wide.data(), length);
    wide.resize(wide.size() - 1);
    return wide;
}

} // namespace ombrio
