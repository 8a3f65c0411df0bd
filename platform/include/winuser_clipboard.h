// The user library's clipboard formats (part of winuser.h on the real platform): the standard text
// formats and formats registered by name.
#pragma once

#include <windef.h>

#define CF_TEXT        1
#define CF_UNICODETEXT 13

extern "C" {
// The id of the format of that name (compared without regard to case), the same for every call: from
// 0xC000 up; 0 for a null or empty name.
UINT WINAPI RegisterClipboardFormatA(LPCSTR lpszFormat);
}
