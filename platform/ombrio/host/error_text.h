// The reason a failed call left in the thread's error object, for the host's messages.
#pragma once

#include <windows.h>

#include <string>

namespace ombrio {

// Forgets any earlier error object, so that the next failure's reason is the one reported.
void ClearErrorText();
// The description of the thread's error object in UTF-8, which is taken; empty when there is none.
std::string TakeErrorText();
// Why a library could not be loaded, from the loader's error code ("the file is not a valid library").
std::string LoadFailureText(DWORD error);

} // namespace ombrio
