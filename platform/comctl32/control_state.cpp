// The notifications of the controls and their shared helpers.
#include "control_state.h"

#include <algorithm>
#include <cstring>

namespace controls {

// SendMessageA returns only once the parent has handled the command.
void NotifyCommand(HWND control, UINT code) {
    SendMessageA(GetParent(control), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(control), code),
                 reinterpret_cast<LPARAM>(control));
}

// The header may begin a larger notification structure, since the parent receives its address.
LRESULT NotifyParent(HWND control, NMHDR& header, UINT code) {
    header.hwndFrom = control;
    header.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(control));
    header.code = code;
    return SendMessageA(GetParent(control), WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
}

int CopyText(const std::string& text, LPSTR buffer, int size) {
    if (!buffer || size <= 0)
        return 0;
    // One place is kept for the terminator: "Axis 2" with size 4 gives "Axi" and returns 3.
    const int length = std::min(static_cast<int>(text.size()), size - 1);
    std::memcpy(buffer, text.data(), length);
    buffer[length] = 0;
    return length;
}

// Every bit of style must be set, not just one.
bool HasStyle(HWND hwnd, DWORD style) {
    return (static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE)) & style) == style;
}

} // namespace controls
