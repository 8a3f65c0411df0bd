// Thread and process ids, sleeping and the tick count.
#include <windows.h>
#include <standin/kernel32.h>
#include <standin/program_thread_local.h>

#include <chrono>
#include <mutex>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

namespace {
// Each critical section asks for it on entry. No thread's id is 0.
STANDIN_PROGRAM_THREAD_LOCAL DWORD threadId = 0;
} // namespace

// Asked of the system once per thread: on the platform the id is read from the thread's own block.
extern "C" DWORD WINAPI GetCurrentThreadId() {
    if (!threadId)
        threadId = static_cast<DWORD>(syscall(SYS_gettid));
    return threadId;
}
extern "C" DWORD WINAPI GetCurrentProcessId() {
    return static_cast<DWORD>(getpid());
}

namespace {

struct SleepState {
    std::mutex lock;
    bool skipped = false;
    std::vector<DWORD> sleeps;
};

SleepState& Sleeping() {
    static auto* state = new SleepState;
    return *state;
}

} // namespace

namespace standin {
void SetSleepsSkipped(bool skipped) {
    std::lock_guard guard(Sleeping().lock);
    Sleeping().skipped = skipped;
}
std::vector<DWORD> Sleeps() {
    std::lock_guard guard(Sleeping().lock);
    return Sleeping().sleeps;
}
void ClearSleeps() {
    std::lock_guard guard(Sleeping().lock);
    Sleeping().sleeps.clear();
}
} // namespace standin

extern "C" void WINAPI Sleep(DWORD dwMilliseconds) {
    bool skipped = false;
    {
        std::lock_guard guard(Sleeping().lock);
        Sleeping().sleeps.push_back(dwMilliseconds);
        skipped = Sleeping().skipped;
    }
    if (!skipped)
        std::this_thread::sleep_for(std::chrono::milliseconds(dwMilliseconds));
}

extern "C" DWORD WINAPI GetTickCount() {
    using namespace std::chrono;
    return static_cast<DWORD>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}
