/*
 * Keeps a file open for reading and shares only reading, so that opens for writing are refused
 * until Release.
 */
#include <standin/held_file.h>

namespace standin {

bool HeldFile::Hold(const std::string& windowsPath) {
    Release();
    handle_ = CreateFileA(windowsPath.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                          FILE_ATTRIBUTE_NORMAL, nullptr);
    return Held();
}

void HeldFile::Release() {
    if (Held())
        CloseHandle(handle_);
    handle_ = INVALID_HANDLE_VALUE;
}

} // namespace standin
