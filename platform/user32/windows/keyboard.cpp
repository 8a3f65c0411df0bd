// The Windows body of the user holding a key down: the thread's keyboard state says so, which
// GetKeyState answers from.
#include <windows.h>

#include <standin/user32.h>

namespace standin {

void SetKeyDown(int virtualKey, bool down) {
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    keys[virtualKey & 0xFF] = down ? 0x80 : 0;
    SetKeyboardState(keys);
}

} // namespace standin
