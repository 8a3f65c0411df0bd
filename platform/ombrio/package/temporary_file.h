// A file name in the system's temporary folder for one operation; the file is removed when the
// object goes.
#pragma once

#include <string>

namespace ombrio {

class TemporaryFile {
public:
    TemporaryFile();
    ~TemporaryFile();
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    // Empty when no file could be made.
    const std::string& PosixPath() const { return posixPath_; }
    std::wstring WindowsPath() const;

private:
    std::string posixPath_;
};

} // namespace ombrio
