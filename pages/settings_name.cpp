/*
 * Moves the settings name between the item, which gives it as a BSTR, and the dialog's name box,
 * which is read as ANSI text. A commit reads both, and only a non-empty text that differs from the
 * item's name leads to a rename.
 */
#include "pages/settings_name.h"

#include "tree/message_boxes.h"
#include "tree/motion_item.h"

#include <oleauto.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// "The new settings name could not be saved."
constexpr UINT kRenameFailedText = 600;

std::string Narrow(BSTR text) {
    // The length -1 makes the size include the closing NUL: "Axis 1" gives 7, cut to 6 below. A
    // failed conversion gives 0 and ends as an empty string.
    const int size = WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string ansi(size > 0 ? static_cast<size_t>(size) : 1, '\0');
    if (size > 0)
        WideCharToMultiByte(CP_ACP, 0, text, -1, ansi.data(), size, nullptr, nullptr);
    ansi.resize(ansi.size() - 1);
    return ansi;
}

BSTR Widen(const std::string& text) {
    const int size = MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, nullptr, 0);
    std::wstring wide(size > 0 ? static_cast<size_t>(size) : 1, L'\0');
    if (size > 0)
        MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, wide.data(), size);
    return SysAllocString(wide.c_str());
}

std::string WindowText(CWnd& window) {
    const int length = window.m_hWnd ? window.GetWindowTextLength() : 0;
    std::vector<char> text(static_cast<size_t>(std::max(length, 0)) + 1, '\0');
    if (length > 0)
        window.GetWindowText(text.data(), length + 1);
    return text.data();
}

} // namespace

bool ItemSettingsName(CMotionItemUI* item, std::string& name) {
    BSTR wide = nullptr;
    if (!item || FAILED(item->GetName(&wide)) || !wide)
        return false;
    name = Narrow(wide);
    SysFreeString(wide);
    return true;
}

void CommitSettingsName(CMotionItemUI* item, CWnd& nameBox) {
    if (!::IsWindow(nameBox.m_hWnd))
        return;
    const std::string edited = WindowText(nameBox);
    std::string current;
    // Both names are ANSI by now, so they are compared in the form the box holds.
    if (edited.empty() || !ItemSettingsName(item, current) ||
        std::strcmp(edited.c_str(), current.c_str()) == 0)
        return;
    BSTR name = Widen(edited);
    const HRESULT hr = item->Rename(name);
    // The string stays the caller's after Rename, whether that succeeded or not.
    SysFreeString(name);
    if (FAILED(hr))
        AskQuestion(kRenameFailedText, kCaptionError, MB_OK | MB_ICONEXCLAMATION);
}
