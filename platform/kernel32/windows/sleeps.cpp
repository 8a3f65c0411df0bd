// The Windows body of the sleeps' test interface: the program's import of Sleep records every call, and
// waits through the system's Sleep unless the tests skip the waits. It is in place from the program's
// start, before any test runs.
#include <windows.h>

#include <standin/kernel32.h>
#include <standin/program_imports.h>

#include <mutex>

namespace {

using SleepFunction = void(WINAPI*)(DWORD);

struct Sleeping {
    std::mutex lock;
    bool skipped = false;
    std::vector<DWORD> sleeps;
    SleepFunction system = nullptr;
};

Sleeping& TheSleeping() {
    static auto* sleeping = new Sleeping;
    return *sleeping;
}

void WINAPI RecordedSleep(DWORD milliseconds) {
    Sleeping& sleeping = TheSleeping();
    bool skipped = false;
    {
        std::lock_guard guard(sleeping.lock);
        sleeping.sleeps.push_back(milliseconds);
        skipped = sleeping.skipped;
    }
    if (!skipped)
        sleeping.system(milliseconds);
}

const bool recorded = [] {
    TheSleeping().system = reinterpret_cast<SleepFunction>(
        standin::ReplaceProgramImport("kernel32.dll", "Sleep", reinterpret_cast<FARPROC>(RecordedSleep)));
    return TheSleeping().system != nullptr;
}();

} // namespace

namespace standin {
void SetSleepsSkipped(bool skipped) {
    std::lock_guard guard(TheSleeping().lock);
    TheSleeping().skipped = skipped;
}
std::vector<DWORD> Sleeps() {
    std::lock_guard guard(TheSleeping().lock);
    return TheSleeping().sleeps;
}
void ClearSleeps() {
    std::lock_guard guard(TheSleeping().lock);
    TheSleeping().sleeps.clear();
}
} // namespace standin
