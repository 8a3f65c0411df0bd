/*
 * Reads and writes the texts of dialog controls, and refuses a typed name that is longer than the
 * store's limit. A text is read by asking its length first and sizing the string to it, so no
 * fixed buffer cuts it. The limit is compared with the number of UTF-16 units, not bytes.
 */
#include "control_text.h"

#include <standin/store.h>

namespace axivaneconfig {

void SetControlText(HWND dialog, int control, const std::string& text) {
    ::SetWindowTextA(::GetDlgItem(dialog, control), text.c_str());
}

std::string ControlText(HWND dialog, int control) {
    const HWND window = ::GetDlgItem(dialog, control);
    const int length = window ? ::GetWindowTextLengthA(window) : 0;
    if (length <= 0)
        return {};
    // The extra character is room for the terminator; the resize below drops it.
    std::string text(static_cast<size_t>(length) + 1, '\0');
    const int copied = ::GetWindowTextA(window, text.data(), length + 1);
    text.resize(static_cast<size_t>(copied > 0 ? copied : 0));
    return text;
}

bool KeepsTypedName(HWND dialog, const std::string& name) {
    // Without an output buffer the call just counts. An empty name counts 0 and is kept.
    const int characters =
        ::MultiByteToWideChar(CP_ACP, 0, name.data(), static_cast<int>(name.size()), nullptr, 0);
    if (static_cast<size_t>(characters) <= standin::store::kLongestText)
        return true;
    ::MessageBoxA(dialog,
                  ("The settings name is not kept: it has " + std::to_string(characters) +
                   " characters, and a name holds at most " + std::to_string(standin::store::kLongestText) +
                   ".")
                      .c_str(),
                  "Axivane Configuration", MB_OK | MB_ICONERROR);
    return false;
}

} // namespace axivaneconfig
