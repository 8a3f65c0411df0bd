// The Windows build's program imports: what a test program reads of its own calls of a system function.
// The module's code is linked into the test program, so its calls of the system's functions go through
// the program's import address table; an entry pointed elsewhere sees every such call, and none of the
// system libraries' own.
#pragma once

#include <windows.h>

namespace standin {

// Points the program's imports of the library's function (named, or an ordinal given as
// MAKEINTRESOURCEA) at the replacement, and answers what they held before: the system's function.
// Null when the program does not import that function of that library (the library's name is compared
// without regard to case).
FARPROC ReplaceProgramImport(LPCSTR library, LPCSTR function, FARPROC replacement);

} // namespace standin
