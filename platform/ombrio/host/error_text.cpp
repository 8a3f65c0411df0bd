/*
 * Works on the calling thread's COM error object and on loader error codes to produce text for
 * messages; clear the object before a call, then take its text after a failure.
 */
#include "error_text.h"

#include <windows.h>
#include <oleauto.h>

namespace ombrio {

void ClearErrorText() {
    SetErrorInfo(0, nullptr);
}

std::string TakeErrorText() {
    IErrorInfo* error = nullptr;
    // With no error object the call answers S_FALSE, which is a success code, so FAILED would not
    // catch it.
    if (GetErrorInfo(0, &error) != S_OK || !error)
        return {};
    BSTR description = nullptr;
    std::string text;
    if (SUCCEEDED(error->GetDescription(&description)) && description) {
        // Length -1 makes the count include the terminator: "abc" gives 4, trimmed to 3 below.
        const int length = WideCharToMultiByte(CP_UTF8, 0, description, -1, nullptr, 0, nullptr, nullptr);
        if (length > 1) {
            text.resize(static_cast<size_t>(length));
            WideCharToMultiByte(CP_UTF8, 0, description, -1, text.data(), length, nullptr, nullptr);
            text.resize(static_cast<size_t>(length) - 1);
        }
    }
    SysFreeString(description);
    error->Release();
    return text;
}

std::string LoadFailureText(DWORD error) {
    switch (error) {
    case ERROR_BAD_EXE_FORMAT:
    case ERROR_BAD_FORMAT:
        return "the file is not a valid library (its image is damaged or not built for this system)";
    case ERROR_MOD_NOT_FOUND:
        return "the file, or a library it needs, is not found";
    case ERROR_DLL_INIT_FAILED:
        return "the library's initialisation failed";
    case ERROR_ACCESS_DENIED:
        return "the file cannot be read";
    default:
        return "the loader refused it";
    }
}

} // namespace ombrio
