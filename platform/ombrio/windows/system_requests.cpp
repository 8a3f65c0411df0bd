// The Windows host shows the user what the module asks of the system beyond dialogs, as the Linux build
// does, and never lets it happen for real: opening a web address through the shell, restarting the
// system, showing help. Before the module is loaded, the host points the system libraries' exports of
// these functions (ShellExecuteA of shell32, ExitWindowsEx of user32, the help entry 14 of the help
// control) at its own, so that the module binds to them; a test harness intercepts calls so. A test
// program, to which the module's code is linked and bound at its start, has its own imports of them
// pointed there too.
#include <windows.h>

#include <standin/privileges.h>
#include <standin/program_imports.h>
#include <standin/responder.h>

#include <cstring>

namespace {

// What ShellExecuteA answers when the address opens, and when it does not.
constexpr ULONG_PTR kStarted = 42;
constexpr ULONG_PTR kNoAssociation = 31; // SE_ERR_NOASSOC
constexpr WORD kHelpEntry = 14;

HINSTANCE WINAPI OpenThroughShell(HWND hwnd, LPCSTR lpOperation, LPCSTR lpFile, LPCSTR lpParameters,
                                  LPCSTR lpDirectory, INT nShowCmd) {
    if (!standin::AskShellOpen(hwnd, lpOperation, lpFile, lpParameters, lpDirectory, nShowCmd)) {
        SetLastError(ERROR_NO_ASSOCIATION);
        return reinterpret_cast<HINSTANCE>(kNoAssociation);
    }
    return reinterpret_cast<HINSTANCE>(kStarted);
}

// As the system, a restart or shut-down needs the shutdown privilege enabled.
BOOL WINAPI RestartSystem(UINT uFlags, DWORD dwReason) {
    if ((uFlags & (EWX_SHUTDOWN | EWX_REBOOT | EWX_POWEROFF)) && !standin::ShutdownPrivilegeEnabled()) {
        SetLastError(ERROR_PRIVILEGE_NOT_HELD);
        return FALSE;
    }
    if (!standin::AskReboot(uFlags, dwReason)) {
        SetLastError(ERROR_CANCELLED);
        return FALSE;
    }
    return TRUE;
}

// The help shows in a window of its own, which shows nothing.
HWND WINAPI ShowHelp(HWND hwndCaller, LPCSTR pszFile, UINT uCommand, DWORD_PTR dwData) {
    if (!standin::AskHelp(hwndCaller, pszFile, uCommand, dwData))
        return nullptr;
    return CreateWindowExA(0, "Static", pszFile ? pszFile : "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                           nullptr, nullptr);
}

// The slot of the library's export table that holds the export of the name (or of the ordinal, for a
// name that is one); null when the library has no such export.
DWORD* ExportSlot(HMODULE library, LPCSTR name) {
    auto* base = reinterpret_cast<BYTE*>(library);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& directory = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
    if (!directory.VirtualAddress)
        return nullptr;
    const auto* exports = reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(base + directory.VirtualAddress);
    auto* functions = reinterpret_cast<DWORD*>(base + exports->AddressOfFunctions);
    if (IS_INTRESOURCE(name)) {
        const DWORD index = LOWORD(reinterpret_cast<ULONG_PTR>(name)) - exports->Base;
        return index < exports->NumberOfFunctions ? &functions[index] : nullptr;
    }
    const auto* names = reinterpret_cast<const DWORD*>(base + exports->AddressOfNames);
    const auto* ordinals = reinterpret_cast<const WORD*>(base + exports->AddressOfNameOrdinals);
    for (DWORD i = 0; i < exports->NumberOfNames; ++i)
        if (std::strcmp(reinterpret_cast<const char*>(base + names[i]), name) == 0)
            return ordinals[i] < exports->NumberOfFunctions ? &functions[ordinals[i]] : nullptr;
    return nullptr;
}

// Points the export at the replacement, and the program's import of it: the export's slot holds
// addresses relative to the library, which wrap round to the replacement's address in the 32-bit
// address space.
bool Redirect(LPCSTR library, LPCSTR name, FARPROC replacement) {
    HMODULE module = LoadLibraryA(library);
    DWORD* slot = module ? ExportSlot(module, name) : nullptr;
    DWORD protection = 0;
    if (!slot || !VirtualProtect(slot, sizeof *slot, PAGE_READWRITE, &protection))
        return false;
    *slot =
        static_cast<DWORD>(reinterpret_cast<ULONG_PTR>(replacement) - reinterpret_cast<ULONG_PTR>(module));
    VirtualProtect(slot, sizeof *slot, protection, &protection);
    standin::ReplaceProgramImport(library, name, replacement);
    return true;
}

const bool redirected =
    Redirect("shell32.dll", "ShellExecuteA", reinterpret_cast<FARPROC>(OpenThroughShell)) &&
    Redirect("user32.dll", "ExitWindowsEx", reinterpret_cast<FARPROC>(RestartSystem)) &&
    Redirect("hhctrl.ocx", MAKEINTRESOURCEA(kHelpEntry), reinterpret_cast<FARPROC>(ShowHelp));

} // namespace
