// The Windows body of the beeps' log: the program's import of MessageBeep logs the sound of every call
// from the program's start, and plays none, as the tests have no one to hear it. The log's accessors are
// here, so that a program that reads the log links the watch too.
#include "../beep_log.h"

#include <windows.h>

#include <standin/program_imports.h>
#include <standin/user32.h>

namespace {

BOOL LoggedBeep(decltype(&MessageBeep), UINT uType) {
    user::LogBeep(uType);
    return TRUE;
}

const bool logged = standin::WatchProgramImport<"MessageBeep", LoggedBeep>("user32.dll", &MessageBeep);

} // namespace

std::vector<UINT> standin::BeepLog() {
    return user::LoggedBeeps();
}

void standin::ClearBeepLog() {
    user::ForgetBeeps();
}
