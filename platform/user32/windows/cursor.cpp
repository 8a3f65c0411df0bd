// The Windows body of the cursor log: the program's own SetCursor calls, seen through its import table
// from its start.
#include <windows.h>

#include <standin/program_imports.h>
#include <standin/user32.h>

#include <mutex>

namespace {

struct Cursors {
    std::mutex lock;
    std::vector<HCURSOR> cursors;
};

Cursors& TheLog() {
    static Cursors log;
    return log;
}

HCURSOR LogCursor(decltype(&SetCursor) system, HCURSOR cursor) {
    HCURSOR previous = system(cursor);
    const standin::KeptLastError kept;
    std::lock_guard guard(TheLog().lock);
    TheLog().cursors.push_back(cursor);
    return previous;
}

const bool watched = standin::WatchProgramImport<"SetCursor", LogCursor>("user32.dll", &SetCursor);

} // namespace

namespace standin {

std::vector<HCURSOR> CursorLog() {
    std::lock_guard guard(TheLog().lock);
    return TheLog().cursors;
}

void ClearCursorLog() {
    std::lock_guard guard(TheLog().lock);
    TheLog().cursors.clear();
}

} // namespace standin
