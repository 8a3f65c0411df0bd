// Message boxes: shown to the user through the responder; and the beeps that go with them.
#include "beep_log.h"

#include <standin/responder.h>
#include <standin/user32.h>

namespace {

// The caption of a message box given none.
constexpr const char* defaultCaption = "Error";

std::string Narrow(LPCWSTR text) {
    const int size = WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string narrow(size > 0 ? size - 1 : 0, '\0');
    WideCharToMultiByte(CP_ACP, 0, text, -1, narrow.data(), size, nullptr, nullptr);
    return narrow;
}

} // namespace

extern "C" int WINAPI MessageBoxA(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType) {
    return standin::Ask({standin::PromptKind::MessageBox,
                         hWnd,
                         lpText ? lpText : "",
                         lpCaption ? lpCaption : defaultCaption,
                         uType,
                         {}})
        .result;
}

extern "C" int WINAPI MessageBoxW(HWND hWnd, LPCWSTR lpText, LPCWSTR lpCaption, UINT uType) {
    return standin::Ask({standin::PromptKind::MessageBox,
                         hWnd,
                         lpText ? Narrow(lpText) : "",
                         lpCaption ? Narrow(lpCaption) : defaultCaption,
                         uType,
                         {}})
        .result;
}

// There is no speaker: the sound is only logged.
extern "C" BOOL WINAPI MessageBeep(UINT uType) {
    user::LogBeep(uType);
    return TRUE;
}

std::vector<UINT> standin::BeepLog() {
    return user::LoggedBeeps();
}

void standin::ClearBeepLog() {
    user::ForgetBeeps();
}
