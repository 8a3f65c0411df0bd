// A file held open as the platform's programs hold the files they use (a configuration, the registry
// file, a machine file, a package being read): others may read it, but while it is held nobody can
// write it, replace it or delete it (ERROR_SHARING_VIOLATION). The holder itself releases it to
// replace it.
#pragma once

#include <windows.h>

#include <string>

namespace standin {

class HeldFile {
public:
    HeldFile() = default;
    ~HeldFile() { Release(); }
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;

    // Holds the file of the Windows path (releasing the one held before); false, holding nothing, when
    // it cannot be opened for reading (a file that does not exist yet).
    bool Hold(const std::string& windowsPath);
    void Release();
    bool Held() const { return handle_ != INVALID_HANDLE_VALUE; }

private:
    HANDLE handle_ = INVALID_HANDLE_VALUE;
};

} // namespace standin
