// Test interface of the process token: which privileges the user holds and which are enabled.
#pragma once

#include <windows.h>

namespace standin {

// Whether the user holds SeShutdownPrivilege (true unless a test says otherwise); a privilege that is
// not held cannot be enabled.
void SetShutdownPrivilegeHeld(bool held);
// Whether SeShutdownPrivilege is enabled in the process token.
bool ShutdownPrivilegeEnabled();

} // namespace standin
