// The keyboard state: which virtual keys the user holds down.
#include <standin/user32.h>

#include <windows.h>

#include <atomic>

namespace {

std::atomic<bool> keysDown[256];

} // namespace

namespace standin {

void SetKeyDown(int virtualKey, bool down) {
    if (virtualKey >= 0 && virtualKey < 256)
        keysDown[virtualKey] = down;
}

} // namespace standin

extern "C" SHORT WINAPI GetKeyState(int nVirtKey) {
    return nVirtKey >= 0 && nVirtKey < 256 && keysDown[nVirtKey] ? static_cast<SHORT>(0x8000) : 0;
}
