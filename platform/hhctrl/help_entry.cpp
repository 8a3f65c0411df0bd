// The linked part of HTML Help: HtmlHelpA finds the help control through its class id registered in
// HKEY_CLASSES_ROOT, loads it on the first call and calls its help entry, export 14. Without a
// registered or loadable control, no help is shown.
#include <windows.h>

#include <htmlhelp.h>

#include <mutex>
#include <string>

namespace {

constexpr const char* kControlServerKey = "CLSID\\{ADB880A6-D8FF-11CF-9377-00AA003B7A11}\\InprocServer32";
constexpr WORD kHelpEntryOrdinal = 14;

typedef HWND(WINAPI* HelpEntry)(HWND, LPCSTR, UINT, DWORD_PTR);

// The registered file of the help control; empty when it is not registered.
std::string RegisteredControlFile() {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, kControlServerKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return {};
    char file[MAX_PATH] = {};
    DWORD size = sizeof file - 1;
    DWORD type = 0;
    const LONG status = RegQueryValueExA(key, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(file), &size);
    RegCloseKey(key);
    if (status != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ))
        return {};
    return file;
}

HelpEntry LoadHelpEntry() {
    const std::string file = RegisteredControlFile();
    HMODULE control = file.empty() ? nullptr : LoadLibraryA(file.c_str());
    if (!control)
        return nullptr;
    auto entry = reinterpret_cast<HelpEntry>(GetProcAddress(control, MAKEINTRESOURCEA(kHelpEntryOrdinal)));
    if (!entry)
        FreeLibrary(control);
    return entry;
}

} // namespace

// The control stays loaded once found; a failed look-up is tried again on the next call.
extern "C" HWND WINAPI HtmlHelpA(HWND hwndCaller, LPCSTR pszFile, UINT uCommand, DWORD_PTR dwData) {
    static std::mutex lock;
    static HelpEntry entry = nullptr;
    HelpEntry call;
    {
        std::lock_guard guard(lock);
        if (!entry)
            entry = LoadHelpEntry();
        call = entry;
    }
    return call ? call(hwndCaller, pszFile, uCommand, dwData) : nullptr;
}
