// The Windows body of the user's input: the system's own input (SendInput), with the keyboard's focus
// or the mouse's capture on the window, so that the system gives the window the message. The program
// runs on a desktop of its own from its start, where no other program takes the input that the system
// gives the desktop's foreground; a call from another thread of the program joins the window's thread
// in its input state for the time of the call. The focus and the capture stay with the window, as the
// system may pick the window for the message only when it is retrieved.
#include <windows.h>

#include <standin/user32.h>

#include <string>

namespace {

const bool ownDesktop = [] {
    const std::string name = "input-" + std::to_string(GetCurrentProcessId());
    HDESK desktop = CreateDesktopA(name.c_str(), nullptr, nullptr, 0, GENERIC_ALL, nullptr);
    return desktop && SetThreadDesktop(desktop);
}();

// The input that makes the message: keys go down and up, the mouse's buttons too.
bool InputFor(UINT message, WPARAM wParam, INPUT& input) {
    input = {};
    if (message == WM_KEYDOWN || message == WM_KEYUP) {
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = static_cast<WORD>(wParam);
        input.ki.dwFlags = message == WM_KEYUP ? KEYEVENTF_KEYUP : 0;
        return true;
    }
    struct Button {
        UINT message;
        DWORD flags;
    };
    constexpr Button buttons[] = {
        {WM_LBUTTONDOWN, MOUSEEVENTF_LEFTDOWN},   {WM_LBUTTONUP, MOUSEEVENTF_LEFTUP},
        {WM_RBUTTONDOWN, MOUSEEVENTF_RIGHTDOWN},  {WM_RBUTTONUP, MOUSEEVENTF_RIGHTUP},
        {WM_MBUTTONDOWN, MOUSEEVENTF_MIDDLEDOWN}, {WM_MBUTTONUP, MOUSEEVENTF_MIDDLEUP},
        {WM_MOUSEMOVE, MOUSEEVENTF_MOVE},
    };
    for (const Button& button : buttons)
        if (button.message == message) {
            input.type = INPUT_MOUSE;
            input.mi.dwFlags = button.flags;
            return true;
        }
    return false;
}

} // namespace

namespace standin {

bool PostInputMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM) {
    INPUT input;
    if (!IsWindow(hwnd) || !InputFor(message, wParam, input))
        return false;
    const DWORD self = GetCurrentThreadId();
    const DWORD owner = GetWindowThreadProcessId(hwnd, nullptr);
    const bool joined =
        owner != self && SetThreadDesktop(GetThreadDesktop(owner)) && AttachThreadInput(self, owner, TRUE);
    if (owner != self && !joined)
        return false;
    SetForegroundWindow(GetAncestor(hwnd, GA_ROOT));
    if (input.type == INPUT_KEYBOARD)
        SetFocus(hwnd);
    else
        SetCapture(hwnd);
    const bool sent = SendInput(1, &input, sizeof input) == 1;
    if (joined)
        AttachThreadInput(self, owner, FALSE);
    return sent;
}

} // namespace standin
