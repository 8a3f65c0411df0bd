// The message beeps' sounds in order, for tests. The log is never destroyed: a beep may come at any
// time of the program's life.
#include "beep_log.h"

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

} // namespace

void user::LogBeep(UINT sound) {
    std::lock_guard guard(TheBeeps().lock);
    TheBeeps().log.push_back(sound);
}

std::vector<UINT> user::LoggedBeeps() {
    std::lock_guard guard(TheBeeps().lock);
    return TheBeeps().log;
}

void user::ForgetBeeps() {
    std::lock_guard guard(TheBeeps().lock);
    TheBeeps().log.clear();
}
