// hhctrl.ocx: the help control. Its help entry (export 14) shows the request to the responder and
// answers a help window when the user sees the help; nothing is displayed.
#include <htmlhelp.h>
#include <standin/kernel32.h>
#include <standin/responder.h>

namespace {

constexpr const char* kViewerClass = "HelpViewer";

// The viewer's windows keep the help file as their text and need nothing beyond the default handling.
LRESULT CALLBACK ViewerProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

bool RegisterViewerClass() {
    WNDCLASSA viewer{};
    viewer.lpfnWndProc = ViewerProcedure;
    viewer.lpszClassName = kViewerClass;
    return RegisterClassA(&viewer) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

} // namespace

extern "C" HWND WINAPI HtmlHelpA(HWND hwndCaller, LPCSTR pszFile, UINT uCommand, DWORD_PTR dwData) {
    if (!standin::AskHelp(hwndCaller, pszFile, uCommand, dwData))
        return nullptr;
    static const bool registered = RegisterViewerClass();
    if (!registered)
        return nullptr;
    return CreateWindowExA(0, kViewerClass, pszFile ? pszFile : "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                           nullptr, nullptr);
}

static const standin::ExportEntry rows[] = {
#include "help_control_exports.inc"
};
BV_EXPORT_TABLE(rows);
