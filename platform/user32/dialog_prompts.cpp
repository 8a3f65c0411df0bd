// Reads a dialog window through the platform's own calls, as a user sees it, and clicks its buttons.
#include <standin/dialog_prompts.h>
#include <standin/user32.h>

#include <strings.h>

namespace {

std::string ClassOf(HWND hwnd) {
    char name[64] = {};
    return GetClassNameA(hwnd, name, sizeof name) ? name : "";
}

std::string TextOf(HWND hwnd) {
    std::string text(static_cast<size_t>(GetWindowTextLengthA(hwnd)) + 1, '\0');
    text.resize(static_cast<size_t>(GetWindowTextA(hwnd, text.data(), static_cast<int>(text.size()))));
    return text;
}

// A control no one addresses has the id -1, which a template's 16-bit id keeps as 0xFFFF.
bool Unnamed(HWND control) {
    const int id = GetDlgCtrlID(control);
    return id == -1 || id == 0xFFFF;
}

} // namespace

namespace standin {

Prompt DialogPrompt(HWND dialog) {
    std::string message;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (Unnamed(child) || strcasecmp(ClassOf(child).c_str(), "Static") != 0)
            continue;
        if (const std::string text = TextOf(child); !text.empty()) {
            if (!message.empty())
                message += ' ';
            message += text;
        }
    }
    Prompt prompt{PromptKind::Dialog, GetWindow(dialog, GW_OWNER), message, TextOf(dialog), 0, {}};
    prompt.window = dialog;
    prompt.listing = DescribeWindowTree(dialog);
    return prompt;
}

void PressDialogButton(HWND dialog, int id) {
    HWND control = GetDlgItem(dialog, id);
    if (control && strcasecmp(ClassOf(control).c_str(), "Button") == 0)
        SendMessageA(control, BM_CLICK, 0, 0);
    else
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(control));
}

} // namespace standin
