#include "utility/bvwait.h"

namespace {

// Posted, timer, paint and sent messages wake the pumping wait; the user's input does not.
constexpr DWORD defaultWakeMask = QS_POSTMESSAGE | QS_TIMER | QS_PAINT | QS_SENDMESSAGE;
// All input and every message wake the busy wait, so that it can swallow the input: 0x1FF, the
// classic input set without the raw, touch and pointer input that later SDKs add to QS_ALLINPUT.
constexpr DWORD busyWakeMask = QS_KEY | QS_MOUSEMOVE | QS_MOUSEBUTTON | QS_POSTMESSAGE | QS_TIMER | QS_PAINT |
                               QS_SENDMESSAGE | QS_HOTKEY | QS_ALLPOSTMESSAGE;
static_assert(busyWakeMask == 0x1FF);
// The keyboard messages end at 0x108; WM_UNICHAR (0x109), which later SDKs count in, is not one.
constexpr UINT lastKeyboardMessage = 0x108;

// Messages with which the user could start something while the wait runs.
bool IsSwallowedWhileBusy(UINT message) {
    return (message >= WM_MOUSEMOVE && message <= WM_MBUTTONDBLCLK) ||
           (message >= WM_KEYFIRST && message <= lastKeyboardMessage) ||
           (message >= WM_NCMOUSEMOVE && message <= WM_NCMBUTTONDBLCLK) || message == WM_CLOSE ||
           message == WM_QUIT || message == WM_SYSCOMMAND;
}

bool IsOnActiveWindow(HWND hwnd) {
    HWND active = GetActiveWindow();
    return hwnd && (hwnd == active || IsChild(active, hwnd));
}

void RestoreArrowIf(bool cursorChanged) {
    if (cursorChanged)
        SetCursor(LoadCursorA(nullptr, IDC_ARROW));
}

void Dispatch(const MSG& msg) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
}

} // namespace

DWORD bvWaitWithMessageLoop(const HANDLE* handles, DWORD count, DWORD timeout, const DWORD* wakeMask) {
    const DWORD mask = wakeMask ? *wakeMask : defaultWakeMask;
    for (;;) {
        const DWORD result = MsgWaitForMultipleObjects(count, handles, FALSE, timeout, mask);
        if (result == WAIT_TIMEOUT)
            return bvWaitTimedOut;
        if (result != WAIT_OBJECT_0 + count)
            return result;
        for (;;) {
            const DWORD signalled = WaitForMultipleObjects(count, handles, FALSE, 0);
            if (signalled != WAIT_TIMEOUT)
                return signalled;
            MSG msg;
            if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
                break;
            Dispatch(msg);
        }
    }
}

DWORD bvPumpBusyMessages(const HANDLE* handles, DWORD count, bool* cursorChanged) {
    for (;;) {
        const DWORD signalled = WaitForMultipleObjects(count, handles, FALSE, 0);
        if (signalled != WAIT_TIMEOUT) {
            RestoreArrowIf(*cursorChanged);
            return signalled;
        }
        MSG msg;
        if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            return bvWaitTimedOut;
        if (!IsSwallowedWhileBusy(msg.message)) {
            Dispatch(msg);
        } else if (IsOnActiveWindow(msg.hwnd)) {
            SetCursor(LoadCursorA(nullptr, IDC_WAIT));
            *cursorChanged = true;
        }
    }
}

DWORD bvWaitWithBusyCursor(const HANDLE* handles, DWORD count, DWORD timeout) {
    bool cursorChanged = false;
    DWORD result = bvPumpBusyMessages(handles, count, &cursorChanged);
    while (result == bvWaitTimedOut) {
        const DWORD woken = MsgWaitForMultipleObjects(count, handles, FALSE, timeout, busyWakeMask);
        if (woken != WAIT_OBJECT_0 + count) {
            RestoreArrowIf(cursorChanged);
            return woken == WAIT_TIMEOUT ? bvWaitTimedOut : woken;
        }
        result = bvPumpBusyMessages(handles, count, &cursorChanged);
    }
    return result;
}
