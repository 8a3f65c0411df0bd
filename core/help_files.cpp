/*
 * Builds the documentation path in place: the registry value is read straight into the caller's
 * buffer and the folder name is copied over its end. File presence is tested by opening and
 * closing the file.
 */
#include "core/help_files.h"

#include <cstring>

namespace {
const char kDocumentationFolder[] = "Documentation";
}

LONG GetDocumentationPath(char (&buffer)[256]) {
    HKEY key = nullptr;
    LONG status =
        RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Brevantis\\Axivane\\CurrentVersion", 0, KEY_READ, &key);
    if (status != ERROR_SUCCESS)
        return status;
    DWORD size = sizeof buffer;
    status = RegQueryValueExA(key, "Path", nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), &size);
    RegCloseKey(key);
    if (status != ERROR_SUCCESS)
        return status;
    // The value need not end with a terminator, and the folder's name must fit after it.
    const size_t length = strnlen(buffer, size);
    // The sizeof counts the terminator, 14 bytes in all, so a 242-character path fits exactly
    // (256) and 243 is refused.
    if (length + sizeof kDocumentationFolder > sizeof buffer)
        return ERROR_INSUFFICIENT_BUFFER;
    std::memcpy(buffer + length, kDocumentationFolder, sizeof kDocumentationFolder);
    return ERROR_SUCCESS;
}

bool FileExists(CString path) {
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    CloseHandle(file);
    return true;
}
