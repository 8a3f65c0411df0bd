// The common dialogs: choosing a file to open or to save.
#pragma once

#include <windows.h>

typedef UINT_PTR(CALLBACK* LPOFNHOOKPROC)(HWND, UINT, WPARAM, LPARAM);

typedef struct tagOFNA {
    DWORD lStructSize;
    HWND hwndOwner;
    HINSTANCE hInstance;
    LPCSTR lpstrFilter; // pairs of description and pattern, each ending with a zero, the list with two
    LPSTR lpstrCustomFilter;
    DWORD nMaxCustFilter;
    DWORD nFilterIndex;
    LPSTR lpstrFile; // in: the file name to start with; out: the path chosen
    DWORD nMaxFile;
    LPSTR lpstrFileTitle;
    DWORD nMaxFileTitle;
    LPCSTR lpstrInitialDir;
    LPCSTR lpstrTitle;
    DWORD Flags;
    WORD nFileOffset;
    WORD nFileExtension;
    LPCSTR lpstrDefExt;
    LPARAM lCustData;
    LPOFNHOOKPROC lpfnHook;
    LPCSTR lpTemplateName;
} OPENFILENAMEA, *LPOPENFILENAMEA;

#define OFN_READONLY           0x00000001
#define OFN_OVERWRITEPROMPT    0x00000002
#define OFN_HIDEREADONLY       0x00000004
#define OFN_NOCHANGEDIR        0x00000008
#define OFN_EXTENSIONDIFFERENT 0x00000400
#define OFN_PATHMUSTEXIST      0x00000800
#define OFN_FILEMUSTEXIST      0x00001000
#define OFN_EXPLORER           0x00080000

extern "C" {
// The user of the dialogs is the responder (kinds OpenFile and SaveFile): its answer is the path
// chosen; FALSE, before anything shows, when lStructSize is not the structure's size
// (CDERR_STRUCTSIZE); FALSE when the dialog is cancelled (CommDlgExtendedError 0) or the buffer is
// too small (FNERR_BUFFERTOOSMALL). A path of MAX_PATH characters or more is refused with a message box, and
// with OFN_OVERWRITEPROMPT an existing file is chosen for saving only once a message box's "yes" agrees;
// either way the dialog asks again.
BOOL WINAPI GetOpenFileNameA(LPOPENFILENAMEA lpofn);
BOOL WINAPI GetSaveFileNameA(LPOPENFILENAMEA lpofn);
DWORD WINAPI CommDlgExtendedError();
}

#define CDERR_STRUCTSIZE     0x0001
#define FNERR_BUFFERTOOSMALL 0x3003
