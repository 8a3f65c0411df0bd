// The driver software's documentation folder and the test whether a help file is there.
#pragma once

#include <afx.h>
#include <windows.h>

// The registered install folder of the driver software followed by "Documentation". Answers the
// registry's status (0 on success), or ERROR_INSUFFICIENT_BUFFER when the folder does not fit the
// buffer; the buffer's contents are defined only on success.
LONG GetDocumentationPath(char (&buffer)[256]);

// Whether the file can be opened for reading (while others may read and write it).
bool FileExists(CString path);
