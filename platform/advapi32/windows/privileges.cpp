// The Windows body of the process token's test interface. The privilege is withheld through the
// program's import of OpenProcessToken: while it is, the program's own token of its process is a
// restricted copy of the process token without SeShutdownPrivilege, in which the system refuses to
// enable it. Whether it is enabled is read from the process token itself.
#include <windows.h>

#include <standin/privileges.h>
#include <standin/program_imports.h>

#include <atomic>
#include <cstddef>
#include <vector>

namespace {

std::atomic<bool> shutdownHeld{true};

LUID ShutdownPrivilege() {
    LUID luid{};
    LookupPrivilegeValueA(nullptr, SE_SHUTDOWN_NAME, &luid);
    return luid;
}

// The token of the program's own process, with the access asked for, without the shutdown privilege.
BOOL OpenWithheldToken(decltype(&OpenProcessToken) system, HANDLE process, DWORD access, PHANDLE token) {
    HANDLE full = nullptr;
    if (!system(process, TOKEN_DUPLICATE | TOKEN_QUERY, &full))
        return FALSE;
    LUID_AND_ATTRIBUTES withheld{ShutdownPrivilege(), 0};
    HANDLE restricted = nullptr;
    const BOOL made = CreateRestrictedToken(full, 0, 0, nullptr, 1, &withheld, 0, nullptr, &restricted);
    CloseHandle(full);
    return made && DuplicateHandle(GetCurrentProcess(), restricted, GetCurrentProcess(), token, access, FALSE,
                                   DUPLICATE_CLOSE_SOURCE);
}

BOOL OpenProgramsProcessToken(decltype(&OpenProcessToken) system, HANDLE process, DWORD access,
                              PHANDLE token) {
    if (shutdownHeld || !token || GetProcessId(process) != GetCurrentProcessId())
        return system(process, access, token);
    return OpenWithheldToken(system, process, access, token);
}

const bool withholdable = standin::WatchProgramImport<"OpenProcessToken", OpenProgramsProcessToken>(
    "advapi32.dll", &OpenProcessToken);

// The process token itself, whether the privilege is withheld or not.
HANDLE ProcessToken(DWORD access) {
    HANDLE token = nullptr;
    const auto open =
        standin::SystemFunction<"OpenProcessToken", OpenProgramsProcessToken>(&OpenProcessToken);
    return open(GetCurrentProcess(), access, &token) ? token : nullptr;
}

// Enables or disables the privilege in the process token.
void SetShutdownPrivilegeEnabled(bool enabled) {
    const HANDLE token = ProcessToken(TOKEN_ADJUST_PRIVILEGES);
    if (!token)
        return;
    TOKEN_PRIVILEGES privileges{1, {{ShutdownPrivilege(), enabled ? SE_PRIVILEGE_ENABLED : 0u}}};
    AdjustTokenPrivileges(token, FALSE, &privileges, 0, nullptr, nullptr);
    CloseHandle(token);
}

} // namespace

namespace standin {

void SetShutdownPrivilegeHeld(bool held) {
    shutdownHeld = held;
    if (!held)
        SetShutdownPrivilegeEnabled(false);
}

bool ShutdownPrivilegeEnabled() {
    const HANDLE token = ProcessToken(TOKEN_QUERY);
    if (!token)
        return false;
    DWORD size = 0;
    GetTokenInformation(token, TokenPrivileges, nullptr, 0, &size);
    std::vector<BYTE> buffer(size);
    const auto* privileges = reinterpret_cast<const TOKEN_PRIVILEGES*>(buffer.data());
    const bool read =
        size >= sizeof(DWORD) && GetTokenInformation(token, TokenPrivileges, buffer.data(), size, &size);
    CloseHandle(token);
    if (!read)
        return false;
    const LUID shutdown = ShutdownPrivilege();
    const DWORD fits = static_cast<DWORD>((buffer.size() - offsetof(TOKEN_PRIVILEGES, Privileges)) /
                                          sizeof(LUID_AND_ATTRIBUTES));
    for (DWORD i = 0; i < privileges->PrivilegeCount && i < fits; ++i) {
        const LUID_AND_ATTRIBUTES& privilege = privileges->Privileges[i];
        if (privilege.Luid.LowPart == shutdown.LowPart && privilege.Luid.HighPart == shutdown.HighPart)
            return (privilege.Attributes & SE_PRIVILEGE_ENABLED) != 0;
    }
    return false;
}

} // namespace standin
