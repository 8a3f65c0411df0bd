// The system's shared cursors and the cursor on the screen, with a log of every SetCursor call.
#include <standin/user32.h>

#include <mutex>

namespace {

struct SystemCursor {
    LPCSTR id;
    HICON__ cursor;
};

SystemCursor systemCursors[] = {{IDC_ARROW, {}}, {IDC_IBEAM, {}}, {IDC_WAIT, {}}};

struct Screen {
    std::mutex lock;
    HCURSOR cursor = &systemCursors[0].cursor;
    std::vector<HCURSOR> log;
};

Screen& TheScreen() {
    static auto* screen = new Screen;
    return *screen;
}

} // namespace

namespace standin {
std::vector<HCURSOR> CursorLog() {
    std::lock_guard guard(TheScreen().lock);
    return TheScreen().log;
}
void ClearCursorLog() {
    std::lock_guard guard(TheScreen().lock);
    TheScreen().log.clear();
}
} // namespace standin

// Only the system's cursors exist; a module's own cursor resources are not loaded.
extern "C" HCURSOR WINAPI LoadCursorA(HINSTANCE hInstance, LPCSTR lpCursorName) {
    if (!hInstance)
        for (SystemCursor& entry : systemCursors)
            if (entry.id == lpCursorName)
                return &entry.cursor;
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
}

extern "C" HCURSOR WINAPI SetCursor(HCURSOR hCursor) {
    Screen& screen = TheScreen();
    std::lock_guard guard(screen.lock);
    screen.log.push_back(hCursor);
    HCURSOR previous = screen.cursor;
    screen.cursor = hCursor;
    return previous;
}

extern "C" HCURSOR WINAPI GetCursor() {
    std::lock_guard guard(TheScreen().lock);
    return TheScreen().cursor;
}
