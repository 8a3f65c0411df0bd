// ShellExecuteA: web addresses opened with the "open" verb are shown to the responder; the stand-in
// starts no program and opens no browser.
#include <shellapi.h>
#include <standin/responder.h>

#include <cstring>
#include <strings.h>

namespace {

// What a successful ShellExecuteA answers: any value above 32.
constexpr ULONG_PTR kStarted = 42;

bool HasPrefix(const char* text, const char* prefix) {
    return strncasecmp(text, prefix, std::strlen(prefix)) == 0;
}

// An http:// or https:// address with something after the scheme; any other file or scheme (a local
// file, a program, mailto:, file:) is refused.
bool IsWebAddress(const char* file) {
    for (const char* scheme : {"http://", "https://"})
        if (HasPrefix(file, scheme) && file[std::strlen(scheme)] != '\0')
            return true;
    return false;
}

HINSTANCE Result(ULONG_PTR code) {
    return reinterpret_cast<HINSTANCE>(code);
}

} // namespace

extern "C" HINSTANCE WINAPI ShellExecuteA(HWND hwnd, LPCSTR lpOperation, LPCSTR lpFile, LPCSTR lpParameters,
                                          LPCSTR lpDirectory, INT nShowCmd) {
    if (!lpFile || !IsWebAddress(lpFile)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return Result(SE_ERR_ACCESSDENIED);
    }
    if (lpOperation && strcasecmp(lpOperation, "open") != 0) {
        SetLastError(ERROR_NO_ASSOCIATION);
        return Result(SE_ERR_NOASSOC);
    }
    if (!standin::AskShellOpen(hwnd, lpOperation, lpFile, lpParameters, lpDirectory, nShowCmd)) {
        SetLastError(ERROR_NO_ASSOCIATION);
        return Result(SE_ERR_NOASSOC);
    }
    return Result(kStarted);
}
