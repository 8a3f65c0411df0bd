// Calling window procedures: sent messages (at once, re-entrantly), dispatched queue messages, and
// the default procedure.
#include "user_state.h"

namespace {

// The procedure of a window of the calling thread; null after setting the error. Messages to windows
// of other threads are not delivered here: every window lives on the thread that pumps it.
WNDPROC ProcedureOf(HWND hwnd) {
    std::lock_guard guard(user::Lock());
    std::shared_ptr<user::Window> window = user::WindowOf(hwnd);
    if (!window) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    if (window->thread != GetCurrentThreadId()) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    return window->procedure;
}

} // namespace

extern "C" LRESULT WINAPI SendMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
    WNDPROC procedure = ProcedureOf(hWnd);
    return procedure ? procedure(hWnd, Msg, wParam, lParam) : 0;
}

// A message for no window (a thread message) has nobody to go to.
extern "C" LRESULT WINAPI DispatchMessageA(const MSG* lpMsg) {
    if (!lpMsg->hwnd)
        return 0;
    return SendMessageA(lpMsg->hwnd, lpMsg->message, lpMsg->wParam, lpMsg->lParam);
}

extern "C" LRESULT WINAPI DefWindowProcA(HWND hWnd, UINT Msg, WPARAM, LPARAM) {
    switch (Msg) {
    case WM_NCCREATE:
        return TRUE;
    case WM_CLOSE:
        DestroyWindow(hWnd);
        return 0;
    default:
        return 0;
    }
}
