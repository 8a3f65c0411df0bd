// Shell functions: opening a document or address with its verb.
#pragma once

#include <windows.h>

#define SE_ERR_FNF          2
#define SE_ERR_PNF          3
#define SE_ERR_ACCESSDENIED 5
#define SE_ERR_OOM          8
#define SE_ERR_NOASSOC      31

extern "C" {
// Only "open" (or no verb) of an http:// or https:// address is carried out: the address goes to the
// responder, and nothing is started. A result above 32 is success.
HINSTANCE WINAPI ShellExecuteA(HWND hwnd, LPCSTR lpOperation, LPCSTR lpFile, LPCSTR lpParameters,
                               LPCSTR lpDirectory, INT nShowCmd);
}
