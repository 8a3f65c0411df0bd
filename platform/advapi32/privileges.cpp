// The process token and its privileges. The token is the process's one; its handles are kernel handles
// (closed with CloseHandle) that remember the access they were opened with. Only SeShutdownPrivilege
// exists.
#include <standin/privileges.h>
#include <winnt.h>

#include <map>
#include <mutex>
#include <strings.h>

namespace {

constexpr LUID kShutdownPrivilege = {0x13, 0};
const HANDLE kCurrentProcess = reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-1));

// The state behind every token handle. The lock guards the other members, and enabled handles
// share one privilege state: a change through one handle is seen through all.
struct Token {
    std::mutex lock;
    bool shutdownHeld = true;
    bool shutdownEnabled = false;
    std::map<HANDLE, DWORD> handles; // open token handles and their access
};

Token& TheToken() {
    // Allocated once and never deleted, so calls made while the process shuts down still find a
    // live object and mutex.
    static auto* token = new Token;
    return *token;
}

// The access of an open token handle; 0 for a handle that is none (or was closed).
DWORD AccessOf(Token& token, HANDLE handle) {
    // The caller holds the lock. CloseHandle does not update the map, so a closed handle is
    // noticed here, when a wait of zero length fails, and its entry is dropped.
    auto found = token.handles.find(handle);
    if (found == token.handles.end())
        return 0;
    if (WaitForSingleObject(handle, 0) == WAIT_FAILED) {
        token.handles.erase(found);
        return 0;
    }
    return found->second;
}

bool IsShutdownPrivilege(const LUID& luid) {
    return luid.LowPart == kShutdownPrivilege.LowPart && luid.HighPart == kShutdownPrivilege.HighPart;
}

} // namespace

namespace standin {
void SetShutdownPrivilegeHeld(bool held) {
    std::lock_guard guard(TheToken().lock);
    TheToken().shutdownHeld = held;
    // A privilege that is not held cannot stay enabled.
    if (!held)
        TheToken().shutdownEnabled = false;
}
bool ShutdownPrivilegeEnabled() {
    std::lock_guard guard(TheToken().lock);
    return TheToken().shutdownEnabled;
}
} // namespace standin

extern "C" HANDLE WINAPI GetCurrentProcess() {
    return kCurrentProcess;
}

extern "C" BOOL WINAPI OpenProcessToken(HANDLE ProcessHandle, DWORD DesiredAccess, PHANDLE TokenHandle) {
    if (!TokenHandle || ProcessHandle != kCurrentProcess) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // An event serves as the token handle, so that CloseHandle works on it. It is manual-reset and
    // never signalled here, so the wait in AccessOf just times out and changes nothing.
    HANDLE handle = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    if (!handle)
        return FALSE;
    std::lock_guard guard(TheToken().lock);
    // Assignment replaces an old entry if the system hands out the value of a closed handle again.
    TheToken().handles[handle] = DesiredAccess;
    *TokenHandle = handle;
    return TRUE;
}

extern "C" BOOL WINAPI LookupPrivilegeValueA(LPCSTR, LPCSTR lpName, PLUID lpLuid) {
    if (!lpName || !lpLuid) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (strcasecmp(lpName, SE_SHUTDOWN_NAME) != 0) {
        SetLastError(ERROR_NO_SUCH_PRIVILEGE);
        return FALSE;
    }
    *lpLuid = kShutdownPrivilege;
    return TRUE;
}

extern "C" BOOL WINAPI AdjustTokenPrivileges(HANDLE TokenHandle, BOOL DisableAllPrivileges,
                                             PTOKEN_PRIVILEGES NewState, DWORD,
                                             PTOKEN_PRIVILEGES PreviousState, PDWORD ReturnLength) {
    Token& token = TheToken();
    std::lock_guard guard(token.lock);
    if (!(AccessOf(token, TokenHandle) & TOKEN_ADJUST_PRIVILEGES)) {
        // AccessOf has already removed a closed handle, so a remaining entry means an open handle
        // without the right. One opened with TOKEN_QUERY gives access denied, a closed one gives
        // invalid handle.
        SetLastError(token.handles.count(TokenHandle) ? ERROR_ACCESS_DENIED : ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // Filled in before any change below, so the caller receives the state to restore later.
    if (PreviousState) {
        PreviousState->PrivilegeCount = 1;
        PreviousState->Privileges[0] = {kShutdownPrivilege,
                                        token.shutdownEnabled ? SE_PRIVILEGE_ENABLED : 0u};
    }
    if (ReturnLength)
        *ReturnLength = sizeof(TOKEN_PRIVILEGES);
    if (DisableAllPrivileges) {
        token.shutdownEnabled = false;
        SetLastError(ERROR_SUCCESS);
        return TRUE;
    }
    if (!NewState) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    bool allAssigned = true;
    // Privileges is declared with one element, but PrivilegeCount may be larger; the pointer
    // reaches the entries that follow.
    const LUID_AND_ATTRIBUTES* privileges = NewState->Privileges;
    for (DWORD i = 0; i < NewState->PrivilegeCount; ++i) {
        const LUID_AND_ATTRIBUTES& privilege = privileges[i];
        // An entry that cannot be assigned is skipped, and the others still take effect.
        if (!IsShutdownPrivilege(privilege.Luid) || !token.shutdownHeld) {
            allAssigned = false;
            continue;
        }
        token.shutdownEnabled = (privilege.Attributes & SE_PRIVILEGE_ENABLED) != 0;
    }
    // The call succeeds even when entries were skipped; the last error is the caller's sign of
    // that.
    SetLastError(allAssigned ? ERROR_SUCCESS : ERROR_NOT_ALL_ASSIGNED);
    return TRUE;
}
