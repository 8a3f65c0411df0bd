// The Windows body of the beeps' log: the program's import of MessageBeep logs the sound of every call
// from the program's start, and plays none, as the tests have no one to hear it.
#include <windows.h>

#include <standin/program_imports.h>
#include <standin/user32.h>

#include <mutex>

namespace {

struct Beeps {
    std::mutex lock;
    std::vector<UINT> log;
};

Beeps& TheBeeps() {
    static auto* beeps = new Beeps;
    return *beeps;
}

BOOL WINAPI LoggedBeep(UINT uType) {
    std::lock_guard guard(TheBeeps().lock);
    TheBeeps().log.push_back(uType);
    return TRUE;
}

const bool logged = standin::ReplaceProgramImport("user32.dll", "MessageBeep",
                                                  reinterpret_cast<FARPROC>(LoggedBeep)) != nullptr;

} // namespace

namespace standin {
std::vector<UINT> BeepLog() {
    std::lock_guard guard(TheBeeps().lock);
    return TheBeeps().log;
}
void ClearBeepLog() {
    std::lock_guard guard(TheBeeps().lock);
    TheBeeps().log.clear();
}
} // namespace standin
