// The Windows body of the sleeps' test interface: the program's import of Sleep records every call, and
// waits through the system's Sleep unless the tests skip the waits. It is in place from the program's
// start, before any test runs.
#include <windows.h>

#include <standin/kernel32.h>
#include <standin/program_imports.h>

#include <mutex>

namespace {

struct Sleeping {
    std::mutex lock;
    bool skipped = false;
    std::vector<DWORD> sleeps;
};

Sleeping& TheSleeping() {
    static auto* sleeping = new Sleeping;
    return *sleeping;
}

void RecordedSleep(decltype(&Sleep) system, DWORD milliseconds) {
    Sleeping& sleeping = TheSleeping();
    bool skipped = false;
    {
        std::lock_guard guard(sleeping.lock);
        sleeping.sleeps.push_back(milliseconds);
        skipped = sleeping.skipped;
    }
    if (!skipped)
        system(milliseconds);
}

const bool recorded = standin::WatchProgramImport<"Sleep", RecordedSleep>("kernel32.dll", &Sleep);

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
