// HTML Help: the help viewer's entry point. The linked part finds the help control through its
// registered class id and loads it on first use.
#pragma once

#include <windows.h>

#define HH_DISPLAY_TOPIC 0x0000
#define HH_DISPLAY_TOC   0x0001
#define HH_HELP_CONTEXT  0x000F

extern "C" {
// The help window that shows the file's topic, or null when no help could be shown.
HWND WINAPI HtmlHelpA(HWND hwndCaller, LPCSTR pszFile, UINT uCommand, DWORD_PTR dwData);
}
