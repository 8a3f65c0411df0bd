// The sounds of the message beeps, kept for the tests' BeepLog on both builds. Shared by the user32
// sources only.
#pragma once

#include <windows.h>

#include <vector>

namespace user {

void LogBeep(UINT sound);
std::vector<UINT> LoggedBeeps();
void ForgetBeeps();

} // namespace user
